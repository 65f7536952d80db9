// "浏览": the only way a folder gets into the folder box, whose input restriction refuses typing.
#include "wizard/handlers.h"

namespace wizard {

std::string FolderBoxText(const std::string& browsed) {
    if (browsed.empty()) return {};
    // The browser gives a drive root as three bytes with its backslash ("C:\") and every other
    // folder without one, so the length alone keeps a root from getting two in a row.
    return browsed + (browsed.size() == 3 ? "KADU" : "\\KADU");
}

void ChooseFolder(tk::Toolkit& ui, tk::System& os) {
    ui.WriteText("编辑框EX1", tk::Prop::Content, FolderBoxText(os.BrowseForFolder("请选择：")));
}

}  // namespace wizard
