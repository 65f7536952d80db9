// The program itself, above the wizard and the installation: which handler answers which event
// of the window, the start-up routine and the exit routine.
#pragma once

#include "platform/runtime.h"
#include "platform/window_definition.h"

namespace program {

// The wizard window with the program's bindings: the created event and the nine buttons.
const tk::WindowDef& SetupWindow();

// Called once by the toolkit on the thread that will own the window; returns 0 once the
// message loop has ended because the window was closed.
int StartUp(tk::Runtime& runtime);

// Frees the installation folder.
void ExitRoutine();

}  // namespace program
