// Starting a program: the probe child, copied into a folder whose path has blanks and Chinese
// characters, reports how it was started; starts that cannot work give false at once.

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

// The report as key -> value; empty when it did not appear within the time given.
std::map<std::string, std::string> AwaitReport(const std::string& path, int milliseconds) {
    kit::WaitUntil([&] { return Exists(path); }, milliseconds);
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

// The child must be gone before its folder can be removed.
void AwaitExit(const std::string& pid) {
    if (pid.empty()) {
        return;
    }
    const tk::win32::ScopedHandle process(
        ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::stoul(pid))));
    if (process) {
        ::WaitForSingleObject(process.get(), 10000);
    }
}

void TestStarts(Win32System& system, const ScratchFolder& root) {
    const std::string program = root / "安装 目录\\kadu probe.exe";
    const std::string report = root / "报告.txt";
    ::SetEnvironmentVariableA("TESMIRA_PROBE_REPORT", report.c_str());

    // The starter's own folder, which the program must inherit; not the program's folder.
    const std::string ours = root / "当前 目录";
    ::CreateDirectoryA(ours.c_str(), nullptr);
    CHECK(::SetCurrentDirectoryA(ours.c_str()));
    const std::string expected_directory = kit::CurrentDirectory();

    struct Row {
        const char* name;
        const char* mode;
        long long min_ms;  // how long StartProgram may take
        long long max_ms;
    };
    const Row rows[] = {
        // Returns once the program reads its queue, long before it ends (1.5 s later).
        {"ready at once", "", 0, 1200},
        // Gives up waiting after a second, without waiting for the program to end.
        {"busy for 2.5 s", "busy", 900, 2000},
    };
    for (const Row& row : rows) {
        check::Case c(row.name);
        ::DeleteFileA(report.c_str());
        ::SetEnvironmentVariableA("TESMIRA_PROBE_MODE", row.mode);
        const ULONGLONG start = ::GetTickCount64();
        CHECK(system.StartProgram(program));
        const long long took = MillisecondsSince(start);
        CHECK(took >= row.min_ms);
        CHECK(took < row.max_ms);
        if (took < row.min_ms || took >= row.max_ms) {
            std::fprintf(stderr, "  StartProgram took %lld ms\n", took);
        }
        auto fields = AwaitReport(report, 8000);
        CHECK_EQ(fields["command"], "\"" + program + "\"");
        CHECK_EQ(fields["directory"], expected_directory);
        CHECK_EQ(fields["flags"], std::to_string(STARTF_USESHOWWINDOW));
        CHECK_EQ(fields["show"], std::to_string(SW_SHOWNORMAL));
        AwaitExit(fields["pid"]);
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
        CHECK(MillisecondsSince(start) < 500);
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

    const ULONGLONG start = ::GetTickCount64();
    system.OpenTextFile(file);
    CHECK(MillisecondsSince(start) < 3000);

    HWND viewer = nullptr;
    CHECK(kit::WaitUntil([&] { return (viewer = FindViewerWindow(name)) != nullptr; }, 15000));
    if (viewer == nullptr) {
        return;
    }
    DWORD pid = 0;
    ::GetWindowThreadProcessId(viewer, &pid);
    const tk::win32::ScopedHandle process(::OpenProcess(SYNCHRONIZE, FALSE, pid));
    ::PostMessageA(viewer, WM_CLOSE, 0, 0);
    if (process) {
        CHECK_EQ(::WaitForSingleObject(process.get(), 10000), WAIT_OBJECT_0);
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
