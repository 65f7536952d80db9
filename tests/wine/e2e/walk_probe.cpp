// The walk's eyes inside Wine: what a screenshot cannot tell reliably, read from the windows and
// files themselves. scripts/walk-wizard.sh runs it between its clicks.
//
//   walk_probe controls TITLE-PREFIX   the child windows of the first visible top-level window
//                                      whose title starts with TITLE-PREFIX, one line each, the
//                                      place measured in that window's client area; exit 3
//                                      when there is no such window:
//         "<visible> <enabled> <x> <y> <width> <height> <class>\t<text>"
//   walk_probe focus TITLE-PREFIX      the class of the window that has the keyboard focus in the
//                                      thread of that window (keys typed go there); exit 3 when
//                                      there is no such window, 4 when no window has the focus
//   walk_probe link LINK.lnk           the shell link's fields as "name=value" lines
//   walk_probe close exact|contains TITLE
//                                      asks every visible top-level window whose title is (or
//                                      holds) TITLE to close, and waits up to 5 s for them to go;
//                                      exit 3 when none matched, 4 when one stayed
//   walk_probe window                  the wizard window as the program defines it: its caption,
//                                      then "<width> <height>"
//   walk_probe place NAME...           for each control named so in the window definition, a
//                                      line "<x> <y> <width> <height>": where it shows in the
//                                      running wizard window, measured in that window's client
//                                      area; exit 3 when the wizard window is not open, 4 when
//                                      no window of it stands where the definition puts the
//                                      control, 5 when the definition has no such control
//
// Output is code page 936 bytes with plain "\n" line ends; the script converts it.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/wine/kit.h"
#include "wizard/window_definition.h"

namespace {

using kit::Arguments;
using kit::ClassOf;
using kit::Descendants;
using kit::Print;
using kit::TextOf;
using kit::TitleMatch;
using kit::VisibleTopLevelWindows;

constexpr UINT kReplyTimeoutMs = 2000;
constexpr int kCloseWaitMs = 5000;

// An edit control keeps its text itself: ask it, but do not hang on a program that is busy.
std::string EditTextOf(HWND window) {
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kReplyTimeoutMs,
                               &length)) {
        return "<no answer>";
    }
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                          SMTO_ABORTIFHUNG, kReplyTimeoutMs, &copied);
    text.resize(copied <= length ? copied : 0);
    return text;
}

// Where the window stands, measured in the client area of `reference`.
RECT PlaceIn(HWND window, HWND reference) {
    RECT place{};
    ::GetWindowRect(window, &place);
    ::MapWindowPoints(HWND_DESKTOP, reference, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

int ListControls(const std::string& title_prefix) {
    const HWND top = kit::FindVisibleTopLevel(title_prefix, TitleMatch::Prefix);
    if (top == nullptr) {
        return 3;
    }
    for (HWND control : Descendants(top)) {
        const RECT place = PlaceIn(control, top);
        char head[96];
        std::snprintf(head, sizeof head, "%d %d %ld %ld %ld %ld ",
                      ::IsWindowVisible(control) ? 1 : 0, ::IsWindowEnabled(control) ? 1 : 0,
                      place.left, place.top, place.right - place.left, place.bottom - place.top);
        const std::string window_class = ClassOf(control);
        const bool is_edit = ::lstrcmpiA(window_class.c_str(), "Edit") == 0;
        Print(head + window_class + "\t" + (is_edit ? EditTextOf(control) : TextOf(control)));
    }
    return 0;
}

int ShowFocus(const std::string& title_prefix) {
    const HWND top = kit::FindVisibleTopLevel(title_prefix, TitleMatch::Prefix);
    if (top == nullptr) {
        return 3;
    }
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(top, nullptr), &info) ||
        info.hwndFocus == nullptr) {
        return 4;
    }
    Print(ClassOf(info.hwndFocus));
    return 0;
}

// The wizard window as the program defines it. Its bindings are not needed to read it.
const tk::WindowDef& Wizard() {
    static const tk::WindowDef definition = wizard::WindowDefinition({});
    return definition;
}

int ShowWindowDefinition() {
    const tk::WindowDef& window = Wizard();
    Print(std::string(window.caption));
    Print(std::to_string(window.width) + " " + std::to_string(window.height));
    return 0;
}

bool SamePlace(const RECT& rect, const tk::Place& place) {
    return rect.left == place.left && rect.top == place.top &&
           rect.right - rect.left == place.width && rect.bottom - rect.top == place.height;
}

