// A random run of program writes, selections, the box's own commands and user input on the
// folder box. Between program writes the text only ever loses one stretch (a cut); an undo
// gives back exactly the text from before the last cut, once, program writes in between or
// not; typed text and the edit control's own requests are always refused; the selection stays
// inside the text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/edit_restriction.h"

namespace {

constexpr int kInputKinds = static_cast<int>(tk::EditInput::OtherKey) + 1;

// True when `after` is `before` without one stretch of it (an empty stretch included).
bool LostOneStretch(const std::string& before, const std::string& after) {
    if (after.size() > before.size()) return false;
    std::size_t head = 0;
    while (head < after.size() && after[head] == before[head]) ++head;
    const std::size_t tail = after.size() - head;
    return before.compare(before.size() - tail, tail, after, head, tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tk::RestrictedEdit box;
    // The text before the last cut, while an undo may still give it back.
    std::optional<std::string> undoable;
    std::size_t i = 0;
    auto next = [&]() -> std::uint8_t { return i < size ? data[i++] : 0; };
    auto check = [&](bool ok) {
        if (!ok) __builtin_trap();
    };
    // An undo is there exactly while a cut is remembered.
    auto undo = [&] {
        const bool done = box.Undo();
        check(done == undoable.has_value());
        return done;
    };
    while (i < size) {
        const std::string before = box.text();
        bool undone = false, written = false;
        switch (next() % 8) {
            case 0:
                box.SetText(std::string(next() % 40, static_cast<char>('A' + next() % 26)));
                written = true;
                break;
            case 1:
                box.Select(next(), next());
                break;
            case 2:
                if (box.Cut()) undoable = before;
                break;
            case 3:
                box.Copy();
                break;
            case 4:
                undone = undo();
                break;
            case 5:
                box.SelectAll();
                break;
            case 6: {
                const auto input = static_cast<tk::EditInput>(next() % kInputKinds);
                const std::uint8_t modifiers = next();
                const tk::EditAction action =
                    tk::RestrictedEdit::Respond(input, modifiers & 1, modifiers & 2);
                check(input > tk::EditInput::EditUndo || action == tk::EditAction::Refuse);
                if (action == tk::EditAction::Cut && box.Cut()) undoable = before;
                if (action == tk::EditAction::Copy) box.Copy();
                if (action == tk::EditAction::Undo) undone = undo();
                if (action == tk::EditAction::SelectAll) box.SelectAll();
                break;
            }
            default:
                box.MenuState(next() & 1);
                break;
        }
        if (undone) {
            check(undoable.has_value() && box.text() == *undoable);
            undoable.reset();
        } else if (!written) {
            check(LostOneStretch(before, box.text()));
        }
        check(box.selection_start() <= box.selection_end() &&
              box.selection_end() <= box.text().size());
    }
    return 0;
}
