/*
 * Implements the window shared by the skinned controls: one registered class whose procedure hands
 * each message to the Control object kept in the window's user data, and a double-buffered paint
 * that gets the background from the parent chain before drawing the face. A see-through control's
 * WM_PAINT sends kMsgPaintBackground to its parent. The parent passes the request upward while it
 * is see-through itself, then draws its own face into the requester's buffer. Property writes
 * redraw at once through RedrawNow. ClickTracker turns mouse messages into clicks for PushControl,
 * and the drawing helpers serve the individual kinds.
 */
#include "platform/win32/control_win.h"

#include <windowsx.h>

namespace tk::win32 {
namespace {

// The one class every control window is created with; RegisterControlClass must have run before
// Control::Create.
constexpr char kControlClass[] = "TesmiraControl";

// The window's client origin in its parent's client coordinates: a child at (10,20) inside its
// page gives (10,20).
POINT PlaceInParent(HWND window) {
    POINT origin{0, 0};
    MapWindowPoints(window, GetParent(window), &origin, 1);
    return origin;
}

}  // namespace

void PaintBackgroundOf(HWND window, Gdiplus::Graphics& graphics) {
    HWND parent = GetParent(window);
    if (parent == nullptr) return;
    RECT client{};
    GetClientRect(window, &client);
    BackgroundRequest request{&graphics, PlaceInParent(window), {client.right, client.bottom}};
    // Sent, not posted, so the parent chain has filled the buffer before the face is drawn over
    // it.
    SendMessageA(parent, kMsgPaintBackground, 0, reinterpret_cast<LPARAM>(&request));
}

void AnswerBackgroundRequest(HWND receiver, const BackgroundRequest& request, bool see_through,
                             Control* face) {
    HWND parent = GetParent(receiver);
    // The request goes up before this face is drawn, so layers are painted bottom first. For
    // example, a child at (10,20) on a page that sits at (5,40) in the frame: the page forwards
    // origin (15,60), and the frame paints shifted by (-15,-60).
    if (see_through && parent != nullptr) {
        POINT place = PlaceInParent(receiver);
        BackgroundRequest shifted = request;
        shifted.origin.x += place.x;
        shifted.origin.y += place.y;
        SendMessageA(parent, kMsgPaintBackground, 0, reinterpret_cast<LPARAM>(&shifted));
    }
    if (face == nullptr) return;
    Gdiplus::Graphics& graphics = *request.graphics;
    // The translation is added to whatever transform the buffer already carries, so the state is
    // saved and restored to leave the requester's drawing untouched.
    Gdiplus::GraphicsState state = graphics.Save();
    graphics.TranslateTransform(static_cast<float>(-request.origin.x),
                                static_cast<float>(-request.origin.y));
    face->PaintFace(graphics, Gdiplus::Rect(request.origin.x, request.origin.y, request.size.cx,
                                            request.size.cy));
    graphics.Restore(state);
}

void PaintBuffered(HWND window, const std::function<void(Gdiplus::Graphics&)>& paint) {
    PaintScope scope(window);
    // Only the part that can reach the screen is composed: a page container covered by its
    // current page, or a page covered by its controls, leaves little or nothing to draw, and
    // every control redraws on each property write.
    RECT area{};
    if (GetClipBox(scope.dc(), &area) == NULLREGION || IsRectEmpty(&area)) return;
    // The buffer holds only the clip box: a box from (4,6) to (24,16) gives 20 by 10, and the
    // translation below puts client point (4,6) at buffer (0,0).
    MemoryCanvas canvas(scope.dc(), area.right - area.left, area.bottom - area.top);
    if (!canvas.ok()) return;
    {
        Gdiplus::Graphics graphics(&canvas.surface());
        graphics.Clear(Gdiplus::Color(255, 255, 255, 255));
        graphics.TranslateTransform(static_cast<float>(-area.left), static_cast<float>(-area.top));
        paint(graphics);
    }
    canvas.CopyTo(scope.dc(), area.left, area.top);
}

// RDW_UPDATENOW paints before returning, without the message queue. RDW_ALLCHILDREN also repaints
// the see-through children, whose background has changed.
void RedrawNow(HWND window) {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN);
}

