// The common part of the skinned controls: each is a child window of its own that paints
// double-buffered with GDI+ over a background its parent chain paints for it, so that
// see-through controls show the frame face and the page panel beneath them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/toolkit.h"
#include "platform/win32/gdiplus_win.h"
#include "platform/win32/palette_win.h"
#include "platform/win32/text_win.h"
#include "platform/window_definition.h"

namespace tk::win32 {

class Control;

// Sent to a parent: paint what lies beneath a child into the child's buffer.
// lParam: BackgroundRequest*.
constexpr UINT kMsgPaintBackground = WM_APP + 0x100;

struct BackgroundRequest {
    Gdiplus::Graphics* graphics;  // origin at the requester's top-left
    POINT origin;                 // the requester's top-left in the receiver's client area
    SIZE size;
};

// Fills `graphics` (origin at the window's top-left) with what the parent chain shows there.
void PaintBackgroundOf(HWND window, Gdiplus::Graphics& graphics);
// The reply of `receiver` to a request: for a see-through receiver what lies beneath it, asked
// of its own parent, then `face` (when there is one) drawn over it in place.
void AnswerBackgroundRequest(HWND receiver, const BackgroundRequest& request, bool see_through,
                             Control* face);
// Runs `paint` into a buffer the size of the client area and copies it to the screen.
void PaintBuffered(HWND window, const std::function<void(Gdiplus::Graphics&)>& paint);
// The redraw that every property write makes, without handling any waiting message.
void RedrawNow(HWND window);

// What the controls need from the toolkit that owns them.
class ControlHost {
  public:
    virtual ~ControlHost() = default;
    virtual HINSTANCE instance() = 0;
    virtual PictureCache& pictures() = 0;
    virtual FaceChooser& faces() = 0;
    // A click on a control that may carry a binding.
    virtual void RaiseClick(std::string_view control) = 0;
};

// The page container's commands.
class PageCommands {
  public:
    virtual ~PageCommands() = default;
    virtual int AddPage(std::string_view title, int value) = 0;
    // Moves the control's window onto the page at `place` (left and top inside the page).
    virtual void AttachControl(int page, HWND control, const Place& place) = 0;
};

class Control {
  public:
    Control(ControlHost& host, const ControlDef& def)
        : host_(host), def_(def), caption_(def.text) {}
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Creates the window inside `parent` at the stored place; false when it cannot be made.
    bool Create(HWND parent, bool visible = true);
    HWND hwnd() const { return hwnd_; }
    const ControlDef& def() const { return def_; }

    // Property access; an empty answer or false: the kind has no such property. The caption
    // is answered here for every kind that has one.
    virtual std::optional<std::string> ReadText(Prop prop);
    virtual std::optional<int> ReadInt(Prop prop);
    virtual bool WriteText(Prop prop, std::string_view value);
    virtual bool WriteInt(Prop prop, int value);

    virtual PageCommands* AsPageContainer() { return nullptr; }

    // Draws the control's own look (over the background already in `graphics`); `area` is the
    // part wanted, in the control's client coordinates.
    virtual void PaintFace(Gdiplus::Graphics& graphics, const Gdiplus::Rect& area) = 0;

  protected:
    ControlHost& host() { return host_; }
    // The kinds with a caption (label, button, check box) draw this text; it is the window's
    // text as well. It starts as the stored text, which every control's window starts with.
    virtual bool HasCaption() const { return false; }
    const std::string& caption() const { return caption_; }
    bool enabled() const { return hwnd_ != nullptr && IsWindowEnabled(hwnd_) != FALSE; }
    Gdiplus::Rect ClientBox() const;

    virtual Place InitialPlace() const { return def_.place; }
    // Opaque controls that cover their whole box need no background from their parents.
    virtual bool SeeThrough() const { return true; }
    virtual void OnCreated() {}
    // Messages of the kind; the default handles painting and the background protocol.
    virtual LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);

  private:
    friend void RegisterControlClass(HINSTANCE instance);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    ControlHost& host_;
    const ControlDef& def_;
    std::string caption_;
    HWND hwnd_ = nullptr;
};

// Press inside, capture, release inside: the click of a push area. Areas are numbered from 0,
// -1 is none; `hit` maps a client point to an area.
class ClickTracker {
  public:
    using HitTest = std::function<int(POINT)>;
    struct Result {
        bool look_changed = false;
        int clicked = -1;
    };
    Result Handle(HWND window, UINT message, LPARAM lparam, const HitTest& hit);
    int hot() const { return hot_; }
    int pressed() const { return pressed_; }

  private:
    int hot_ = -1;
    int pressed_ = -1;
    bool tracking_leave_ = false;
};

// A control that is one push area: a press inside captures the mouse, a release inside is the
// click. A disabled window gets no mouse input at all: the enabled state that
// Control::WriteInt sets is the one place that drops it.
class PushControl : public Control {
  public:
    using Control::Control;

  protected:
    bool hot() const { return tracker_.hot() == 0; }
    bool pressed() const { return tracker_.pressed() == 0; }
    // A click's change to what the face shows (the check box's tick), made before the redraw.
    virtual void ApplyClick() {}
    // What a click tells others, last: a button's binding may end the process or run for
    // seconds.
    virtual void ReportClick() {}
    LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

  private:
    ClickTracker tracker_;
};

// The box a one-pixel outline of the client area follows, with the graphics set so that the
// outline lands on the edge pixels themselves.
Gdiplus::RectF OutlineBox(Gdiplus::Graphics& graphics, const Gdiplus::Rect& client);

// Area 0 when the point lies in the window's client area, else -1.
int HitClient(HWND window, POINT point);

// A caption in the library's default button font: the default face, anti-aliased.
void DrawCaption(Gdiplus::Graphics& graphics, const std::wstring& face, float pixels,
                 std::wstring_view text, const Gdiplus::RectF& box, Gdiplus::StringAlignment across,
                 const Gdiplus::Color& colour);

// A picture stretched to `box`; faded draws it half-transparent and greyed, as disabled looks.
void DrawPicture(Gdiplus::Graphics& graphics, Gdiplus::Bitmap& picture, const Gdiplus::Rect& box,
                 bool faded = false);

void RegisterControlClass(HINSTANCE instance);

// Registers a window class of the toolkit's with the arrow cursor; `background` as WNDCLASSEX
// takes it, none for windows that paint all of themselves. A class registered before stays.
void RegisterToolkitClass(HINSTANCE instance, const char* name, WNDPROC procedure,
                          HBRUSH background = nullptr);

// The frame covers the whole window and draws its face, the page panel included.
std::unique_ptr<Control> MakeWindowEx(ControlHost& host, const ControlDef& def,
                                      const WindowDef& window);
std::unique_ptr<Control> MakeLabelEx(ControlHost& host, const ControlDef& def);
std::unique_ptr<Control> MakeButtonEx(ControlHost& host, const ControlDef& def);
std::unique_ptr<Control> MakePictureEx(ControlHost& host, const ControlDef& def);
std::unique_ptr<Control> MakeChoiceboxEx(ControlHost& host, const ControlDef& def);
std::unique_ptr<Control> MakeProgressbarEx(ControlHost& host, const ControlDef& def);
std::unique_ptr<Control> MakeEditboxEx(ControlHost& host, const ControlDef& def);
std::unique_ptr<Control> MakeSelectthefolderEx(ControlHost& host, const ControlDef& def);
std::unique_ptr<Control> MakeTabHolder(ControlHost& host, const ControlDef& def);

}  // namespace tk::win32
