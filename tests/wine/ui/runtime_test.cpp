// Runs runtime_probe.exe in each of its modes from another current directory and checks the
// exit code and the lines the probe recorded: the exit routine runs exactly once on both normal
// ends and never on the fatal one, the fatal box has no owner and blocks no handler-free
// window, a close request is refused while a handler runs, a disabled button gets no click.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/scoped_win.h"
#include "tests/wine/check.h"
#include "tests/wine/kit.h"

namespace {

constexpr char kRecord[] = "探针记录.txt";
constexpr DWORD kFatalExit = static_cast<DWORD>(-1);
// As the probe records it: line breaks spelt out.
constexpr char kFatalText[] =
    "运行时出错!\\r\\n\\r\\n错误信息：指定窗口或窗口组件不存在或尚未载入\\r\\n";

struct Case {
    const char* mode;
    DWORD exit_code;
    std::vector<std::string> lines;
};

std::vector<std::string> ReadLines(const std::string& path) {
    const std::string text = kit::ReadAll(path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// The watchdog on one probe, two and a half times the longest healthy run under emulation (8 s,
// the edit box's typing). Eight probes that never end take 160 s and the moments their ends
// take, well inside the test's ctest TIMEOUT. A probe that outlives it is ended before the next
// one starts.
constexpr DWORD kProbeWaitMs = 20000;

// Runs the probe with the system folder as its current directory; the exit code, or
// STILL_ACTIVE when it had to be stopped.
DWORD RunProbe(const std::string& folder, const char* mode) {
    const std::string command = "\"" + folder + "\\runtime_probe.exe\" " + mode;
    char system_folder[MAX_PATH] = {};
    GetSystemDirectoryA(system_folder, MAX_PATH);
    const tk::win32::ScopedHandle process = kit::StartProcess(command, system_folder);
    if (!process) {
        return STILL_ACTIVE;
    }
    DWORD code = STILL_ACTIVE;
    if (kit::EndsWithin(process.get(), kProbeWaitMs)) {
        GetExitCodeProcess(process.get(), &code);
    }
    return code;
}

}  // namespace

int main() {
    CHECK_EQ(GetACP(), 936u);
    const std::string folder = kit::ProgramFolder();
    const std::string record = folder + "\\" + kRecord;
    const std::vector<Case> cases = {
        {"exit", 0, {"cwd ok", "created hidden", "clicked", "exit"}},
        {"close", 0, {"cwd ok", "created hidden", "exit"}},
        {"fatal",
         kFatalExit,
         {"cwd ok", "created hidden", std::string("box ") + kFatalText, "box unowned",
          "window enabled"}},
        {"alloc",
         kFatalExit,
         {"cwd ok", "created hidden",
          "box 运行时出错!\\r\\n\\r\\n错误信息：分配 " +
              std::to_string(static_cast<std::size_t>(-1) / 2) + " 字节内存失败!\\r\\n",
          "box unowned", "window enabled"}},
        {"busy-close", 0, {"cwd ok", "created hidden", "window kept", "exit"}},
        {"disabled", 0, {"cwd ok", "created hidden", "exit"}},
        {"props", 0, {"cwd ok", "created hidden", "props ok", "exit"}},
        {"edit",
         0,
         {"cwd ok", "created hidden", "typed D:\\软件\\KADU", "cut D:\\软件 | \\KADU",
          "undone D:\\软件\\KADU 0-5",
          "menu 剪切 (X)       +|复制 (C)       +|粘贴 (V)       +|撤销 (Z)       -|全部选择       "
          "+",
          "exit"}},
    };
    for (const Case& c : cases) {
        check::Case label(c.mode);
        DeleteFileA(record.c_str());
        CHECK_EQ(RunProbe(folder, c.mode), c.exit_code);
        // Read back by its Chinese name: the program and this test agree on code page 936.
        std::vector<std::string> lines = ReadLines(record);
        if (!CHECK_EQ(lines.size(), c.lines.size())) {
            for (const std::string& line : lines) {
                std::fprintf(stderr, "  recorded: %s\n", check::Escaped(line).c_str());
            }
        }
        for (std::size_t i = 0; i < lines.size() && i < c.lines.size(); ++i) {
            CHECK_EQ(lines[i], c.lines[i]);
        }
    }
    DeleteFileA(record.c_str());
    return check::Summary();
}
