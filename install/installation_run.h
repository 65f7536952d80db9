// "安装": the installation run, one click handler that paces itself with its pauses.
#pragma once

#include "platform/system.h"
#include "platform/toolkit.h"

namespace install {

void RunInstallation(tk::Toolkit& ui, tk::System& os);

// Sleeps, then lets the window handle what waited meanwhile.
void Pause(tk::Toolkit& ui, int milliseconds);

// The shortcut step of the run: the desktop shortcut, then the Start-menu group and its
// shortcut.
void CreateShortcuts(tk::Toolkit& ui, tk::System& os);

}  // namespace install
