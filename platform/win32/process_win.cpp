// Starting the installed program and showing a text file.

#include <string>
#include <vector>

#include "platform/win32/scoped_win.h"
#include "platform/win32/system_win.h"

namespace tk::win32 {
namespace {

// How long the caller lets a started program take to become ready for input.
constexpr DWORD kInputIdleWaitMs = 1000;

// CreateProcessA may write into the command line, so it gets a buffer of its own: the program's
// path in quotes, so that a path with spaces stays one argument 0 and nothing follows it.
std::vector<char> QuotedCommandLine(const std::string& path) {
    const std::string quoted = "\"" + path + "\"";
    return std::vector<char>(quoted.c_str(), quoted.c_str() + quoted.size() + 1);
}

}  // namespace

bool Win32System::StartProgram(std::string_view path) {
    const std::string program(path);
    std::vector<char> command_line = QuotedCommandLine(program);

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION info = {};
    // No working directory of its own: the program inherits setup's, which the toolkit set to
    // the folder setup.exe lies in when it started.
    if (!::CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &info)) {
        return false;
    }
    const ScopedHandle process(info.hProcess);
    const ScopedHandle thread(info.hThread);
    ::WaitForInputIdle(process.get(), kInputIdleWaitMs);
    return true;
}

// The file's own viewer, whatever the user has associated with text files.
void Win32System::OpenTextFile(std::string_view path) {
    const std::string file(path);
    ::ShellExecuteA(nullptr, "open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace tk::win32
