/*
 * Tests the wizard's step handlers. Each reads the first label's font record once and rewrites the
 * sizes of the two labels involved: 12 for the step being left and 16 for the one entered. Only
 * after that does it switch the page, and HighlightStep does the label part alone and returns the
 * record. The label looks are then followed through repeated clicks. A record too short for its
 * size byte must end through the fake's fatal path before anything is written.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/font_record.h"
#include "tests/host/fake_platform.h"
#include "wizard/handlers.h"

namespace {

using Handler = void (*)(tk::Toolkit&, tk::System&);

TEST(StepNavigation, EachStepChangeWritesTheLowerLabelFirstThenThePage) {
    struct Case {
        const char* name;
        Handler handler;
        std::vector<std::string> trace;
    };
    const Case cases[] = {
        {"下一步",
         wizard::ShowOptionsPage,
         {"read 标签EX1.font", "write 标签EX1.font size 12", "write 标签EX2.font size 16",
          "write 选择夹EX1.page 2"}},
        {"上一步",
         wizard::ShowWelcomePage,
         {"read 标签EX1.font", "write 标签EX1.font size 16", "write 标签EX2.font size 12",
          "write 选择夹EX1.page 1"}},
        {"完成",
         wizard::ShowFinishPage,
         {"read 标签EX1.font", "write 标签EX3.font size 12", "write 标签EX4.font size 16",
          "write 选择夹EX1.page 4"}},
    };
    for (const Case& c : cases) {
        fake::Platform ui;
        c.handler(ui, ui);
        EXPECT_EQ(ui.trace, c.trace) << c.name;
    }

    fake::Platform ui;  // the installation run's move from step 2 to 3
    // The installation run uses this without a page switch. The returned record is the stored one,
    // all 55 bytes of it.
    const std::string record = wizard::HighlightStep(ui, 2, 3);
    EXPECT_EQ(ui.trace, (std::vector<std::string>{"read 标签EX1.font", "write 标签EX2.font size 12",
                                                  "write 标签EX3.font size 16"}));
    EXPECT_EQ(record.size(), 55u);
}

// Each label's look: the face it is drawn in (empty for the default label font) and its size.
using Looks = std::array<std::string, 4>;

// An empty record is shown as "default" because parsing it gives an empty face. Its size is still
// the parsed default, so it reads "default 12".
Looks LooksOf(fake::Platform& ui) {
    Looks looks;
    for (int i = 0; i < 4; ++i) {
        const std::string record = ui.Text("标签EX" + std::to_string(i + 1), tk::Prop::Font);
        const tk::FontSpec font = tk::ParseFontRecord(record);
        looks[i] =
            (record.empty() ? std::string("default") : font.face) + " " + std::to_string(font.size);
    }
    return looks;
}

TEST(StepNavigation, LabelLooksFollowTheWizardWhateverTheClicks) {
    // Only the first label starts with a record. Once a label is written it takes the face from
    // the first label's record, with the new size.
    const Looks created = {"黑体 16", "default 12", "default 12", "default 12"};
    const Looks options = {"黑体 12", "黑体 16", "default 12", "default 12"};
    const Looks welcome_again = {"黑体 16", "黑体 12", "default 12", "default 12"};
    const Looks installing = {"黑体 12", "黑体 12", "黑体 16", "default 12"};
    const Looks finished = {"黑体 12", "黑体 12", "黑体 12", "黑体 16"};

    fake::Platform ui;
    wizard::SetUpPages(ui, ui);
    EXPECT_EQ(LooksOf(ui), created);
    // Three rounds of forward and back must give the same looks each time.
    for (int round = 0; round < 3; ++round) {  // nothing accumulates
        wizard::ShowOptionsPage(ui, ui);
        EXPECT_EQ(LooksOf(ui), options) << round;
        EXPECT_EQ(ui.pages.current(), 2);
        wizard::ShowWelcomePage(ui, ui);
        EXPECT_EQ(LooksOf(ui), welcome_again) << round;
        EXPECT_EQ(ui.pages.current(), 1);
    }
    wizard::ShowOptionsPage(ui, ui);
    wizard::HighlightStep(ui, 2, 3);
    EXPECT_EQ(LooksOf(ui), installing);
    wizard::ShowFinishPage(ui, ui);
    EXPECT_EQ(LooksOf(ui), finished);
}

TEST(StepNavigation, ARecordTooShortForTheSizeByteEndsThroughTheFatalErrorEnd) {
    // The size byte sits at index 21, so 21 bytes are one too few. 0 and 1 check records that are
    // empty or almost empty.
    for (std::size_t length : {0u, 1u, 21u}) {
        fake::Platform ui;
        ui.Text("标签EX1", tk::Prop::Font) = std::string(length, 'x');
        try {
            wizard::ShowOptionsPage(ui, ui);
            FAIL() << "returned with a record of " << length;
        } catch (const fake::FatalCalled& fatal) {
            // The fake's fatal call throws FatalCalled with the code and message, the same
            // out-of-range index error as the runtime's.
            EXPECT_EQ(fatal.code, 1);
            EXPECT_EQ(fatal.message, "数组成员引用下标超出定义范围");
        }
        // Nothing written before the fault, and the fault is the last thing that happens.
        EXPECT_EQ(ui.trace, (std::vector<std::string>{"read 标签EX1.font",
                                                      "fatal 1 数组成员引用下标超出定义范围"}));
    }
    fake::Platform ui;  // 22 bytes are enough
    // The handler only needs index 21 to exist. Junk contents still run through to the page write.
    ui.Text("标签EX1", tk::Prop::Font) = std::string(22, 'x');
    wizard::ShowOptionsPage(ui, ui);
    EXPECT_EQ(ui.trace.back(), "write 选择夹EX1.page 2");
}

}  // namespace
