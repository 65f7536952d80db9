// Stands in for an installed program: writes what it was started with into the file that
// TESMIRA_PROBE_REPORT names, then reads its message queue (it is ready for input) until the
// starter sets the event TESMIRA_PROBE_RELEASE names, and ends.
//   TESMIRA_PROBE_MODE=busy  has a message queue but does not read it until released, so that
//                            the starter's wait for input idle must give up.
// The report: one "key=value" line each for command, directory, flags, show, pid and ready (the
// system's tick count in ms as the child goes to read its queue). At its end the child writes
// the report's name + ".end": "released", or "watchdog" when no release came. Both are written
// under another name and renamed, so a reader never sees half of either.

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/win32/scoped_win.h"
#include "platform/win32/text_win.h"
#include "tests/wine/kit.h"

namespace {

// How long the child waits for its release before it ends anyway.
constexpr DWORD kWatchdogMs = 30000;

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
           "pid=" + std::to_string(::GetCurrentProcessId()) + "\n" +
           "ready=" + std::to_string(::GetTickCount64()) + "\n";
}

bool WriteReport(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    return kit::Put(temp, text) &&
           ::MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

// Reads the (empty) queue until `release` is set: this is what the starter's wait sees as
// "ready". True when released, false when the watchdog ran out.
bool IdleUntil(HANDLE release) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::DispatchMessageA(&message);
        }
        const DWORD waited = ::GetTickCount() - start;
        if (waited >= kWatchdogMs) {
            return false;
        }
        const HANDLE handles[] = {release};
        if (::MsgWaitForMultipleObjects(1, handles, FALSE, kWatchdogMs - waited, QS_ALLINPUT) ==
            WAIT_OBJECT_0) {
            return true;
        }
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::string report_path = Environment(L"TESMIRA_PROBE_REPORT");
    const std::string release_name = Environment(L"TESMIRA_PROBE_RELEASE");
    const tk::win32::ScopedHandle release(::OpenEventA(SYNCHRONIZE, FALSE, release_name.c_str()));
    if (report_path.empty() || !release) {
        return 2;
    }
    if (!WriteReport(report_path, Report())) {
        return 3;
    }
    bool released = false;
    if (Environment(L"TESMIRA_PROBE_MODE") == "busy") {
        // A queue of our own, but nobody reading it: a plain wait is no wait for input.
        ::PostThreadMessageA(::GetCurrentThreadId(), WM_NULL, 0, 0);
        released = ::WaitForSingleObject(release.get(), kWatchdogMs) == WAIT_OBJECT_0;
    } else {
        released = IdleUntil(release.get());
    }
    return WriteReport(report_path + ".end", released ? "released" : "watchdog") ? 0 : 3;
}
