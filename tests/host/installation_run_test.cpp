/*
 * Runs the installation against a fake platform that records each toolkit and system call as one
 * text line in trace, and compares whole traces. ExpectedRun builds the reference trace from the
 * kFiles table, and the failure tests insert or cut lines in a copy of it. The fixture resets the
 * global InstallFolder in SetUp and TearDown because the run sets it. It also clears the trace
 * after showing the options page, so that only the run's own calls are compared. Further tests
 * feed failing file or folder writes, message box answers and special folder answers through the
 * fake's hooks.
 */
#include "install/installation_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "install/carried_files.h"
#include "tests/host/fake_platform.h"
#include "wizard/handlers.h"

namespace {

// What the run writes, in order, as the program must write it: the folder it makes just before
// the file (empty for none), the path under the installation folder, the file's exact length,
// the progress bar's position once it is written and the 300 ms pauses after that.
struct Expected {
    // An empty string means no folder is made. ExpectedRun tests this through its first character.
    const char* folder_made;
    const char* path;
    std::size_t bytes;
    int progress;
    // Thirteen files have one pause and the last has two. Together with the pause after the
    // installation folder is made, that gives sixteen 300 ms pauses.
    int pauses;
};
// The order must match CarriedFiles, which is compared index by index. Progress rises from 10 to
// 95.
const Expected kFiles[] = {
    {"", "\\kadu.exe", 1001472, 10, 1},
    {"", "\\whatsnew.txt", 1644, 15, 1},
    {"\\Data", "\\Data\\Conet.data", 4984832, 25, 1},
    {"", "\\Data\\Dict.data", 3862528, 35, 1},
    {"", "\\Data\\EnWords.data", 72401, 45, 1},
    {"", "\\Data\\Idioms.data", 1857029, 55, 1},
    {"\\Skin", "\\Skin\\碧绿草地.xqv", 269480, 60, 1},
    {"", "\\Skin\\点点星光.xqv", 128515, 65, 1},
    {"", "\\Skin\\粉红爱心.xqv", 107743, 70, 1},
    {"", "\\Skin\\洁白小花.xqv", 161713, 75, 1},
    {"", "\\Skin\\金黄麦叶.xqv", 29882, 80, 1},
    {"", "\\Skin\\蓝天白云.xqv", 95775, 85, 1},
    {"", "\\Skin\\绚蓝符键.xqv", 23663, 90, 1},
    {"", "\\Skin\\恭贺新春.xqv", 163781, 95, 2},
};

// Linear search over the table's paths. Paths are compared exactly, including the leading
// backslash.
bool Installed(std::string_view path) {
    return std::any_of(std::begin(kFiles), std::end(kFiles),
                       [&](const Expected& e) { return e.path == path; });
}

// The table the run works from, and the bytes the build embedded (their formats are the
// payload generator's to test).
TEST(CarriedFiles, AreTheFourteenFilesInTheirOrderAndPace) {
    const auto files = install::CarriedFiles();
    ASSERT_EQ(files.size(), std::size(kFiles));
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Expected& e = kFiles[i];
        SCOPED_TRACE(e.path);
        EXPECT_EQ(files[i].subfolder, e.folder_made);
        EXPECT_EQ(files[i].path, e.path);
        EXPECT_EQ(files[i].bytes.size(), e.bytes);
        EXPECT_EQ(files[i].progress, e.progress);
        EXPECT_EQ(files[i].pauses, e.pauses);
    }
    // What the shortcuts and the finish page start and open is installed.
    EXPECT_TRUE(Installed(install::kProgramFile));
    EXPECT_TRUE(Installed(install::kChangeLogFile));
}

// The bar moves forward with every file and leaves the shortcut step's 97 for last.
TEST(CarriedFiles, ProgressRisesFileByFileBelowTheShortcutStep) {
    int last = 0;
    for (const install::CarriedFile& file : install::CarriedFiles()) {
        EXPECT_GT(file.progress, last) << file.path;
        // Every file must pause at least once after it is written.
        EXPECT_GE(file.pauses, 1) << file.path;
        last = file.progress;
    }
    // The last file must stay below 97, the position the desktop shortcut step writes.
    EXPECT_LT(last, 97);
}

