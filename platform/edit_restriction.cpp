/*
 * Keeps the text and selection of an edit box the user cannot type into, and sorts each input into
 * an action. Respond is static and only classifies; the binding carries out the named command
 * through Cut, Copy, Undo or SelectAll, which change the state kept here, and MenuState enables
 * the menu items from that same state. Only Cut stores a snapshot and only Undo consumes it, so
 * one cut can be put back once.
 */
#include "platform/edit_restriction.h"

#include <algorithm>
#include <utility>

namespace tk {

const char* const RestrictedEdit::kMenuCut = "剪切 (X)       ";
const char* const RestrictedEdit::kMenuCopy = "复制 (C)       ";
const char* const RestrictedEdit::kMenuPaste = "粘贴 (V)       ";
const char* const RestrictedEdit::kMenuUndo = "撤销 (Z)       ";
const char* const RestrictedEdit::kMenuSelectAll = "全部选择       ";

void RestrictedEdit::SetText(std::string text) {
    text_ = std::move(text);
    // Collapses the selection to offset 0, since old offsets may lie past the new text's end.
    sel_start_ = sel_end_ = 0;
}

void RestrictedEdit::Select(std::size_t start, std::size_t end) {
    if (start > end) std::swap(start, end);
    // Clamping comes after the swap: Select(9, 2) on a 5-byte text gives the selection 2 to 5.
    sel_start_ = std::min(start, text_.size());
    sel_end_ = std::min(end, text_.size());
}

// The order of checks matters: the edit control's own requests are refused before modifiers are
// looked at, and Alt is tested before Ctrl, so Ctrl+Alt+X passes rather than cutting, while
// Ctrl+Backspace falls through to the last switch and is refused.
EditAction RestrictedEdit::Respond(EditInput input, bool control, bool alt) {
    switch (input) {
        case EditInput::Text:
        case EditInput::EditPaste:
        case EditInput::EditCut:
        case EditInput::EditClear:
        case EditInput::EditUndo:
            return EditAction::Refuse;
        default:
            break;
    }
    if (alt) return input == EditInput::Backspace ? EditAction::Refuse : EditAction::Pass;
    if (control) {
        switch (input) {
            case EditInput::KeyX:
                return EditAction::Cut;
            case EditInput::KeyC:
                return EditAction::Copy;
            case EditInput::KeyV:
                return EditAction::Paste;
            case EditInput::KeyZ:
                return EditAction::Undo;
            case EditInput::KeyA:
                return EditAction::SelectAll;
            default:
                break;
        }
    }
    switch (input) {
        case EditInput::Backspace:
        case EditInput::Delete:
        case EditInput::Insert:
            return EditAction::Refuse;
        default:
            return EditAction::Pass;
    }
}

EditMenuState RestrictedEdit::MenuState(bool clipboard_has_text) const {
    const bool selected = sel_start_ != sel_end_;
    return EditMenuState{
        .cut = selected,
        .copy = selected,
        .paste = clipboard_has_text,
        .undo = last_cut_.has_value(),
        .select_all = !text_.empty(),
    };
}

std::optional<std::string> RestrictedEdit::Copy() const {
    if (sel_start_ == sel_end_) return std::nullopt;
    return text_.substr(sel_start_, sel_end_ - sel_start_);
}

std::optional<std::string> RestrictedEdit::Cut() {
    std::optional<std::string> cut = Copy();
    if (!cut) return std::nullopt;
    // The snapshot holds text and selection from before the erase, so Undo brings the selection
    // back too; a second cut replaces the first snapshot.
    last_cut_ = Snapshot{text_, sel_start_, sel_end_};
    text_.erase(sel_start_, sel_end_ - sel_start_);
    // After the erase the caret sits where the removed text began.
    sel_end_ = sel_start_;
    return cut;
}

bool RestrictedEdit::Undo() {
    if (!last_cut_) return false;
    // The snapshot's text is moved out, as the snapshot is reset just below.
    text_ = std::move(last_cut_->text);
    sel_start_ = last_cut_->sel_start;
    sel_end_ = last_cut_->sel_end;
    last_cut_.reset();
    return true;
}

void RestrictedEdit::SelectAll() {
    sel_start_ = 0;
    sel_end_ = text_.size();
}

}  // namespace tk
