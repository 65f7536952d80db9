// The program's frame: its one global, the start-up routine and the exit routine.
#pragma once

#include <optional>
#include <string>

#include "platform/runtime.h"

namespace wizard {

// The installation folder: nothing until the installation run stores the folder box's text;
// the exit routine frees it.
extern std::optional<std::string> InstallFolder;

// Called once by the toolkit on the thread that will own the window; returns 0 once the
// message loop has ended because the window was closed.
int StartUp(tk::Runtime& runtime);

void ExitRoutine();

// InstallFolder joined with a relative path that begins with a backslash; no folder counts as
// the empty text.
std::string InInstallFolder(std::string_view relative_path);

}  // namespace wizard
