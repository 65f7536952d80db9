// What the tests of modal dialogs need: plain top-level windows to play the wizard's windows,
// and, on a second thread while the dialog runs on the first, a way to find the dialog of this
// process (its controls are found with the kit's window helpers).
#pragma once

#include <windows.h>

#include <functional>

#include "platform/win32/scoped_win.h"
#include "tests/wine/check.h"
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

// A modal dialog of the system, called on the first thread and answered by `drive` on a
// second, which starts with the object; the first thread calls Returned() once its call has
// come back. The driver's wait for the dialog ends when the call has returned without one.
// Once the driver is done, a call that has not returned within kReturnWaitMs holds a dialog
// that nothing will close, and the first thread with it: the test ends there, with the failure
// and the summary, instead of running into its ctest TIMEOUT.
class DrivenDialog {
  public:
    // Far beyond the tens of milliseconds a call takes under emulation to come back once its
    // dialog has been answered.
    static constexpr DWORD kReturnWaitMs = 5000;

    explicit DrivenDialog(std::function<void(const DrivenDialog&)> drive)
        : returned_(::CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          thread_([this, drive = std::move(drive)] {
              drive(*this);
              AwaitReturn();
          }) {}
    ~DrivenDialog() { Returned(); }
    DrivenDialog(const DrivenDialog&) = delete;
    DrivenDialog& operator=(const DrivenDialog&) = delete;

    // On the first thread: the call has returned. Waits for the driver.
    void Returned() {
        ::SetEvent(returned_.get());
        thread_.Join();
    }

    // On the driver's thread: a visible dialog-class window of this process; 0 when none shows
    // up in time, or the call returned without one.
    HWND Await(int milliseconds) const {
        HWND found = nullptr;
        kit::WaitUntil(
            [&] {
                found = kit::FindTopLevel([](HWND window) {
                    return kit::OfThisProcess(window) && ::IsWindowVisible(window) &&
                           kit::ClassOf(window) == "#32770";
                });
                return found != nullptr ||
                       ::WaitForSingleObject(returned_.get(), 0) == WAIT_OBJECT_0;
            },
            milliseconds);
        return found;
    }

  private:
    // The first thread does nothing between its call and Returned(), and waits there for this
    // thread: the failure and the summary are written while nothing else checks.
    void AwaitReturn() const {
        const bool dialog_call_returned =
            ::WaitForSingleObject(returned_.get(), kReturnWaitMs) == WAIT_OBJECT_0;
        if (!CHECK(dialog_call_returned)) {
            check::Summary();
            ::TerminateProcess(::GetCurrentProcess(), 1);
        }
    }

    tk::win32::ScopedHandle returned_;
    Thread thread_;
};

}  // namespace systest