Control::~Control() {
    if (hwnd_ != nullptr) {
        // The user data is cleared first, so the messages DestroyWindow sends go to DefWindowProc
        // rather than to an object that is being destroyed.
        SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

bool Control::Create(HWND parent, bool visible) {
    Place place = InitialPlace();
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (visible ? WS_VISIBLE : 0);
    std::string text(def_.text);
    CreateWindowExA(0, kControlClass, text.c_str(), style, place.left, place.top, place.width,
                    place.height, parent, nullptr, host_.instance(), this);
    // The result of CreateWindowExA is not needed: WindowProc stores hwnd_ on WM_NCCREATE. If
    // creation fails after that, WM_NCDESTROY resets it to null, which this check catches.
    if (hwnd_ == nullptr) return false;
    OnCreated();
    return true;
}

Gdiplus::Rect Control::ClientBox() const {
    RECT client{};
    GetClientRect(hwnd_, &client);
    return Gdiplus::Rect(0, 0, client.right, client.bottom);
}

std::optional<std::string> Control::ReadText(Prop prop) {
    if (prop == Prop::Caption && HasCaption()) return caption_;
    return std::nullopt;
}

std::optional<int> Control::ReadInt(Prop prop) {
    // No window counts as disabled, since enabled() needs one.
    if (prop == Prop::Disabled) return enabled() ? 0 : 1;
    return std::nullopt;
}

bool Control::WriteText(Prop prop, std::string_view value) {
    if (prop != Prop::Caption || !HasCaption()) return false;
    caption_ = value;
    // The window text is kept equal to the caption, as the header promises.
    SetWindowTextA(hwnd_, caption_.c_str());
    RedrawNow(hwnd_);
    return true;
}

bool Control::WriteInt(Prop prop, int value) {
    if (prop != Prop::Disabled) return false;
    // The window's enabled state is the one place that decides whether mouse input arrives.
    EnableWindow(hwnd_, value == 0 ? TRUE : FALSE);
    RedrawNow(hwnd_);
    return true;
}

LRESULT Control::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ERASEBKGND:
            // Returning 1 means the background is never erased, which would show as flicker
            // between the erase and the buffered copy.
            return 1;  // the buffered paint covers every pixel
        case WM_PAINT:
            PaintBuffered(hwnd_, [this](Gdiplus::Graphics& graphics) {
                if (SeeThrough()) PaintBackgroundOf(hwnd_, graphics);
                PaintFace(graphics, ClientBox());
            });
            return 0;
        case kMsgPaintBackground:
            AnswerBackgroundRequest(hwnd_, *reinterpret_cast<const BackgroundRequest*>(lparam),
                                    SeeThrough(), this);
            return 0;
        // Catches enabled-state changes that come from elsewhere than WriteInt; the repaint is
        // only scheduled, with no erase.
        case WM_ENABLE:
            InvalidateRect(hwnd_, nullptr, FALSE);
            return 0;
        default:
            return DefWindowProcA(hwnd_, message, wparam, lparam);
    }
}

LRESULT CALLBACK Control::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Messages before WM_NCCREATE find no object in the user data and go to DefWindowProc.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
        auto* control = static_cast<Control*>(create->lpCreateParams);
        control->hwnd_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
    }
    auto* control = reinterpret_cast<Control*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (control == nullptr) return DefWindowProcA(window, message, wparam, lparam);
    // The last message of a window: clearing hwnd_ makes the destructor skip DestroyWindow and
    // makes enabled() false.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        control->hwnd_ = nullptr;
        return DefWindowProcA(window, message, wparam, lparam);
    }
    return control->OnMessage(message, wparam, lparam);
}

void DrawPicture(Gdiplus::Graphics& graphics, Gdiplus::Bitmap& picture, const Gdiplus::Rect& box,
                 bool faded) {
    INT width = static_cast<INT>(picture.GetWidth());
    INT height = static_cast<INT>(picture.GetHeight());
    // Nearest-neighbour only at 1:1 size, where it copies pixels exactly; stretched pictures are
    // smoothed instead.
    bool same_size = width == box.Width && height == box.Height;
    graphics.SetInterpolationMode(same_size ? Gdiplus::InterpolationModeNearestNeighbor
                                            : Gdiplus::InterpolationModeHighQualityBicubic);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    if (!faded) {
        graphics.DrawImage(&picture, box, 0, 0, width, height, Gdiplus::UnitPixel);
        return;
    }
    // Grey from the luminance, at half opacity.
    constexpr float kR = 0.299f, kG = 0.587f, kB = 0.114f;
    // Each output channel is the luminance plus 0.08, with alpha halved: pure red (1,0,0) gives
    // grey 0.379, about 97 of 255, at half opacity.
    Gdiplus::ColorMatrix fade = {{{kR, kR, kR, 0, 0},
                                  {kG, kG, kG, 0, 0},
                                  {kB, kB, kB, 0, 0},
                                  {0, 0, 0, 0.5f, 0},
                                  {0.08f, 0.08f, 0.08f, 0, 1}}};
    Gdiplus::ImageAttributes attributes;
    attributes.SetColorMatrix(&fade);
    graphics.DrawImage(&picture, box, 0, 0, width, height, Gdiplus::UnitPixel, &attributes);
}