// Appends the lines in the given order.
void Add(std::vector<std::string>& t, std::initializer_list<std::string> lines) {
    t.insert(t.end(), lines);
}

// A paced pause shows as a delay line followed by an event-processing line. The plain sleep in the
// shortcut step is a lone delay line.
void AddPause(std::vector<std::string>& t, int ms) {
    Add(t, {"delay " + std::to_string(ms), "process events"});
}

// The folder is joined to each path exactly as typed. The run reads the box twice: once to check
// it and once more after the step 2 to 3 label change. Only then does it switch to page 3 and make
// the installation folder.
std::vector<std::string> ExpectedRun(const std::string& folder) {
    std::vector<std::string> t;
    Add(t, {"read 编辑框EX1.content", "read 标签EX1.font", "write 标签EX2.font size 12",
            "write 标签EX3.font size 16", "read 编辑框EX1.content", "write 选择夹EX1.page 3",
            "create directory " + folder});
    AddPause(t, 300);
    for (const Expected& e : kFiles) {
        const std::string target = folder + e.path;
        // The sub-folder is made just before the first file inside it, not up front.
        if (*e.folder_made) Add(t, {"create directory " + folder + e.folder_made});
        // Each file sets the method label, writes the target into the address label, and reads it
        // back. The file is then written with its exact length, followed by the progress value.
        Add(t, {"write 方法标签EX.caption 输出文件：", "write 地址标签EX.caption " + target,
                "read 地址标签EX.caption", "write file " + target + " " + std::to_string(e.bytes),
                "write 安装进度EX.position " + std::to_string(e.progress)});
        for (int i = 0; i < e.pauses; ++i) AddPause(t, 300);
    }
    // These are the fake's default answers for the desktop (3) and start menu (5) special folders.
    const std::string desktop_link = "C:\\users\\me\\Desktop\\Tesmira.lnk";
    const std::string menu = "C:\\users\\me\\Start Menu\\";
    // The start menu folder is queried twice: once to make the program's sub-folder and once to
    // build the link path. Only the desktop step has the unpaced 300 ms sleep.
    Add(t, {"write 方法标签EX.caption 创建快捷方式：", "special folder 3",
            "write 地址标签EX.caption " + desktop_link, "read 地址标签EX.caption",
            "shortcut " + desktop_link + " -> " + folder + "\\kadu.exe",
            "write 安装进度EX.position 97", "delay 300", "special folder 5",
            "create directory " + menu + "程序\\Tesmira", "special folder 5",
            "write 地址标签EX.caption " + menu + "程序\\Tesmira\\Tesmira.lnk",
            "read 地址标签EX.caption",
            "shortcut " + menu + "程序\\Tesmira\\Tesmira.lnk -> " + folder + "\\kadu.exe",
            "write 安装进度EX.position 100"});
    // Two 600 ms pauses come before the finish page's label change from step 3 to 4 and the switch
    // to page 4.
    AddPause(t, 600);
    AddPause(t, 600);
    Add(t, {"read 标签EX1.font", "write 标签EX3.font size 12", "write 标签EX4.font size 16",
            "write 选择夹EX1.page 4"});
    return t;
}

class InstallationRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // The run stores the chosen folder in this global, so a value left by another test would
        // leak into the checks.
        install::InstallFolder.reset();
        wizard::SetUpPages(ui, ui);
        wizard::ShowOptionsPage(ui, ui);
        // Showing the options page writes labels and pages too, and clearing the trace keeps those
        // calls out of the comparison.
        ui.trace.clear();
    }
    void TearDown() override { install::InstallFolder.reset(); }

    void Run() { install::RunInstallation(ui, ui); }

    fake::Platform ui;
};

