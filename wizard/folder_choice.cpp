// "浏览": the only way a folder gets into the folder box, whose input restriction refuses typing.
#include "wizard/handlers.h"
#include "wizard/window_definition.h"

namespace wizard {

std::string FolderBoxText(const std::string& browsed) {
    if (browsed.empty()) return {};
    // The browser gives a drive root as three bytes with its backslash ("C:\") and every other
    // folder without one, so the length alone keeps a root from getting two in a row.
    return browsed + (browsed.size() == 3 ? "KADU" : "\\KADU");
}

void ChooseFolder(tk::Toolkit& ui, tk::System& os) {
    const tk::BrowsedFolder chosen = os.BrowseForFolder("请选择：");
    if (chosen.refused) {
        // No text of the program can name that folder; the box keeps the last one that can.
        os.MessageBox("所选文件夹的名称含有本程序无法处理的字符，请选择其他文件夹。", "提示：",
                      tk::kMbIconInformation);
        return;
    }
    ui.WriteText(control::kFolderBox, tk::Prop::Content, FolderBoxText(chosen.path));
}

}  // namespace wizard