void RegisterToolkitClass(HINSTANCE instance, const char* name, WNDPROC procedure,
                          HBRUSH background) {
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof(existing);
    // A class that is already registered is kept, so calling this again does nothing.
    if (GetClassInfoExA(instance, name, &existing)) return;
    WNDCLASSEXA window_class{};
    window_class.cbSize = sizeof(window_class);
    // No CS_DBLCLKS: two quick clicks are two clicks, as a check box needs.
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    window_class.hbrBackground = background;
    window_class.lpszClassName = name;
    RegisterClassExA(&window_class);
}

void RegisterControlClass(HINSTANCE instance) {
    RegisterToolkitClass(instance, kControlClass, Control::WindowProc);
}

LRESULT PushControl::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_MOUSEMOVE:
        case WM_MOUSELEAVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED: {
            // Mouse messages stop here and never reach DefWindowProc. A disabled window receives
            // none of them.
            auto result = tracker_.Handle(hwnd(), message, lparam,
                                          [this](POINT p) { return HitClient(hwnd(), p); });
            // A click always changes the look as well: the press it ends is over.
            const bool clicked = result.clicked == 0;
            if (clicked) ApplyClick();
            if (result.look_changed) RedrawNow(hwnd());
            if (clicked) ReportClick();
            return 0;
        }
        default:
            return Control::OnMessage(message, wparam, lparam);
    }
}

ClickTracker::Result ClickTracker::Handle(HWND window, UINT message, LPARAM lparam,
                                          const HitTest& hit) {
    Result result;
    int old_hot = hot_;
    int old_pressed = pressed_;
    POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    switch (message) {
        case WM_MOUSEMOVE: {
            if (!tracking_leave_) {
                // TME_LEAVE fires once, so the flag is cleared on WM_MOUSELEAVE to arm the
                // tracking again on the next move.
                TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
                tracking_leave_ = TrackMouseEvent(&track) != FALSE;
            }
            int area = hit(point);
            // While a press is held only the pressed area lights up, and only under the mouse.
            hot_ = pressed_ >= 0 ? (area == pressed_ ? area : -1) : area;
            break;
        }
        case WM_MOUSELEAVE:
            tracking_leave_ = false;
            // Under capture, a press keeps its lit state until the release decides.
            if (pressed_ < 0) hot_ = -1;
            break;
        case WM_LBUTTONDOWN: {
            int area = hit(point);
            // A press outside every area is ignored and takes no capture.
            if (area >= 0) {
                pressed_ = area;
                hot_ = area;
                SetCapture(window);
            }
            break;
        }
        case WM_LBUTTONUP: {
            int area = pressed_;
            // Cleared before ReleaseCapture, because that sends WM_CAPTURECHANGED, which comes
            // back into Handle and should find no press left.
            pressed_ = -1;
            if (GetCapture() == window) ReleaseCapture();
            int under = hit(point);
            hot_ = under;
            // Press on area 0, drag out (hot becomes -1), drag back and release on 0: that is a
            // click on 0. A release elsewhere gives no click.
            if (area >= 0 && under == area) result.clicked = area;
            break;
        }
        case WM_CAPTURECHANGED:
            // Capture taken by another window ends the press without a click.
            pressed_ = -1;
            break;
        default:
            break;
    }
    result.look_changed = hot_ != old_hot || pressed_ != old_pressed;
    return result;
}

Gdiplus::RectF OutlineBox(Gdiplus::Graphics& graphics, const Gdiplus::Rect& client) {
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeNone);  // pixel centres on integers
    // Width minus one keeps the right and bottom strokes inside: an 80 by 24 client gives a box of
    // 79 by 23.
    return Gdiplus::RectF(0.0f, 0.0f, static_cast<float>(client.Width - 1),
                          static_cast<float>(client.Height - 1));
}

int HitClient(HWND window, POINT point) {
    RECT client{};
    GetClientRect(window, &client);
    // PtInRect excludes the right and bottom edges, so a point at x equal to the width gives -1.
    return PtInRect(&client, point) ? 0 : -1;
}

void DrawCaption(Gdiplus::Graphics& graphics, const std::wstring& face, float pixels,
                 std::wstring_view text, const Gdiplus::RectF& box, Gdiplus::StringAlignment across,
                 const Gdiplus::Color& colour) {
    // An empty caption draws nothing and builds no font.
    if (text.empty()) return;
    Gdiplus::FontFamily family(face.c_str());
    Gdiplus::Font font(&family, pixels, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::StringFormat format;
    format.SetAlignment(across);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
    format.SetTrimming(Gdiplus::StringTrimmingNone);
    Gdiplus::SolidBrush brush(colour);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    graphics.DrawString(text.data(), static_cast<INT>(text.size()), &font, box, &format, &brush);
}

}  // namespace tk::win32