TEST_F(InstallationRun, WholeRunIsTheExpectedTrace) {
    ui.Text("编辑框EX1", tk::Prop::Content) = "D:\\Soft\\KADU";
    Run();
    EXPECT_EQ(ui.trace, ExpectedRun("D:\\Soft\\KADU"));
    EXPECT_EQ(install::InstallFolder, "D:\\Soft\\KADU");
    EXPECT_EQ(ui.pages.current(), 4);
    EXPECT_EQ(ui.Int("安装进度EX", tk::Prop::Position), 100);

    // The pacing: sixteen pauses of 300 ms, the plain 300 ms sleep, two of 600 ms.
    int slept = 0;
    for (const std::string& line : ui.trace) {
        if (line.rfind("delay ", 0) == 0) slept += std::stoi(line.substr(6));
    }
    // 16 × 300 + 300 + 2 × 600 = 6300.
    EXPECT_EQ(slept, 6300);
}

TEST_F(InstallationRun, FolderTextsAreJoinedAsTheyStand) {
    // The folder text is never normalised. "D:\\" ends up with a doubled backslash before each
    // path, and "KADU" stays a relative path.
    for (const char* folder : {"C:\\KADU", "D:\\", "KADU", "D:\\软件 目录\\KADU"}) {
        // A fresh fake for each folder keeps each trace and the run's state separate.
        fake::Platform fresh;
        wizard::SetUpPages(fresh, fresh);
        wizard::ShowOptionsPage(fresh, fresh);
        fresh.trace.clear();
        fresh.Text("编辑框EX1", tk::Prop::Content) = folder;
        install::RunInstallation(fresh, fresh);
        EXPECT_EQ(fresh.trace, ExpectedRun(folder)) << folder;
    }
}

// An empty box stops the run after the first read. The only other call is the information box
// (style 64).
TEST_F(InstallationRun, AnEmptyBoxShowsTheMessageAndNothingElse) {
    install::InstallFolder = "D:\\earlier";
    ui.Text("编辑框EX1", tk::Prop::Content) = "";
    Run();
    EXPECT_EQ(ui.trace, (std::vector<std::string>{"read 编辑框EX1.content",
                                                  "message box 提示： 64 请选择安装目录。"}));
    // The earlier folder survives, so the global is only set after the box passes the check.
    EXPECT_EQ(install::InstallFolder, "D:\\earlier");
    // The wizard stays on the options page.
    EXPECT_EQ(ui.pages.current(), 2);
}

TEST_F(InstallationRun, AFailedWriteAsksAndActsOnTheAnswer) {
    const std::string folder = "D:\\Soft\\KADU";
    const std::string target = folder + "\\Data\\Dict.data";
    // The question is style 18 and joins the failed path and the system's error text with CRLF.
    const std::string question =
        "message box 安装出错 18 无法写入文件：\r\n" + target + "\r\n磁盘空间不足。";
    ui.Text("编辑框EX1", tk::Prop::Content) = folder;
    int failures_left = 0;
    // Fails only writes to the one target, and only while failures_left is positive. The lambda
    // captures the counter by reference, so later runs re-arm it just by setting the counter.
    ui.write_file = [&](std::string_view path) {
        if (path == target && failures_left > 0) {
            --failures_left;
            return tk::FileResult{false, "磁盘空间不足。"};
        }
        return tk::FileResult{true, ""};
    };
    auto count = [&](const std::string& line) {
        return std::count(ui.trace.begin(), ui.trace.end(), line);
    };
    const std::string write_line = "write file " + target + " 3862528";

    // Retry twice, then the write succeeds and the run goes on as usual.
    failures_left = 2;
    ui.message_box_answers = {tk::kIdRetry, tk::kIdRetry};
    Run();
    // Two failures answered with Retry give three write attempts and two questions, and the run
    // then reaches page 4.
    EXPECT_EQ(count(write_line), 3);
    EXPECT_EQ(count(question), 2);
    EXPECT_EQ(ui.pages.current(), 4);

    // Ignore goes on with the next file: the rest of the run is unchanged.
    fake::Platform ignoring;
    // The hook is copied but still refers to the same counter.
    ignoring.write_file = ui.write_file;
    ignoring.Text("编辑框EX1", tk::Prop::Content) = folder;
    failures_left = 1;
    ignoring.message_box_answers = {tk::kIdIgnore};
    install::RunInstallation(ignoring, ignoring);
    std::vector<std::string> expected = ExpectedRun(folder);
    // Ignore adds only the question right after the failed write. There is no second write, and
    // every later line is unchanged.
    expected.insert(std::find(expected.begin(), expected.end(), write_line) + 1, question);
    EXPECT_EQ(ignoring.trace, expected);

    // Abort ends the program with exit code 1 right there.
    fake::Platform aborting;
    aborting.write_file = ui.write_file;
    aborting.Text("编辑框EX1", tk::Prop::Content) = folder;
    failures_left = 1;
    aborting.message_box_answers = {tk::kIdAbort};
    // The fake's exit throws ExitCalled, so nothing after the exit call runs.
    EXPECT_THROW(install::RunInstallation(aborting, aborting), fake::ExitCalled);
    EXPECT_EQ(aborting.trace.back(), "exit 1");
    // The question is the last call before exit 1.
    EXPECT_EQ(aborting.trace[aborting.trace.size() - 2], question);
}

