// The window toolkit on Win32: the run-time frame (COM, current directory, GDI+), the one window
// created from its stored definition, the controls by name, event dispatch through the gate,
// the message loop and the two ends of the process.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime.h"
#include "platform/system.h"
#include "platform/toolkit.h"
#include "platform/win32/control_win.h"
#include "platform/window_definition.h"

namespace tk::win32 {

// The life of a program on the toolkit: the Win32 system services and the toolkit, the
// program's start-up routine on them, then the toolkit's exit processing with its result.
using StartUpRoutine = int (*)(Runtime& runtime);
[[noreturn]] void RunProgram(HINSTANCE instance, StartUpRoutine start_up);

class Win32Toolkit final : public Runtime, public Toolkit, private ControlHost {
  public:
    // `system` is what the handlers get besides the toolkit.
    Win32Toolkit(HINSTANCE instance, System& system);
    ~Win32Toolkit() override;
    Win32Toolkit(const Win32Toolkit&) = delete;
    Win32Toolkit& operator=(const Win32Toolkit&) = delete;

    // Runtime.
    void Initialise() override;
    void RegisterExitRoutine(ExitSlot::Routine routine) override;
    void LoadWindow(const WindowDef& window) override;
    void RunMessageLoop() override;

    // Toolkit.
    std::string ReadText(std::string_view control, Prop prop) override;
    int ReadInt(std::string_view control, Prop prop) override;
    void WriteText(std::string_view control, Prop prop, std::string_view value) override;
    void WriteInt(std::string_view control, Prop prop, int value) override;
    WindowHandle QueryWindowHandle(std::string_view control) override;
    int AddPage(std::string_view container, std::string_view title, int value) override;
    void AttachControl(std::string_view container, int page, WindowHandle control) override;
    void Delay(int milliseconds) override;
    void ProcessEvents() override;
    [[noreturn]] void Exit(int code) override;
    [[noreturn]] void Fatal(int code, std::string_view message) override;

    // The exit processing after the start-up routine has returned: the clean-up of Exit.
    [[noreturn]] void Finish(int code) { Exit(code); }

  private:
    // ControlHost.
    HINSTANCE instance() override { return instance_; }
    PictureCache& pictures() override { return pictures_; }
    FaceChooser& faces() override { return faces_; }
    void RaiseClick(std::string_view control) override;

    void RunHandler(Handler handler);
    Control& Find(std::string_view name);
    Control* FindByWindow(HWND window);
    PageCommands& FindPageContainer(std::string_view name);
    [[noreturn]] void Misuse();

    void RegisterWindowClass();
    bool CreateControls(const WindowDef& window);
    bool CreateControl(const ControlDef& def, HWND parent, const WindowDef& window);
    void ApplyStacking(const WindowDef& window);
    void SetIcons(std::string_view name);
    Handler CreatedHandler(const WindowDef& window) const;
    void CleanUp();

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam);

    HINSTANCE instance_;
    System& system_;
    ExitSlot exit_slot_;
    EventGate gate_;
    bool initialised_ = false;
    bool ole_initialised_ = false;
    bool loop_entered_ = false;
    bool clicks_open_ = false;  // only once the window has been created
    bool ending_ = false;
    std::unique_ptr<GdiplusSession> gdiplus_;
    PictureCache pictures_;
    FaceChooser faces_;
    const WindowDef* definition_ = nullptr;
    HWND window_ = nullptr;
    std::vector<std::unique_ptr<Control>> controls_;
    std::map<std::string, Control*, std::less<>> by_name_;
    Control* frame_ = nullptr;
    UniqueIcon large_icon_;
    UniqueIcon small_icon_;
};

}  // namespace tk::win32
