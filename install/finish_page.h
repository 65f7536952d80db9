// "完成" on the last page, which acts on what the run installed.
#pragma once

#include "platform/system.h"
#include "platform/toolkit.h"

namespace install {

// Starts the installed program and opens its change log as the boxes are ticked, then ends.
void FinishSetup(tk::Toolkit& ui, tk::System& os);

}  // namespace install
