// "完成" on the last page. Each box is read just before its own action; the third box has no
// effect.
#include "install/carried_files.h"
#include "wizard/handlers.h"
#include "wizard/program.h"

namespace wizard {

void FinishSetup(tk::Toolkit& ui, tk::System& os) {
    if (ui.ReadInt("选择框EX1", tk::Prop::Checked) == 1) {
        os.StartProgram(InInstallFolder(install::kProgramFile));
    }
    if (ui.ReadInt("选择框EX2", tk::Prop::Checked) == 1) {
        os.OpenTextFile(InInstallFolder(install::kChangeLogFile));
    }
    ui.Exit(0);
}

}  // namespace wizard
