#include "platform/runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/installation_run.h"
#include "platform/window_definition.h"
#include "program/program.h"

namespace {

// Checks the text of the fatal error box and the exit slot that runs a clean-up routine. It also
// checks the event gate that refuses to close the window while a handler runs, and the order in
// which program::StartUp drives a Runtime. StartUp is tested through RecordingRuntime, which
// records each override's name and keeps the registered routine so the test can run it later.
TEST(FatalErrorText, LinesDependOnCodeAndMessage) {
    struct Case {
        int code;
        const char* message;
        const char* text;
    };
    // Code 0 leaves out the code line and an empty message leaves out the message line. The code
    // is printed with its sign, and the header is always followed by a blank line.
    const Case cases[] = {
        {0, "", "运行时出错!\r\n\r\n"},
        {1, "", "运行时出错!\r\n\r\n错误代码：1\r\n\r\n"},
        {0, "载入启动窗口失败", "运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n"},
        {1, "数组成员引用下标超出定义范围",
         "运行时出错!\r\n\r\n错误代码：1\r\n\r\n错误信息：数组成员引用下标超出定义范围\r\n"},
        {-5, "x", "运行时出错!\r\n\r\n错误代码：-5\r\n\r\n错误信息：x\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tk::FatalErrorText(c.code, c.message), c.text) << c.code << " " << c.message;
    }
}

// The routine takes no arguments, so it counts its runs in a global.
int g_exit_routine_runs = 0;
void CountingExitRoutine() { ++g_exit_routine_runs; }

TEST(ExitSlot, RoutineRunsAtMostOnceAndNeverOnceCleared) {
    g_exit_routine_runs = 0;
    tk::ExitSlot slot;
    slot.Register(CountingExitRoutine);
    slot.Run();
    slot.Run();  // the clean-up entered a second time
    EXPECT_EQ(g_exit_routine_runs, 1);

    // Clear drops the routine, and the count stays at the 1 from the first slot.
    tk::ExitSlot fatal_path;
    fatal_path.Register(CountingExitRoutine);
    fatal_path.Clear();
    fatal_path.Run();
    EXPECT_EQ(g_exit_routine_runs, 1);
}

TEST(EventGate, CloseRefusedWhileAHandlerRunsAndEverythingAfterClosing) {
    tk::EventGate gate;
    EXPECT_TRUE(gate.AcceptClose());
    {
        // Running acts as a guard for its scope, and nested guards keep closing refused until the
        // outermost one ends.
        tk::EventGate::Running run(gate);
        EXPECT_FALSE(gate.AcceptClose());  // e.g. the installation run's pauses
        {
            tk::EventGate::Running nested(gate);
            EXPECT_FALSE(gate.AcceptClose());
        }
        EXPECT_FALSE(gate.AcceptClose());
    }
    EXPECT_TRUE(gate.AcceptClose());
    // Once closed, the gate stays shut and refuses every further close.
    gate.Close();
    EXPECT_FALSE(gate.open());
    EXPECT_FALSE(gate.AcceptClose());
}

class RecordingRuntime final : public tk::Runtime {
  public:
    std::vector<std::string> calls;
    tk::ExitSlot slot;
    void Initialise() override { calls.push_back("initialise"); }
    void RegisterExitRoutine(tk::ExitSlot::Routine routine) override {
        calls.push_back("register exit routine");
        // The routine is kept in the runtime's own slot, so the test can run it after start-up
        // returns.
        slot.Register(routine);
    }
    void LoadWindow(const tk::WindowDef& window) override {
        // The address comparison tells the wizard window apart from any other definition.
        calls.push_back(&window == &program::SetupWindow() ? "load wizard window" : "load other");
    }
    void RunMessageLoop() override { calls.push_back("message loop"); }
};

TEST(StartUp, RunsTheFrameInOrderAndTheExitRoutineFreesTheFolder) {
    RecordingRuntime runtime;
    install::InstallFolder.reset();
    // StartUp returns 0 once the message loop returns.
    EXPECT_EQ(program::StartUp(runtime), 0);
    EXPECT_EQ(runtime.calls, (std::vector<std::string>{"initialise", "register exit routine",
                                                       "load wizard window", "message loop"}));
    EXPECT_FALSE(install::InstallFolder.has_value());  // start-up sets nothing

    install::InstallFolder = "C:\\KADU";
    // Running the registered exit routine must clear the chosen folder.
    runtime.slot.Run();
    EXPECT_FALSE(install::InstallFolder.has_value());
}

}  // namespace
