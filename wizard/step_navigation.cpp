// Moving between the wizard's steps: the step labels follow and the page changes last.
#include <algorithm>
#include <string_view>

#include "wizard/handlers.h"

namespace wizard {
namespace {

constexpr std::string_view kStepLabels[] = {"标签EX1", "标签EX2", "标签EX3", "标签EX4"};
constexpr std::string_view kFontSource = "标签EX1";
constexpr std::string_view kPageContainer = "选择夹EX1";

// The size's lowest byte of a record with a 4-byte face, counted from 1.
constexpr std::size_t kSizeByte = 22;
constexpr char kSizeLeft = 12;
constexpr char kSizeEntered = 16;

// Byte access as the toolkit does it: the index is compared with the length first.
void SetByte(tk::Toolkit& ui, std::string& bytes, std::size_t index, char value) {
    if (index > bytes.size()) ui.Fatal(1, "数组成员引用下标超出定义范围");
    bytes[index - 1] = value;
}

void MoveToPage(tk::Toolkit& ui, int left, int entered) {
    const std::string record = HighlightStep(ui, left, entered);
    ui.WriteInt(kPageContainer, tk::Prop::CurrentPage, entered);
}

}  // namespace

std::string HighlightStep(tk::Toolkit& ui, int left, int entered) {
    std::string record = ui.ReadText(kFontSource, tk::Prop::Font);
    for (int step : {std::min(left, entered), std::max(left, entered)}) {
        SetByte(ui, record, kSizeByte, step == left ? kSizeLeft : kSizeEntered);
        ui.WriteText(kStepLabels[step - 1], tk::Prop::Font, record);
    }
    return record;
}

void ShowOptionsPage(tk::Toolkit& ui, tk::System& /*os*/) { MoveToPage(ui, 1, 2); }
void ShowWelcomePage(tk::Toolkit& ui, tk::System& /*os*/) { MoveToPage(ui, 2, 1); }
void ShowFinishPage(tk::Toolkit& ui, tk::System& /*os*/) { MoveToPage(ui, 3, 4); }

}  // namespace wizard
