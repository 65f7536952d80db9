#include "wizard/handlers.h"

namespace wizard {

// No question is asked and no close event runs: the exit routine, the clean-up, the end.
void CancelSetup(tk::Toolkit& ui, tk::System& /*os*/) { ui.Exit(0); }

}  // namespace wizard
