// The shortcut step: a desktop shortcut and a Start-menu group with its shortcut, both to the
// installed program. The path label shows each link's path and is where its path is taken
// from.
#include <string>

#include "install/carried_files.h"
#include "install/installation_run.h"
#include "wizard/window_definition.h"

namespace install {
namespace {

using namespace wizard::control;

void ShortcutFromPathLabel(tk::Toolkit& ui, tk::System& os) {
    const std::string target = InInstallFolder(kProgramFile);
    os.CreateShortcut(ui.ReadText(kPathLabel, tk::Prop::Caption), target);
}

}  // namespace

void CreateShortcuts(tk::Toolkit& ui, tk::System& os) {
    ui.WriteText(kActionLabel, tk::Prop::Caption, "创建快捷方式：");
    ui.WriteText(kPathLabel, tk::Prop::Caption,
                 os.SpecialFolderPath(tk::kDesktopFolder) + "Tesmira.lnk");
    ShortcutFromPathLabel(ui, os);
    ui.WriteInt(kProgressBar, tk::Prop::Position, 97);
    ui.Delay(300);  // a plain sleep: nothing is handled until the next pause of the run
    // "程序" itself is not made: where it is missing, there is no group and no shortcut.
    // The Start-menu folder is asked for again for the link rather than kept from here: two
    // queries, as the step has always made them and its trace test holds them.
    os.CreateDirectory(os.SpecialFolderPath(tk::kStartMenuFolder) + "程序\\Tesmira");
    ui.WriteText(kPathLabel, tk::Prop::Caption,
                 os.SpecialFolderPath(tk::kStartMenuFolder) + "程序\\Tesmira\\Tesmira.lnk");
    ShortcutFromPathLabel(ui, os);
}

}  // namespace install
