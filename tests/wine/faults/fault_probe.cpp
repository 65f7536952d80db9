// What the fault tests and the bench need from inside Wine that X cannot give them:
//
//   fault_probe hold FILE MARKER       opens FILE with no sharing, as another program that has it
//                                      open would; then creates MARKER and keeps FILE open until
//                                      MARKER is deleted; exit 3 when FILE cannot be opened
//   fault_probe message TITLE          the text of the visible message box titled TITLE on one
//                                      line, CR and LF written as \r and \n, then a line
//                                      "<x> <y> <caption>" for each of its buttons, x and y
//                                      its middle on the screen; exit 3 when there is none
//   fault_probe enabled TITLE-PREFIX   1 or 0: whether the top-level window whose title starts
//                                      with TITLE-PREFIX takes input; exit 3 when none
//   fault_probe error-text CODE        the system's text for a Win32 error code, as setup shows
//                                      it in its error box
//   fault_probe await-visible TITLE-PREFIX TEXT SECONDS MARKER
//                                      finds the hidden control with caption TEXT in that window,
//                                      creates MARKER, then watches it every millisecond and
//                                      prints the Unix time (seconds, six decimals) at which it
//                                      became visible; exit 3 when there is no such control, 4
//                                      when it stayed hidden for SECONDS
//
// Paths and texts arrive as Unix (UTF-8) arguments and are used as code page 936 bytes; output
// is code page 936 with "\n" line ends.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/scoped_win.h"
#include "tests/wine/kit.h"

namespace {

using kit::Arguments;
using kit::ClassOf;
using kit::Escaped;
using kit::Exists;
using kit::Print;
using kit::TextOf;
using kit::TitleMatch;
using tk::win32::ScopedHandle;

constexpr int kPollMs = 50;
// The message box's text control, in Windows and in Wine.
constexpr int kMessageTextId = 0xFFFF;
// 100-ns ticks from 1601-01-01 to 1970-01-01.
constexpr unsigned long long kUnixEpochTicks = 116444736000000000ULL;

int Hold(const std::string& file, const std::string& marker) {
    const ScopedHandle held(::CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!held) {
        return 3;
    }
    if (!kit::Put(marker, "")) {
        return 2;
    }
    while (Exists(marker)) {
        ::Sleep(kPollMs);
    }
    return 0;
}

int ShowMessage(const std::string& title) {
    const HWND box = kit::FindVisibleTopLevel(title, TitleMatch::Whole);
    if (box == nullptr) {
        return 3;
    }
    const HWND text = ::GetDlgItem(box, kMessageTextId);
    if (text == nullptr) {
        return 3;
    }
    Print(Escaped(TextOf(text)));
    // Where to click each button, in screen coordinates, which under Wine without a window
    // manager are the X screen's.
    for (HWND child : kit::Descendants(box)) {
        if (::lstrcmpiA(ClassOf(child).c_str(), "Button") != 0) {
            continue;
        }
        RECT place{};
        ::GetWindowRect(child, &place);
        Print(std::to_string((place.left + place.right) / 2) + " " +
              std::to_string((place.top + place.bottom) / 2) + " " + TextOf(child));
    }
    return 0;
}

int ShowEnabled(const std::string& title_prefix) {
    const HWND window = kit::FindVisibleTopLevel(title_prefix, TitleMatch::Prefix);
    if (window == nullptr) {
        return 3;
    }
    Print(::IsWindowEnabled(window) ? "1" : "0");
    return 0;
}

int ShowErrorText(const std::string& code) {
    char buffer[1024] = {};
    const DWORD length =
        ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                         static_cast<DWORD>(std::strtoul(code.c_str(), nullptr, 10)), 0, buffer,
                         sizeof buffer, nullptr);
    std::string text(buffer, length);
    text.erase(text.find_last_not_of("\r\n \t") + 1);
    Print(text);
    return 0;
}

double UnixNow() {
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    const unsigned long long ticks =
        (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return static_cast<double>(ticks - kUnixEpochTicks) / 1e7;
}

HWND FindHiddenControl(HWND top, const std::string& caption) {
    return kit::FindChild(top, [&](HWND control) {
        return !::IsWindowVisible(control) && TextOf(control) == caption;
    });
}

// Window handles are global: a control of setup's window can be watched from here, and a
// millisecond's poll costs setup nothing, since no message is sent to it.
int AwaitVisible(const std::string& title_prefix, const std::string& caption,
                 const std::string& seconds, const std::string& marker) {
    const HWND top = kit::FindVisibleTopLevel(title_prefix, TitleMatch::Prefix);
    const HWND control = top == nullptr ? nullptr : FindHiddenControl(top, caption);
    if (control == nullptr) {
        return 3;
    }
    if (!kit::Put(marker, "")) {
        return 2;
    }
    const ULONGLONG deadline =
        ::GetTickCount64() + std::strtoull(seconds.c_str(), nullptr, 10) * 1000;
    while (!::IsWindowVisible(control)) {
        if (::GetTickCount64() > deadline || !::IsWindow(control)) {
            return 4;
        }
        ::Sleep(1);
    }
    const double seen = UnixNow();
    char line[32];
    std::snprintf(line, sizeof line, "%.6f", seen);
    Print(line);
    return 0;
}

}  // namespace

int main() {
    _setmode(_fileno(stdout), _O_BINARY);
    const std::vector<std::string> arguments = Arguments();
    const std::size_t count = arguments.size();
    const std::string command = count > 1 ? arguments[1] : "";
    if (command == "hold" && count == 4) {
        return Hold(arguments[2], arguments[3]);
    }
    if (command == "message" && count == 3) {
        return ShowMessage(arguments[2]);
    }
    if (command == "enabled" && count == 3) {
        return ShowEnabled(arguments[2]);
    }
    if (command == "error-text" && count == 3) {
        return ShowErrorText(arguments[2]);
    }
    if (command == "await-visible" && count == 6) {
        return AwaitVisible(arguments[2], arguments[3], arguments[4], arguments[5]);
    }
    std::fputs(
        "usage: fault_probe hold FILE MARKER | message TITLE | enabled TITLE-PREFIX |\n"
        "       error-text CODE | await-visible TITLE-PREFIX TEXT SECONDS MARKER\n",
        stderr);
    return 2;
}
