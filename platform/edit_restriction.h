// The rules of an EditboxEx under input restriction 1: the user can neither type nor paste,
// while selection, the box's own context menu and one remembered cut keep working.
// Positions are byte offsets into the code page 936 text; the Win32 binding converts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tk {

// The user's input as the rules tell it apart.
enum class EditInput {
    Text,       // a typed character (blanks and Enter too) or an input method's result
    EditPaste,  // what the system's edit control would carry out by itself on request:
    EditCut,    // paste, cut, clear and undo, however they were asked for
    EditClear,
    EditUndo,
    Backspace,  // key presses
    Delete,
    Insert,
    KeyX,
    KeyC,
    KeyV,
    KeyZ,
    KeyA,
    OtherKey,  // caret and selection movement
};

// What becomes of an input.
enum class EditAction {
    Pass,    // the edit control has it: it moves the caret or the selection, nothing more
    Refuse,  // dropped: it would change the text
    Cut,     // the box's own commands, as on its menu
    Copy,
    Paste,
    Undo,
    SelectAll,
};

struct EditMenuState {
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool undo = false;
    bool select_all = false;
};

class RestrictedEdit {
  public:
    // The five menu item captions in menu order, each followed by seven blanks; a separator
    // stands between "撤销 (Z)" and "全部选择".
    static const char* const kMenuCut;
    static const char* const kMenuCopy;
    static const char* const kMenuPaste;
    static const char* const kMenuUndo;
    static const char* const kMenuSelectAll;

    const std::string& text() const { return text_; }
    std::size_t selection_start() const { return sel_start_; }
    std::size_t selection_end() const { return sel_end_; }

    // A program write: not subject to the restriction; the remembered cut stays.
    void SetText(std::string text);
    // Caret placement and mouse or arrow-key selection; clamped to the text.
    void Select(std::size_t start, std::size_t end);

    // Typed text and the edit control's own requests are refused. Keys: Ctrl with X, C, V, Z
    // or A gives the menu's command; Backspace, Delete and Insert are refused whatever the
    // modifiers (the edit control would delete, cut or paste with them); with Alt held (a
    // system key) only Backspace is, the edit control's undo, and the rest are the system's.
    // Every other key passes.
    static EditAction Respond(EditInput input, bool control, bool alt);

    EditMenuState MenuState(bool clipboard_has_text) const;

    // Cut gives the selected text for the clipboard, remembers text and selection and removes
    // the selection. Copy gives the selected text. Both give nothing when nothing is selected.
    std::optional<std::string> Cut();
    std::optional<std::string> Copy() const;
    // Puts back what the last cut remembered, once. False when there is nothing to undo.
    bool Undo();
    void SelectAll();

  private:
    struct Snapshot {
        std::string text;
        std::size_t sel_start;
        std::size_t sel_end;
    };
    std::string text_;
    std::size_t sel_start_ = 0;
    std::size_t sel_end_ = 0;
    std::optional<Snapshot> last_cut_;
};

}  // namespace tk
