/*
 * Checks that FinishSetup reads the first check box, starts the program if it is ticked, then
 * reads the second box and opens the text file if that one is ticked, and finally exits with 0.
 * Each of the four tick combinations runs twice, once with the third box clear and once ticked,
 * and the trace must never show it being read. The handler must leave the installation folder as
 * it was.
 */
#include "install/finish_page.h"

#include <gtest/gtest.h>

#include "install/installation_run.h"
#include "tests/host/fake_platform.h"

namespace {

TEST(FinishPage, StartsThenOpensAsTickedThenExitsAndNeverReadsTheThirdBox) {
    struct Case {
        bool run;
        bool log;
        std::vector<std::string> trace;
    };
    const std::string read1 = "read 选择框EX1.checked", read2 = "read 选择框EX2.checked";
    const std::string start = "start D:\\Soft 软件\\KADU\\kadu.exe";
    const std::string open = "open text D:\\Soft 软件\\KADU\\whatsnew.txt";
    const Case cases[] = {
        {false, false, {read1, read2, "exit 0"}},
        {true, false, {read1, start, read2, "exit 0"}},
        {false, true, {read1, read2, open, "exit 0"}},
        {true, true, {read1, start, read2, open, "exit 0"}},
    };
    for (const Case& c : cases) {
        for (int third : {0, 1}) {
            fake::Platform ui;
            // The folder is a global, so it is set again on each run.
            install::InstallFolder = "D:\\Soft 软件\\KADU";
            ui.Int("选择框EX1", tk::Prop::Checked) = c.run;
            ui.Int("选择框EX2", tk::Prop::Checked) = c.log;
            ui.Int("选择框EX3", tk::Prop::Checked) = third;
            try {
                install::FinishSetup(ui, ui);
                // FinishSetup must end through Exit, which the fake turns into ExitCalled; a
                // normal return fails the test.
                ADD_FAILURE() << "returned";
            } catch (const fake::ExitCalled& exit) {
                EXPECT_EQ(exit.code, 0);
            }
            EXPECT_EQ(ui.trace, c.trace) << c.run << c.log << third;
            // The handler leaves the folder alone: only the exit routine frees it, and the
            // fake's Exit does not run that.
            EXPECT_EQ(install::InstallFolder, "D:\\Soft 软件\\KADU");
        }
    }
    // Cleared here so that no later test starts with this folder set.
    install::InstallFolder.reset();
}

}  // namespace
