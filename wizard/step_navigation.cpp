// Moving between the wizard's steps: the step labels follow and the page changes last.
#include <algorithm>
#include <string_view>

#include "platform/font_record.h"
#include "wizard/handlers.h"
#include "wizard/window_definition.h"

namespace wizard {
namespace {

// The labels' looks come from 标签EX1's stored record, whose face is the step font's: the size's
// lowest byte is written where that record has it, whatever record is read. Counted from 1, as
// the toolkit's byte access counts.
constexpr std::size_t kSizeByte = tk::FontRecordSizeOffset(kStepFontFace.size()) + 1;
constexpr char kSizeLeft = 12;
constexpr char kSizeEntered = 16;

// Byte access as the toolkit does it: the index is compared with the length first.
void SetByte(tk::Toolkit& ui, std::string& bytes, std::size_t index, char value) {
    if (index > bytes.size()) ui.Fatal(1, "数组成员引用下标超出定义范围");
    bytes[index - 1] = value;
}

// The record HighlightStep gives back is kept and goes unused, as in the installation run.
void MoveToPage(tk::Toolkit& ui, int left, int entered) {
    const std::string record = HighlightStep(ui, left, entered);
    ui.WriteInt(control::kPages, tk::Prop::CurrentPage, entered);
}

}  // namespace

std::string HighlightStep(tk::Toolkit& ui, int left, int entered) {
    std::string record = ui.ReadText(control::kWelcomeStep, tk::Prop::Font);
    for (int step : {std::min(left, entered), std::max(left, entered)}) {
        SetByte(ui, record, kSizeByte, step == left ? kSizeLeft : kSizeEntered);
        ui.WriteText(control::kStepLabels[step - 1], tk::Prop::Font, record);
    }
    return record;
}

void ShowOptionsPage(tk::Toolkit& ui, tk::System& /*os*/) { MoveToPage(ui, 1, 2); }
void ShowWelcomePage(tk::Toolkit& ui, tk::System& /*os*/) { MoveToPage(ui, 2, 1); }
void ShowFinishPage(tk::Toolkit& ui, tk::System& /*os*/) { MoveToPage(ui, 3, 4); }

}  // namespace wizard
