// What the wizard's handlers may ask of the window toolkit: property access to the named
// controls of the one window, the page container's two commands, the message queue, and the
// two ways of ending the program. The Win32 side lives in platform/win32; tests use a fake.
//
// Every text is a code page 936 byte string. A byte string (a label's font record) travels
// in a std::string as well. Reads return fresh copies that belong to the caller; writes copy.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tk {

// The properties the program touches. Which kinds carry which property is the control's
// business; asking a control for one it does not have is a toolkit misuse.
enum class Prop {
    Caption,      // LabelEx, ButtonEx, ChoiceboxEx: text
    Content,      // EditboxEx: text
    Font,         // LabelEx: font record (byte string, see font_record.h)
    Checked,      // ChoiceboxEx: 1 ticked, 0 not
    Position,     // ProgressbarEx: 0..100
    CurrentPage,  // SelectthefolderEx: 1-based page number
    Disabled,     // any control: run-time property, non-zero disables
};

using WindowHandle = std::intptr_t;

class Toolkit {
  public:
    virtual ~Toolkit() = default;

    // Property access. A write takes effect at once and redraws the control as part of the
    // write; it processes no waiting window message.
    virtual std::string ReadText(std::string_view control, Prop prop) = 0;
    virtual int ReadInt(std::string_view control, Prop prop) = 0;
    virtual void WriteText(std::string_view control, Prop prop, std::string_view value) = 0;
    virtual void WriteInt(std::string_view control, Prop prop, int value) = 0;

    // Never returns 0: a control without a window ends the program through Fatal.
    virtual WindowHandle QueryWindowHandle(std::string_view control) = 0;

    // Page container commands. AddPage appends a page (icon left out) and gives the new page
    // count; AttachControl moves a control onto a page keeping its stored left and top.
    virtual int AddPage(std::string_view container, std::string_view title, int value) = 0;
    virtual void AttachControl(std::string_view container, int page, WindowHandle control) = 0;

    // Message queue. Delay sleeps the thread and handles nothing; ProcessEvents handles the
    // waiting messages and returns when the queue is empty (a WM_QUIT stays in the queue).
    virtual void Delay(int milliseconds) = 0;
    virtual void ProcessEvents() = 0;

    // Ends the process: the exit routine runs, then the toolkit's clean-up.
    [[noreturn]] virtual void Exit(int code) = 0;
    // The toolkit's fatal-error end: the error box, then exit code -1 without the exit routine.
    [[noreturn]] virtual void Fatal(int code, std::string_view message) = 0;
};

// Sleeps, then lets the window handle what waited meanwhile: how a handler that runs for
// seconds paces itself and keeps the window drawn.
inline void Pause(Toolkit& ui, int milliseconds) {
    ui.Delay(milliseconds);
    ui.ProcessEvents();
}

}  // namespace tk
