// Starting a program: the probe child, copied into a folder whose path has blanks and Chinese
// characters, reports how it was started; starts that cannot work give false and start nothing.
// What is held is the order of events, whatever a process takes to start: the child runs until
// the test releases it, and the test releases it only once StartProgram has returned. The upper
// bounds on times are watchdogs.

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "platform/win32/scoped_win.h"
#include "platform/win32/system_win.h"
#include "tests/wine/check.h"
#include "tests/wine/kit.h"
#include "tests/wine/system/dialog_driver.h"
#include "tests/wine/system/scratch_folder.h"

namespace {

using kit::Exists;
using systest::ScratchFolder;
using tk::win32::Win32System;

std::string ProbeBesideUs() { return kit::ProgramFolder() + "\\system_probe_child.exe"; }

long long MillisecondsSince(ULONGLONG start) {
    return static_cast<long long>(::GetTickCount64() - start);
}

// Whether the child has ended; a child that could not be found has.
bool Ended(const tk::win32::ScopedHandle& child) {
    return !child || ::WaitForSingleObject(child.get(), 0) == WAIT_OBJECT_0;
}

// Waits for the child's report, only while the child lives: one that ended without it never
// writes it. The child renames the report into place before it goes on, so a last look after
// its end sees it.
bool AwaitReport(const tk::win32::ScopedHandle& child, const std::string& path, int milliseconds) {
    kit::WaitUntil([&] { return Exists(path) || Ended(child); }, milliseconds);
    return Exists(path);
}

// The report as key -> value; empty when the child did not write it.
std::map<std::string, std::string> ReadReport(const std::string& path) {
    std::map<std::string, std::string> fields;
    std::istringstream lines(kit::ReadAll(path));
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) {
            fields[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return fields;
}

// How long StartProgram waits at most for the program to become ready, less the clock's
// granularity.
constexpr long long kReadyWaitMs = 1000 - 50;
// How soon StartProgram returns once the program reads its queue: the wake-up of a wait, with
// room for a loaded machine.
constexpr long long kReturnOnceReadyMs = 500;
// Far beyond any start, and within the child's own 30 s watchdog.
constexpr long long kWatchdogMs = 20000;
// Watchdogs on a program that lives but does not get on: for its report or window, far beyond
// an emulated start on a loaded machine; for its end once released or closed, far beyond a
// wake-up and a file write. With StartProgram's own second and the wait after an ending by
// force, over both rows and the viewer, they add up to 63 s, well inside the test's ctest
// TIMEOUT; a child that ends early ends its waits at once.
constexpr int kStartWaitMs = 12000;
constexpr DWORD kEndWaitMs = 5000;

void TestStarts(Win32System& system, const ScratchFolder& root) {
    const std::string program = root / "安装 目录\\kadu probe.exe";
    const std::string report = root / "报告.txt";
    const std::string ended = report + ".end";
    ::SetEnvironmentVariableA("TESMIRA_PROBE_REPORT", report.c_str());

    // The starter's own folder, which the program must inherit; not the program's folder.
    const std::string ours = root / "当前 目录";
    ::CreateDirectoryA(ours.c_str(), nullptr);
    CHECK(::SetCurrentDirectoryA(ours.c_str()));
    const std::string expected_directory = kit::CurrentDirectory();

    struct Row {
        const char* name;
        const char* mode;
        bool busy;
    };
    const Row rows[] = {
        // Returns once the program reads its queue (or once the wait is up, where the program
        // takes longer to get there), and not at its end.
        {"ready", "", false},
        // Gives up waiting after a second, while the program is still busy.
        {"busy until released", "busy", true},
    };
    for (const Row& row : rows) {
        check::Case c(row.name);
        ::DeleteFileA(report.c_str());
        ::DeleteFileA(ended.c_str());
        // An event of the row's own, so that a child of an earlier row can neither find it set
        // nor be released by it.
        const std::string release_name =
            "tesmira-probe-release-" + std::to_string(::GetCurrentProcessId()) + "-" + row.name;
        const tk::win32::ScopedHandle release(
            ::CreateEventA(nullptr, TRUE, FALSE, release_name.c_str()));
        ::SetEnvironmentVariableA("TESMIRA_PROBE_RELEASE", release_name.c_str());
        ::SetEnvironmentVariableA("TESMIRA_PROBE_MODE", row.mode);
        const ULONGLONG start = ::GetTickCount64();
        CHECK(system.StartProgram(program));
        const ULONGLONG returned = ::GetTickCount64();
        const bool in_its_loop = Exists(report);
        const tk::win32::ScopedHandle child = kit::ChildProcess("kadu probe.exe");
        const long long took = static_cast<long long>(returned - start);
        std::printf("  StartProgram returned after %lld ms, the child %s its message loop%s\n",
                    took, in_its_loop ? "in" : "not yet in", child ? "" : ", and gone");
        CHECK(row.busy ? took >= kReadyWaitMs : in_its_loop || took >= kReadyWaitMs);
        CHECK(took < kWatchdogMs);
        ::SetEvent(release.get());

        CHECK(AwaitReport(child, report, kStartWaitMs));
        auto fields = ReadReport(report);
        CHECK_EQ(fields["command"], "\"" + program + "\"");
        CHECK_EQ(fields["directory"], expected_directory);
        CHECK_EQ(fields["flags"], std::to_string(STARTF_USESHOWWINDOW));
        CHECK_EQ(fields["show"], std::to_string(SW_SHOWNORMAL));
        if (!row.busy && in_its_loop) {
            // It returned for the program's readiness, not for the end of the wait.
            CHECK(static_cast<long long>(returned - std::stoull("0" + fields["ready"])) <
                  kReturnOnceReadyMs);
        }
        // The child ran on until the release: StartProgram did not wait for its end. It renames
        // its end line into place before it ends.
        // It must be gone before its folder can be removed and before the next row starts; one
        // that outlives its release is ended there.
        CHECK(!child || kit::EndsWithin(child.get(), kEndWaitMs));
        CHECK_EQ(kit::ReadAll(ended), "released");
    }
    ::SetCurrentDirectoryA(root.path().c_str());
}

void TestCannotStart(Win32System& system, const ScratchFolder& root) {
    const std::string report = root / "报告.txt";
    ::DeleteFileA(report.c_str());
    kit::Put(root / "不是程序.exe", "this is a text, not a program\r\n");

    struct Row {
        const char* name;
        std::string path;
    };
    const Row rows[] = {
        {"missing program", root / "安装 目录\\没有.exe"},
        {"not a program", root / "不是程序.exe"},
        {"a folder", root / "安装 目录"},
        {"empty path", ""},
    };
    for (const Row& row : rows) {
        check::Case c(row.name);
        const ULONGLONG start = ::GetTickCount64();
        CHECK(!system.StartProgram(row.path));
        CHECK(MillisecondsSince(start) < kWatchdogMs);
    }
    ::Sleep(200);
    CHECK(!Exists(report));
}

// A visible top-level window of another process whose title holds `text`, or 0.
HWND FindViewerWindow(const std::string& text) {
    return kit::FindTopLevel([&](HWND window) {
        return !kit::OfThisProcess(window) && ::IsWindowVisible(window) &&
               kit::TitleMatches(kit::TextOf(window), text, kit::TitleMatch::Contains);
    });
}

// A file type of this test's own whose "open" verb starts Notepad, registered for the
// lifetime of the object. The test prefix has no association for .txt (Windows always has),
// and changing that one would reach beyond this test.
class ScopedFileType {
  public:
    ScopedFileType() {
        const std::string id = std::to_string(::GetCurrentProcessId());
        extension_ = ".tesmira" + id;
        type_ = "Tesmira.Probe" + id;
        ok_ = SetDefault(extension_, type_) &&
              SetDefault(type_ + "\\shell\\open\\command",
                         "\"C:\\windows\\system32\\notepad.exe\" \"%1\"");
    }
    ~ScopedFileType() {
        ::RegDeleteTreeA(HKEY_CLASSES_ROOT, type_.c_str());
        ::RegDeleteKeyA(HKEY_CLASSES_ROOT, type_.c_str());
        ::RegDeleteKeyA(HKEY_CLASSES_ROOT, extension_.c_str());
    }
    ScopedFileType(const ScopedFileType&) = delete;
    ScopedFileType& operator=(const ScopedFileType&) = delete;

    bool ok() const { return ok_; }
    const std::string& extension() const { return extension_; }

  private:
    static bool SetDefault(const std::string& key, const std::string& value) {
        return ::RegSetValueA(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, value.c_str(),
                              static_cast<DWORD>(value.size())) == ERROR_SUCCESS;
    }

    std::string extension_;
    std::string type_;
    bool ok_ = false;
};

// The file opens in the viewer the shell associates with its type, and the call does not wait
// for the viewer to be closed; the test closes the viewer it caused to start.
void TestOpenTextFile(Win32System& system, const ScratchFolder& root) {
    const ScopedFileType file_type;
    CHECK(file_type.ok());
    const std::string name = "新功能 说明";
    const std::string file = root / (name + file_type.extension());
    kit::Put(file, "新功能新玩法\r\n");

    // The viewer is found open after the call returned, and only then closed by the test.
    const ULONGLONG start = ::GetTickCount64();
    system.OpenTextFile(file);
    CHECK(MillisecondsSince(start) < kWatchdogMs);

    HWND viewer = nullptr;
    CHECK(
        kit::WaitUntil([&] { return (viewer = FindViewerWindow(name)) != nullptr; }, kStartWaitMs));
    if (viewer == nullptr) {
        return;
    }
    DWORD pid = 0;
    ::GetWindowThreadProcessId(viewer, &pid);
    const tk::win32::ScopedHandle process(::OpenProcess(SYNCHRONIZE, FALSE, pid));
    ::PostMessageA(viewer, WM_CLOSE, 0, 0);
    if (process) {
        CHECK_EQ(::WaitForSingleObject(process.get(), kEndWaitMs), WAIT_OBJECT_0);
    }
}

}  // namespace

int main() {
    Win32System system;
    ScratchFolder root("启动 测试");
    ::CreateDirectoryA((root / "安装 目录").c_str(), nullptr);
    if (!CHECK(::CopyFileA(ProbeBesideUs().c_str(), (root / "安装 目录\\kadu probe.exe").c_str(),
                           FALSE))) {
        return check::Summary();
    }
    TestStarts(system, root);
    TestCannotStart(system, root);
    TestOpenTextFile(system, root);
    return check::Summary();
}
