// "完成" on the last page. Each box is read just before its own action; the third box has no
// effect.
#include "install/finish_page.h"

#include "install/carried_files.h"
#include "install/installation_run.h"
#include "wizard/window_definition.h"

namespace install {

using namespace wizard::control;

void FinishSetup(tk::Toolkit& ui, tk::System& os) {
    if (ui.ReadInt(kRunProgramBox, tk::Prop::Checked) == 1) {
        os.StartProgram(InInstallFolder(kProgramFile));
    }
    if (ui.ReadInt(kChangeLogBox, tk::Prop::Checked) == 1) {
        os.OpenTextFile(InInstallFolder(kChangeLogFile));
    }
    ui.Exit(0);
}

}  // namespace install
