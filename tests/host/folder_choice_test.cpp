#include <gtest/gtest.h>

#include "tests/host/fake_platform.h"
#include "wizard/handlers.h"

namespace {

TEST(FolderChoice, TheBoxGetsTheKaduSubFolderByTheResultsByteLength) {
    struct Case {
        const char* browsed;
        const char* box;
    };
    const Case cases[] = {
        {"C:\\", "C:\\KADU"},
        {"Z:\\", "Z:\\KADU"},  // a mapped network drive's root
        {"D:\\Games", "D:\\Games\\KADU"},
        {"D:\\软件", "D:\\软件\\KADU"},  // 7 bytes, not 5 characters
        {"\\\\server\\share", "\\\\server\\share\\KADU"},
        {"D:\\KADU", "D:\\KADU\\KADU"},
        {"D:\\", "D:\\KADU"},
        {"软\\", "软\\KADU"},        // three bytes, though two characters
        {"软件\\", "软件\\\\KADU"},  // five bytes ending in a backslash: the length decides
        {"", ""},
    };
    for (const Case& c : cases) {
        fake::Platform ui;
        ui.Text("编辑框EX1", tk::Prop::Content) = "D:\\earlier\\KADU";
        ui.browse_result = c.browsed;
        wizard::ChooseFolder(ui, ui);
        EXPECT_EQ(ui.trace,
                  (std::vector<std::string>{"browse 请选择：",
                                            std::string("write 编辑框EX1.content ") + c.box}))
            << c.browsed;
    }
}

// A folder whose name code page 936 cannot write is refused with a message; the box keeps what
// it held, where a cancel empties it.
TEST(FolderChoice, ChosenCancelledAndRefusedFolders) {
    const std::string earlier = "D:\\earlier\\KADU";
    struct Case {
        const char* name;
        const char* browsed;
        bool refused;
        std::vector<std::string> trace;
        std::string box;
    };
    const Case cases[] = {
        {"chosen",
         "D:\\Games",
         false,
         {"browse 请选择：", "write 编辑框EX1.content D:\\Games\\KADU"},
         "D:\\Games\\KADU"},
        {"cancelled", "", false, {"browse 请选择：", "write 编辑框EX1.content "}, ""},
        {"refused",
         "",
         true,
         {"browse 请选择：",
          "message box 提示： 64 所选文件夹的名称含有本程序无法处理的字符，请选择其他文件夹。"},
         earlier},
    };
    for (const Case& c : cases) {
        fake::Platform ui;
        ui.Text("编辑框EX1", tk::Prop::Content) = earlier;
        ui.browse_result = c.browsed;
        ui.browse_refused = c.refused;
        wizard::ChooseFolder(ui, ui);
        EXPECT_EQ(ui.trace, c.trace) << c.name;
        EXPECT_EQ(ui.Text("编辑框EX1", tk::Prop::Content), c.box) << c.name;
    }
}

TEST(FolderChoice, BrowsingTwiceToTheSameFolderWritesTheSameText) {
    fake::Platform ui;
    ui.browse_result = "D:\\Games";
    wizard::ChooseFolder(ui, ui);
    wizard::ChooseFolder(ui, ui);
    EXPECT_EQ(ui.Text("编辑框EX1", tk::Prop::Content), "D:\\Games\\KADU");
}

}  // namespace
