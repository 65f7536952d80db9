// Stands in for an installed program: writes what it was started with into the file that
// TESMIRA_PROBE_REPORT names, then becomes ready for input and ends on its own.
//   TESMIRA_PROBE_MODE=busy  stays busy (a message queue, never read) for 2.5 s first, so that
//                            the starter's wait for input idle must time out.
// The report: one "key=value" line each for command, directory, flags, show and pid. It is
// written under another name and renamed, so a reader never sees half of it.

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/win32/text_win.h"
#include "tests/wine/kit.h"

namespace {

// Wine's GetEnvironmentVariableA cuts a value with double-byte characters short (it counts
// characters, not bytes), so the value is read wide and converted.
std::string Environment(const wchar_t* name) {
    wchar_t value[MAX_PATH * 2] = {};
    const DWORD length = ::GetEnvironmentVariableW(name, value, MAX_PATH * 2);
    if (length == 0 || length >= MAX_PATH * 2) {
        return {};
    }
    return tk::win32::Narrow(std::wstring_view(value, length));
}

std::string Report() {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    ::GetStartupInfoA(&startup);
    return std::string("command=") + ::GetCommandLineA() + "\n" +
           "directory=" + kit::CurrentDirectory() + "\n" +
           "flags=" + std::to_string(startup.dwFlags) + "\n" +
           "show=" + std::to_string(startup.wShowWindow) + "\n" +
           "pid=" + std::to_string(::GetCurrentProcessId()) + "\n";
}

bool WriteReport(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    return kit::Put(temp, text) &&
           ::MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

// Reads the (empty) queue for a while: this is what the starter's wait sees as "ready".
void IdleFor(DWORD milliseconds) {
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < milliseconds) {
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::DispatchMessageA(&message);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::string report_path = Environment(L"TESMIRA_PROBE_REPORT");
    if (report_path.empty()) {
        return 2;
    }
    if (Environment(L"TESMIRA_PROBE_MODE") == "busy") {
        // A queue of our own, but nobody reading it.
        ::PostThreadMessageA(::GetCurrentThreadId(), WM_NULL, 0, 0);
        ::Sleep(2500);
    }
    if (!WriteReport(report_path, Report())) {
        return 3;
    }
    IdleFor(1500);
    return 0;
}
