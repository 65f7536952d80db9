#include <gtest/gtest.h>

#include "tests/host/fake_platform.h"
#include "wizard/handlers.h"

namespace {

// What the folder browser answers and what the box then holds. The sub-folder is joined by the
// answer's length in bytes; a folder whose name code page 936 cannot write is refused with a
// message and the box keeps what it held, where a cancel empties it. Each answer is given twice,
// the second time to a box that already holds the first one's result: the box's text never
// feeds into the next.
TEST(FolderChoice, TheBoxGetsTheKaduSubFolderOfTheChosenFolder) {
    const std::string earlier = "D:\\earlier\\KADU";
    const std::string refusal =
        "message box 提示： 64 所选文件夹的名称含有本程序无法处理的字符，请选择其他文件夹。";
    struct Case {
        const char* browsed;
        bool refused;
        std::string box;
    };
    const Case cases[] = {
        {"C:\\", false, "C:\\KADU"},
        {"Z:\\", false, "Z:\\KADU"},  // a mapped network drive's root
        {"D:\\Games", false, "D:\\Games\\KADU"},
        {"D:\\软件", false, "D:\\软件\\KADU"},  // 7 bytes, not 5 characters
        {"\\\\server\\share", false, "\\\\server\\share\\KADU"},
        {"D:\\KADU", false, "D:\\KADU\\KADU"},
        {"D:\\", false, "D:\\KADU"},
        {"软\\", false, "软\\KADU"},        // three bytes, though two characters
        {"软件\\", false, "软件\\\\KADU"},  // five bytes ending in a backslash: the length decides
        {"", false, ""},                    // cancelled
        {"", true, earlier},                // refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.browsed) + (c.refused ? " refused" : ""));
        const std::string answer =
            c.refused ? refusal : std::string("write 编辑框EX1.content ") + c.box;
        fake::Platform ui;
        ui.Text("编辑框EX1", tk::Prop::Content) = earlier;
        ui.browse_result = c.browsed;
        ui.browse_refused = c.refused;
        wizard::ChooseFolder(ui, ui);
        EXPECT_EQ(ui.trace, (std::vector<std::string>{"browse 请选择：", answer}));
        EXPECT_EQ(ui.Text("编辑框EX1", tk::Prop::Content), c.box);
        wizard::ChooseFolder(ui, ui);
        EXPECT_EQ(ui.trace,
                  (std::vector<std::string>{"browse 请选择：", answer, "browse 请选择：", answer}));
        EXPECT_EQ(ui.Text("编辑框EX1", tk::Prop::Content), c.box);
    }
}

}  // namespace
