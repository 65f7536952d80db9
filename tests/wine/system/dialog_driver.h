// What the tests of modal dialogs need: plain top-level windows to play the wizard's windows,
// and, on a second thread while the dialog runs on the first, a way to find the dialog of this
// process and its controls.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "platform/win32/scoped_win.h"

namespace systest {

// Runs `work` on a thread of its own; Join waits for it. (The cross compiler's C++ library
// here is built without std::thread.)
class Thread {
  public:
    explicit Thread(std::function<void()> work) : work_(std::move(work)) {
        handle_.Reset(::CreateThread(nullptr, 0, &Run, this, 0, nullptr));
    }
    ~Thread() { Join(); }
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    void Join() {
        if (handle_) {
            ::WaitForSingleObject(handle_.get(), INFINITE);
            handle_.Reset();
        }
    }

  private:
    static DWORD WINAPI Run(void* self) {
        static_cast<Thread*>(self)->work_();
        return 0;
    }

    std::function<void()> work_;
    tk::win32::ScopedHandle handle_;
};

// A top-level window of the calling thread, destroyed with the object.
class ScopedWindow {
  public:
    ScopedWindow(const char* title, bool visible, bool enabled) {
        window_ = ::CreateWindowExA(0, "STATIC", title,
                                    WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0), 40, 40, 320,
                                    200, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ::EnableWindow(window_, enabled);
    }
    ~ScopedWindow() {
        if (window_ != nullptr) {
            ::DestroyWindow(window_);
        }
    }
    ScopedWindow(const ScopedWindow&) = delete;
    ScopedWindow& operator=(const ScopedWindow&) = delete;

    HWND get() const { return window_; }

  private:
    HWND window_ = nullptr;
};

inline bool WaitUntil(const std::function<bool()>& done, int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 20) {
        if (done()) {
            return true;
        }
        ::Sleep(20);
    }
    return done();
}

inline std::string ClassOf(HWND window) {
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

inline std::string TextOf(HWND window) {
    char text[512] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

// Window enumeration with a callable. The system's callbacks are stdcall on 32-bit Windows,
// which no lambda converts to; the visitor returns false to stop.
using WindowVisitor = std::function<bool(HWND)>;

inline BOOL CALLBACK VisitWindow(HWND window, LPARAM visitor) {
    return (*reinterpret_cast<const WindowVisitor*>(visitor))(window) ? TRUE : FALSE;
}

inline void ForEachTopLevelWindow(const WindowVisitor& visit) {
    ::EnumWindows(VisitWindow, reinterpret_cast<LPARAM>(&visit));
}

inline void ForEachChildWindow(HWND parent, const WindowVisitor& visit) {
    ::EnumChildWindows(parent, VisitWindow, reinterpret_cast<LPARAM>(&visit));
}

// A visible dialog-class window of this process; 0 when none shows up in time.
inline HWND AwaitProcessDialog(int milliseconds) {
    HWND found = nullptr;
    const auto look = [&found] {
        ForEachTopLevelWindow([&found](HWND window) {
            DWORD pid = 0;
            ::GetWindowThreadProcessId(window, &pid);
            if (pid == ::GetCurrentProcessId() && ::IsWindowVisible(window) &&
                ClassOf(window) == "#32770") {
                found = window;
                return false;
            }
            return true;
        });
        return found != nullptr;
    };
    WaitUntil(look, milliseconds);
    return found;
}

// The first descendant of `parent` that `match` accepts, or 0.
inline HWND FindChild(HWND parent, const std::function<bool(HWND)>& match) {
    HWND found = nullptr;
    ForEachChildWindow(parent, [&](HWND window) {
        if (!match(window)) return true;
        found = window;
        return false;
    });
    return found;
}

inline HWND FindChildOfClass(HWND parent, const std::string& class_name) {
    return FindChild(parent, [&](HWND window) { return ClassOf(window) == class_name; });
}

inline bool HasChildWithText(HWND parent, const std::string& text) {
    return FindChild(parent, [&](HWND window) { return TextOf(window) == text; }) != nullptr;
}

}  // namespace systest
