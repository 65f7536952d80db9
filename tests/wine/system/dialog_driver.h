// What the tests of modal dialogs need: plain top-level windows to play the wizard's windows,
// and, on a second thread while the dialog runs on the first, a way to find the dialog of this
// process (its controls are found with the kit's window helpers).
#pragma once

#include <windows.h>

#include <functional>

#include "platform/win32/scoped_win.h"
#include "tests/wine/kit.h"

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

// A visible dialog-class window of this process; 0 when none shows up in time.
inline HWND AwaitProcessDialog(int milliseconds) {
    HWND found = nullptr;
    kit::WaitUntil(
        [&found] {
            found = kit::FindTopLevel([](HWND window) {
                return kit::OfThisProcess(window) && ::IsWindowVisible(window) &&
                       kit::ClassOf(window) == "#32770";
            });
            return found != nullptr;
        },
        milliseconds);
    return found;
}

}  // namespace systest
