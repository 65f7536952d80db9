#include "program/program.h"

#include <cfenv>

#include "install/finish_page.h"
#include "install/installation_run.h"
#include "wizard/handlers.h"
#include "wizard/window_definition.h"

namespace program {
namespace {

using namespace wizard::control;
using tk::Event;

const tk::Binding kBindings[] = {
    {"", Event::Created, wizard::SetUpPages},
    {kWelcomeNext, Event::Click, wizard::ShowOptionsPage},
    {kWelcomeCancel, Event::Click, wizard::CancelSetup},
    {kInstall, Event::Click, install::RunInstallation},
    {kOptionsCancel, Event::Click, wizard::CancelSetup},
    {kOptionsBack, Event::Click, wizard::ShowWelcomePage},
    {kBrowse, Event::Click, wizard::ChooseFolder},
    {kInstallDone, Event::Click, wizard::ShowFinishPage},
    {kInstallCancel, Event::Click, wizard::CancelSetup},
    {kFinish, Event::Click, install::FinishSetup},
};

const tk::WindowDef kSetupWindow = wizard::WindowDefinition(kBindings);

void InitialisationStep() {}

}  // namespace

const tk::WindowDef& SetupWindow() { return kSetupWindow; }

int StartUp(tk::Runtime& runtime) {
    runtime.Initialise();
    // The start-up order is the program's own, kept as it stands: the floating-point environment
    // goes back to its defaults (all exceptions masked, rounding to nearest) although the program
    // does no floating-point arithmetic, then the empty initialisation step runs.
    std::fesetenv(FE_DFL_ENV);
    InitialisationStep();
    runtime.RegisterExitRoutine(ExitRoutine);
    runtime.LoadWindow(SetupWindow());
    runtime.RunMessageLoop();
    return 0;
}

void ExitRoutine() { install::InstallFolder.reset(); }

}  // namespace program
