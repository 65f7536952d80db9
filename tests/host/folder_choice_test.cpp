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
        {"软\\", "软\\KADU"},          // three bytes, though two characters
        {"软件\\", "软件\\\\KADU"},  // five bytes ending in a backslash: the length decides
        {"", ""},
    };
    for (const Case& c : cases) {
        fake::Platform ui;
        ui.Text("编辑框EX1", tk::Prop::Content) = "D:\\earlier\\KADU";
        ui.browse_result = c.browsed;
        wizard::ChooseFolder(ui, ui);
        EXPECT_EQ(ui.trace, (std::vector<std::string>{"browse 请选择：",
                                                      std::string("write 编辑框EX1.content ") +
                                                          c.box}))
            << c.browsed;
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
