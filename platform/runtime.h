// The toolkit's frame around the program, in the parts that do not need Windows: the fatal-error
// text, the exit-routine slot and the gate that decides whether an event may reach a handler.
#pragma once

#include <string>
#include <string_view>

namespace tk {

struct WindowDef;

// "运行时出错!" CR LF CR LF, then "错误代码：" code CR LF CR LF when the code is not 0, then
// "错误信息：" message CR LF when the message is not empty.
std::string FatalErrorText(int code, std::string_view message);

// Holds at most one routine. Run() calls it and empties the slot, so the routine runs at most
// once even when the clean-up is entered a second time.
class ExitSlot {
  public:
    using Routine = void (*)();
    void Register(Routine routine) { routine_ = routine; }
    void Clear() { routine_ = nullptr; }
    void Run();

  private:
    Routine routine_ = nullptr;
};

// Whether events reach the program's handlers. From the start of the clean-up or of the
// fatal-error end nothing does. A close request that arrives while a handler is running (the
// installation run lets waiting messages through in its pauses) is refused: the handler still
// addresses the window.
class EventGate {
  public:
    bool open() const { return !closed_; }
    void Close() { closed_ = true; }
    bool AcceptClose() const { return !closed_ && depth_ == 0; }

    // Marks a handler as running for the lifetime of the guard.
    class Running {
      public:
        explicit Running(EventGate& gate) : gate_(gate) { ++gate_.depth_; }
        ~Running() { --gate_.depth_; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

      private:
        EventGate& gate_;
    };

  private:
    bool closed_ = false;
    int depth_ = 0;
};

// The toolkit operations the program's start-up routine calls, in this order.
class Runtime {
  public:
    virtual ~Runtime() = default;
    // COM, the current directory set to the program's own folder, GDI+ and the window
    // classes. The window definition is compiled into the program: there is nothing to read
    // that could fail.
    virtual void Initialise() = 0;
    virtual void RegisterExitRoutine(ExitSlot::Routine routine) = 0;
    // Creates the window and its controls, raises the created event, shows the window.
    virtual void LoadWindow(const WindowDef& window) = 0;
    // Returns when the quit message arrives (the last window was closed).
    virtual void RunMessageLoop() = 0;
};

}  // namespace tk
