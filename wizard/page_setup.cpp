// The created event: four pages on 选择夹EX1, the twenty page controls moved onto them, and the
// installation page's two buttons disabled before its other controls arrive.
#include <string_view>

#include "wizard/handlers.h"
#include "wizard/window_definition.h"

namespace wizard {
namespace {

using namespace control;

constexpr std::string_view kPageTitles[] = {"1", "2", "3", "4"};

enum class Action { Attach, Disable };

struct SetUpStep {
    Action action;
    int page;  // Attach only
    std::string_view control;
};

// In this order; every attach is preceded by the window-handle query of its control.
constexpr SetUpStep kSetUpSteps[] = {
    {Action::Attach, 1, kWelcomePicture}, {Action::Attach, 1, kWelcomeNext},
    {Action::Attach, 1, kWelcomeCancel},  {Action::Attach, 2, kInstall},
    {Action::Attach, 2, kOptionsCancel},  {Action::Attach, 2, kOptionsBack},
    {Action::Attach, 2, kFolderPrompt},   {Action::Attach, 2, kFolderHint},
    {Action::Attach, 2, kFolderBox},      {Action::Attach, 2, kBrowse},
    {Action::Attach, 3, kInstallDone},    {Action::Attach, 3, kInstallCancel},
    {Action::Disable, 0, kInstallDone},   {Action::Disable, 0, kInstallCancel},
    {Action::Attach, 3, kActionLabel},    {Action::Attach, 3, kPathLabel},
    {Action::Attach, 3, kProgressBar},    {Action::Attach, 3, kInstallPicture},
    {Action::Attach, 4, kRunProgramBox},  {Action::Attach, 4, kChangeLogBox},
    {Action::Attach, 4, kSupportBox},     {Action::Attach, 4, kFinish},
};

}  // namespace

void SetUpPages(tk::Toolkit& ui, tk::System& /*os*/) {
    for (std::string_view title : kPageTitles) ui.AddPage(kPages, title, 0);
    for (const SetUpStep& step : kSetUpSteps) {
        if (step.action == Action::Attach) {
            ui.AttachControl(kPages, step.page, ui.QueryWindowHandle(step.control));
        } else {
            ui.WriteInt(step.control, tk::Prop::Disabled, 1);
        }
    }
}

}  // namespace wizard
