// The created event: four pages on 选择夹EX1, the twenty page controls moved onto them, and the
// installation page's two buttons disabled before its other controls arrive.
#include <string_view>

#include "wizard/handlers.h"

namespace wizard {
namespace {

constexpr std::string_view kPageContainer = "选择夹EX1";
constexpr std::string_view kPageTitles[] = {"1", "2", "3", "4"};

enum class Action { Attach, Disable };

struct SetUpStep {
    Action action;
    int page;  // Attach only
    std::string_view control;
};

// In this order; every attach is preceded by the window-handle query of its control.
constexpr SetUpStep kSetUpSteps[] = {
    {Action::Attach, 1, "图片框EX1"},  {Action::Attach, 1, "按钮EX1"},
    {Action::Attach, 1, "按钮EX2"},    {Action::Attach, 2, "按钮EX3"},
    {Action::Attach, 2, "按钮EX4"},    {Action::Attach, 2, "按钮EX5"},
    {Action::Attach, 2, "标签EX5"},    {Action::Attach, 2, "标签EX6"},
    {Action::Attach, 2, "编辑框EX1"},  {Action::Attach, 2, "按钮EX6"},
    {Action::Attach, 3, "按钮EX7"},    {Action::Attach, 3, "按钮EX8"},
    {Action::Disable, 0, "按钮EX7"},   {Action::Disable, 0, "按钮EX8"},
    {Action::Attach, 3, "方法标签EX"}, {Action::Attach, 3, "地址标签EX"},
    {Action::Attach, 3, "安装进度EX"}, {Action::Attach, 3, "图片框EX2"},
    {Action::Attach, 4, "选择框EX1"},  {Action::Attach, 4, "选择框EX2"},
    {Action::Attach, 4, "选择框EX3"},  {Action::Attach, 4, "按钮EX9"},
};

}  // namespace

void SetUpPages(tk::Toolkit& ui, tk::System& /*os*/) {
    for (std::string_view title : kPageTitles) ui.AddPage(kPageContainer, title, 0);
    for (const SetUpStep& step : kSetUpSteps) {
        if (step.action == Action::Attach) {
            ui.AttachControl(kPageContainer, step.page, ui.QueryWindowHandle(step.control));
        } else {
            ui.WriteInt(step.control, tk::Prop::Disabled, 1);
        }
    }
}

}  // namespace wizard
