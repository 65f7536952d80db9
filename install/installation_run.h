// "安装": the installation run, one click handler that paces itself with its pauses, and the
// folder it installs into.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/system.h"
#include "platform/toolkit.h"

namespace install {

// The installation folder: nothing until the installation run stores the folder box's text;
// the program's exit routine frees it.
extern std::optional<std::string> InstallFolder;

// InstallFolder joined with a relative path that begins with a backslash; no folder counts as
// the empty text.
std::string InInstallFolder(std::string_view relative_path);

void RunInstallation(tk::Toolkit& ui, tk::System& os);

// The shortcut step of the run: the desktop shortcut, then the Start-menu group and its
// shortcut.
void CreateShortcuts(tk::Toolkit& ui, tk::System& os);

}  // namespace install