// A control's window stands at its stored place in its parent: in the wizard window, on the
// tab that holds it, or on the page it was moved onto, which keeps that place. Controls kept
// at one place on several pages (取消) are found on each of them, all at the same place in the
// wizard window; a control that stands elsewhere there is not the one defined.
int ShowPlaces(const std::vector<std::string>& names) {
    const tk::WindowDef& window = Wizard();
    const HWND top = kit::FindVisibleTopLevel(std::string(window.caption), TitleMatch::Whole);
    if (top == nullptr) {
        return 3;
    }
    const std::vector<HWND> windows = Descendants(top);
    for (const std::string& name : names) {
        const tk::ControlDef* control = nullptr;
        for (const tk::ControlDef& candidate : window.controls) {
            if (candidate.name == name) {
                control = &candidate;
                break;
            }
        }
        if (control == nullptr) {
            std::fprintf(stderr, "walk_probe: the window definition has no control %s\n",
                         name.c_str());
            return 5;
        }
        std::vector<RECT> found;
        for (HWND child : windows) {
            if (SamePlace(PlaceIn(child, ::GetParent(child)), control->place)) {
                found.push_back(PlaceIn(child, top));
            }
        }
        if (found.empty()) {
            std::fprintf(stderr, "walk_probe: nothing stands where %s is defined\n", name.c_str());
            return 4;
        }
        for (const RECT& place : found) {
            if (!::EqualRect(&place, &found.front())) {
                std::fprintf(stderr, "walk_probe: windows at %s's place lie apart\n", name.c_str());
                return 4;
            }
        }
        char line[64];
        std::snprintf(line, sizeof line, "%ld %ld %ld %ld", found.front().left, found.front().top,
                      found.front().right - found.front().left,
                      found.front().bottom - found.front().top);
        Print(line);
    }
    return 0;
}

int ShowLink(const std::string& path) {
    const std::optional<kit::ShellLinkFields> link = kit::ReadShellLink(path);
    if (!link) {
        return 3;
    }
    Print("target=" + link->target);
    Print("arguments=" + link->arguments);
    Print("directory=" + link->directory);
    Print("description=" + link->description);
    Print("icon=" + link->icon);
    Print("hotkey=" + std::to_string(link->hotkey));
    return 0;
}

int CloseWindows(const std::string& mode, const std::string& title) {
    const TitleMatch how = mode == "exact" ? TitleMatch::Whole : TitleMatch::Contains;
    std::vector<HWND> asked;
    for (HWND window : VisibleTopLevelWindows()) {
        if (kit::TitleMatches(TextOf(window), title, how)) {
            ::PostMessageA(window, WM_CLOSE, 0, 0);
            asked.push_back(window);
        }
    }
    if (asked.empty()) {
        return 3;
    }
    const bool all_gone = kit::WaitUntil(
        [&] {
            for (HWND window : asked) {
                if (::IsWindow(window)) return false;
            }
            return true;
        },
        kCloseWaitMs);
    return all_gone ? 0 : 4;
}

}  // namespace

int main() {
    // Code page 936 bytes go out as they are, and "\n" stays one byte.
    _setmode(_fileno(stdout), _O_BINARY);
    const std::vector<std::string> arguments = Arguments();
    int status = 2;
    if (arguments.size() == 3 && arguments[1] == "controls") {
        status = ListControls(arguments[2]);
    } else if (arguments.size() == 3 && arguments[1] == "focus") {
        status = ShowFocus(arguments[2]);
    } else if (arguments.size() == 3 && arguments[1] == "link") {
        const kit::OleApartment com;
        status = ShowLink(arguments[2]);
    } else if (arguments.size() == 2 && arguments[1] == "window") {
        status = ShowWindowDefinition();
    } else if (arguments.size() >= 3 && arguments[1] == "place") {
        status = ShowPlaces({arguments.begin() + 2, arguments.end()});
    } else if (arguments.size() == 4 && arguments[1] == "close" &&
               (arguments[2] == "exact" || arguments[2] == "contains")) {
        status = CloseWindows(arguments[2], arguments[3]);
    } else {
        std::fputs(
            "usage: walk_probe controls|focus TITLE-PREFIX | link LINK.lnk | "
            "close exact|contains TITLE | window | place NAME...\n",
            stderr);
    }
    std::fflush(stdout);
    return status;
}
