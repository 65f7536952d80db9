// A random run of selections, menu commands and refused input on the folder box: the text only
// ever loses stretches or gets an earlier text back, and positions stay inside the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/edit_restriction.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tk::RestrictedEdit box;
    std::size_t i = 0;
    auto next = [&]() -> std::uint8_t { return i < size ? data[i++] : 0; };
    while (i < size) {
        const std::uint8_t op = next() % 8;
        switch (op) {
            case 0:
                box.SetText(std::string(next() % 40, static_cast<char>('A' + next() % 26)));
                break;
            case 1:
                box.Select(next(), next());
                break;
            case 2:
                box.Cut();
                break;
            case 3:
                box.Copy();
                break;
            case 4:
                box.Undo();
                break;
            case 5:
                box.SelectAll();
                break;
            case 6: {
                const auto input = static_cast<tk::EditInput>(next() % 14);
                const std::uint8_t modifiers = next();
                const tk::EditAction action =
                    tk::RestrictedEdit::Respond(input, modifiers & 1, modifiers & 2);
                // Text and the edit control's own requests never get through.
                if (input <= tk::EditInput::EditUndo && action != tk::EditAction::Refuse) {
                    __builtin_trap();
                }
                if (action == tk::EditAction::Cut) box.Cut();
                if (action == tk::EditAction::Copy) box.Copy();
                if (action == tk::EditAction::Undo) box.Undo();
                if (action == tk::EditAction::SelectAll) box.SelectAll();
                break;
            }
            default:
                box.MenuState(next() & 1);
                break;
        }
        if (box.selection_start() > box.selection_end() ||
            box.selection_end() > box.text().size()) {
            __builtin_trap();
        }
    }
    return 0;
}