// The installation folder or one of its sub-folders cannot be made (a file in the way, a
// parent gone): one box for the folder, before the files that need it.
TEST_F(InstallationRun, AFolderThatCannotBeMadeAsksOnceBeforeItsFiles) {
    const std::string folder = "D:\\Soft\\KADU";
    struct Row {
        std::string failing;
        int answer;
    };
    // The rows cover the installation folder with all three answers and both sub-folders.
    const Row rows[] = {
        {folder, tk::kIdRetry},
        {folder, tk::kIdIgnore},
        {folder, tk::kIdAbort},
        {folder + "\\Data", tk::kIdRetry},
        {folder + "\\Skin", tk::kIdIgnore},
        {folder + "\\Skin", tk::kIdAbort},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.failing + " answered " + std::to_string(row.answer));
        fake::Platform run;
        run.Text("编辑框EX1", tk::Prop::Content) = folder;
        bool failed_once = false;
        // Each path fails only on its first attempt, so a Retry succeeds.
        run.create_directory = [&](std::string_view path) {
            if (path != row.failing || failed_once) return tk::FileResult{true, ""};
            failed_once = true;
            return tk::FileResult{false, "当文件已存在时，无法创建该文件。"};
        };
        run.message_box_answers = {row.answer};
        const std::string create = "create directory " + row.failing;
        const std::string question = "message box 安装出错 18 无法创建文件夹：\r\n" + row.failing +
                                     "\r\n当文件已存在时，无法创建该文件。";

        std::vector<std::string> expected = ExpectedRun(folder);
        // The question goes right after the failing create line.
        auto at = std::find(expected.begin(), expected.end(), create) + 1;
        at = expected.insert(at, question) + 1;
        if (row.answer == tk::kIdAbort) {
            // On Abort the run ends at the question, so every later expected line is dropped.
            expected.erase(at, expected.end());
            expected.push_back("exit 1");
            EXPECT_THROW(install::RunInstallation(run, run), fake::ExitCalled);
        } else {
            // Retry repeats the create line once. Ignore goes on as if the folder had been made,
            // so the files inside it are still written.
            if (row.answer == tk::kIdRetry) expected.insert(at, create);
            install::RunInstallation(run, run);
        }
        EXPECT_EQ(run.trace, expected);
    }
}

TEST_F(InstallationRun, ShortcutsFollowTheSpecialFolderAnswers) {
    // A failed query gives bare relative names, handed on unchanged.
    ui.special_folders = {{tk::kDesktopFolder, ""}, {tk::kStartMenuFolder, ""}};
    ui.Text("编辑框EX1", tk::Prop::Content) = "C:\\KADU";
    Run();
    for (const char* line :
         {"shortcut Tesmira.lnk -> C:\\KADU\\kadu.exe", "create directory 程序\\Tesmira",
          "shortcut 程序\\Tesmira\\Tesmira.lnk -> C:\\KADU\\kadu.exe"}) {
        EXPECT_NE(std::find(ui.trace.begin(), ui.trace.end(), line), ui.trace.end()) << line;
    }
}

}  // namespace
