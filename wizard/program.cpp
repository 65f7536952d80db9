/*
 * Starts the program and holds its one global. StartUp initialises the runtime, restores the
 * default floating-point environment, registers ExitRoutine, loads the wizard window and blocks in
 * the message loop. ExitRoutine empties InstallFolder, after which InInstallFolder joins relative
 * paths to empty text.
 */
#include "wizard/program.h"

#include <cfenv>

#include "platform/window_definition.h"

namespace wizard {

std::optional<std::string> InstallFolder;

namespace {
void InitialisationStep() {}
}  // namespace

int StartUp(tk::Runtime& runtime) {
    runtime.Initialise();
    std::fesetenv(FE_DFL_ENV);
    InitialisationStep();
    runtime.RegisterExitRoutine(ExitRoutine);
    runtime.LoadWindow(tk::WizardWindow());
    runtime.RunMessageLoop();
    return 0;
}

void ExitRoutine() { InstallFolder.reset(); }

std::string InInstallFolder(std::string_view relative_path) {
    std::string path = InstallFolder.value_or(std::string());
    path += relative_path;
    return path;
}

}  // namespace wizard
