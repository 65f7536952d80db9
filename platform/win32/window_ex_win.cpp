// WindowEx: the skinned frame. It lies beneath every other control and draws the whole face of
// the window: the frame picture 1:1, the window's caption in the title band and the three
// caption buttons, which minimise, maximise or restore, and close the window. Dragging the
// title band moves the window. Without a compositor a per-pixel alpha window draws black, so
// the face is opaque and the window is shaped by a region cut from the picture's alpha.
#include <optional>
#include <vector>

#include "platform/win32/control_win.h"

namespace tk::win32 {
namespace {

// Height of the title band: where a press drags the window, the height of the title's text box,
// and the band PaintFace redraws the title and buttons in.
constexpr int kTitleBand = 40;
// Left inset of the title text; also the column sampled for the band colour.
constexpr int kTitleLeft = 14;
// Title size in pixels, since the font is made with UnitPixel.
constexpr float kTitlePixels = 13.0f;
constexpr int kButtonsRightMargin = 6;
// An alpha of 127 is cut away from the shape, while 128 is kept.
constexpr BYTE kShapeAlpha = 128;  // pixels at least this opaque belong to the window

// Indices into kButtons, and the values HitButton returns and the tracker reports back.
enum CaptionButton { kMinimise = 0, kMaximise = 1, kClose = 2, kButtonCount = 3 };

struct ButtonGeometry {
    const char* part;  // resource name part
    int width;
    int height;
};
// The pictures scripts/make_assets.py draws for the buttons have these sizes too.
constexpr ButtonGeometry kButtons[kButtonCount] = {
    {"_MIN", 28, 20}, {"_MAX", 28, 20}, {"_CLOSE", 39, 20}};

// Deletes the region owned by a UniqueRegion; a null handle is skipped.
struct RegionDeleter {
    void operator()(HRGN region) const {
        if (region != nullptr) DeleteObject(region);
    }
};
using UniqueRegion = std::unique_ptr<std::remove_pointer_t<HRGN>, RegionDeleter>;

// Rows of opaque runs of the picture, as one region.
UniqueRegion RegionFromAlpha(Gdiplus::Bitmap& picture) {
    // Each row becomes one-pixel-high rectangles, one per run of kept pixels: a row 3 with alphas
    // 0, 200, 200, 0, 255 gives rectangles x 1 to 3 and x 4 to 5, y 3 to 4.
    UINT width = picture.GetWidth();
    UINT height = picture.GetHeight();
    Gdiplus::Rect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    Gdiplus::BitmapData data{};
    // Locking as 32bpp ARGB puts each pixel's alpha at byte 3 of its four. A failed lock returns
    // null and the window stays rectangular.
    if (picture.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) !=
        Gdiplus::Ok) {
        return nullptr;
    }
    std::vector<RECT> runs;
    for (UINT y = 0; y < height; ++y) {
        // Rows lie Stride bytes apart, which can be more than width times 4.
        const auto* row =
            static_cast<const BYTE*>(data.Scan0) + static_cast<INT_PTR>(y) * data.Stride;
        UINT x = 0;
        while (x < width) {
            while (x < width && row[x * 4 + 3] < kShapeAlpha) ++x;
            UINT start = x;
            while (x < width && row[x * 4 + 3] >= kShapeAlpha) ++x;
            if (x > start) {
                runs.push_back({static_cast<LONG>(start), static_cast<LONG>(y),
                                static_cast<LONG>(x), static_cast<LONG>(y + 1)});
            }
        }
    }
    picture.UnlockBits(&data);

    // RGNDATA is its header followed directly by the rectangles, so the buffer holds exactly the
    // header and every run.
    std::vector<BYTE> buffer(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
    auto* region = reinterpret_cast<RGNDATA*>(buffer.data());
    region->rdh.dwSize = sizeof(RGNDATAHEADER);
    region->rdh.iType = RDH_RECTANGLES;
    region->rdh.nCount = static_cast<DWORD>(runs.size());
    region->rdh.nRgnSize = static_cast<DWORD>(runs.size() * sizeof(RECT));
    region->rdh.rcBound = {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
    std::copy(runs.begin(), runs.end(), reinterpret_cast<RECT*>(region->Buffer));
    // The caller owns the region; OnCreated releases it only once the system has accepted it.
    return UniqueRegion(ExtCreateRegion(nullptr, static_cast<DWORD>(buffer.size()), region));
}

// Where the plain face puts its white page panel: beneath the window's page container.
std::optional<Place> PagePanel(const WindowDef& window) {
    // The first top-level SelectthefolderEx gives the panel's place; without one the plain face
    // has no panel.
    for (const ControlDef& control : window.controls) {
        if (control.kind == ControlKind::SelectthefolderEx && control.parent.empty()) {
            return control.place;
        }
    }
    return std::nullopt;
}

// The face without a frame picture: dark title band, light body, white page panel.
void DrawPlainFace(Gdiplus::Graphics& graphics, const Gdiplus::Rect& client,
                   const std::optional<Place>& panel) {
    Gdiplus::SolidBrush body(Gdiplus::Color(255, 238, 241, 245));
    graphics.FillRectangle(&body, client);
    Gdiplus::SolidBrush band(palette::TitleBand());
    graphics.FillRectangle(&band, 0, 0, client.Width, kTitleBand);
    if (panel) {
        Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
        graphics.FillRectangle(&white, panel->left, panel->top, panel->width, panel->height);
    }
    Gdiplus::Pen border(Gdiplus::Color(255, 150, 158, 172), 1.0f);
    // The width and height less one keep the one-pixel border inside the client: a 600-wide client
    // draws it from x 0 to 599.
    graphics.DrawRectangle(&border, 0, 0, client.Width - 1, client.Height - 1);
}

// A caption button without its pictures: the glyph alone.
void DrawPlainButton(Gdiplus::Graphics& graphics, CaptionButton button, bool maximised,
                     const Gdiplus::Rect& box, bool hot) {
    if (hot) {
        // A hot close button is red and the others grey-blue; cold buttons get no background.
        Gdiplus::SolidBrush back(button == kClose ? Gdiplus::Color(255, 224, 67, 67)
                                                  : Gdiplus::Color(255, 84, 93, 112));
        graphics.FillRectangle(&back, box);
    }
    Gdiplus::Pen ink(Gdiplus::Color(255, 230, 233, 240), 1.0f);
    // Glyphs are centred in the box: the close box at x 555, 39 by 20, gives centre 574.5, 10.
    float cx = box.X + box.Width / 2.0f;
    float cy = box.Y + box.Height / 2.0f;
    if (button == kMinimise) {
        graphics.DrawLine(&ink, cx - 5, cy + 3, cx + 5, cy + 3);
    } else if (button == kClose) {
        graphics.DrawLine(&ink, cx - 4, cy - 4, cx + 4, cy + 4);
        graphics.DrawLine(&ink, cx - 4, cy + 4, cx + 4, cy - 4);
    } else if (maximised) {
        graphics.DrawRectangle(&ink, cx - 5, cy - 2, 7.0f, 7.0f);
        graphics.DrawLine(&ink, cx - 2, cy - 5, cx + 5, cy - 5);
        graphics.DrawLine(&ink, cx + 5, cy - 5, cx + 5, cy + 2);
    } else {
        graphics.DrawRectangle(&ink, cx - 5, cy - 5, 10.0f, 10.0f);
    }
}

class WindowEx final : public Control {
  public:
    WindowEx(ControlHost& host, const ControlDef& def, const WindowDef& window)
        : Control(host, def), client_{window.width, window.height}, panel_(PagePanel(window)) {}

    void PaintFace(Gdiplus::Graphics& graphics, const Gdiplus::Rect& area) override {
        // A missing skin picture draws the plain face over the whole client instead of the part
        // asked for.
        Gdiplus::Bitmap* face = host().pictures().Get(def().skin);
        if (face != nullptr) {
            DrawFacePart(graphics, *face, area);
        } else {
            DrawPlainFace(graphics, ClientBox(), panel_);
        }
        // Title and buttons are drawn only when the area asked for reaches into the band.
        if (area.Y < kTitleBand) {
            DrawTitle(graphics, face);
            for (int i = 0; i < kButtonCount; ++i) {
                DrawButton(graphics, static_cast<CaptionButton>(i));
            }
        }
    }

  protected:
    // The frame covers the whole client from the origin.
    Place InitialPlace() const override { return {0, 0, client_.cx, client_.cy}; }
    bool SeeThrough() const override { return false; }

    void OnCreated() override {
        Gdiplus::Bitmap* face = host().pictures().Get(def().skin);
        // Without a skin picture the window keeps its rectangular shape.
        if (face == nullptr) return;
        UniqueRegion region = RegionFromAlpha(*face);
        // The region goes to the top-level window; SetWindowRgn returns 0 when it refuses, and the
        // region is then deleted here.
        if (region && SetWindowRgn(Root(), region.get(), TRUE) != 0) {
            region.release();  // the system owns a region it accepted
        }
    }

    LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
        switch (message) {
            case WM_MOUSEMOVE:
            case WM_MOUSELEAVE:
            case WM_LBUTTONUP:
            case WM_CAPTURECHANGED:
            case WM_LBUTTONDOWN: {
                // The SHORT casts keep coordinates negative when the mouse is captured and left of
                // or above the control.
                POINT point{static_cast<SHORT>(LOWORD(lparam)), static_cast<SHORT>(HIWORD(lparam))};
                // A press beside the buttons starts a drag and never reaches the tracker.
                if (message == WM_LBUTTONDOWN && HitButton(point) < 0) {
                    StartDrag(point);
                    return 0;
                }
                // The tracker gets HitButton as its hit test; its result says whether the buttons'
                // look changed and which index was clicked, negative for none.
                auto result = tracker_.Handle(hwnd(), message, lparam,
                                              [this](POINT p) { return HitButton(p); });
                if (result.look_changed) RedrawButtons();
                if (result.clicked >= 0) Act(static_cast<CaptionButton>(result.clicked));
                return 0;
            }
            default:
                return Control::OnMessage(message, wparam, lparam);
        }
    }

  private:
    // The frame is a child; moving, zooming, shaping and closing act on the top-level window.
    HWND Root() const { return GetAncestor(hwnd(), GA_ROOT); }

    // Only the part asked for: every control's background comes from here.
    static void DrawFacePart(Gdiplus::Graphics& graphics, Gdiplus::Bitmap& face,
                             const Gdiplus::Rect& area) {
        // The part is clipped to the picture; an area wholly outside it is not painted.
        Gdiplus::Rect part = area;
        Gdiplus::Rect all(0, 0, static_cast<INT>(face.GetWidth()),
                          static_cast<INT>(face.GetHeight()));
        if (!part.Intersect(all)) return;
        Gdiplus::SolidBrush under(TitleBandColour(&face));
        graphics.FillRectangle(&under, part);  // what half-transparent edge pixels blend with
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
        // Nearest neighbour with half-pixel offset copies the picture 1:1 without smoothing.
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        graphics.DrawImage(&face, part, part.X, part.Y, part.Width, part.Height,
                           Gdiplus::UnitPixel);
    }

    // Buttons stack right to left from the margin: in a 600-wide client close starts at 555,
    // maximise at 527, minimise at 499.
    Gdiplus::Rect ButtonBox(CaptionButton button) const {
        int right = client_.cx - kButtonsRightMargin;
        for (int i = kButtonCount - 1; i > button; --i) right -= kButtons[i].width;
        const ButtonGeometry& geometry = kButtons[button];
        return Gdiplus::Rect(right - geometry.width, 0, geometry.width, geometry.height);
    }

    // The first box containing the point wins; -1 means none.
    int HitButton(POINT point) const {
        for (int i = 0; i < kButtonCount; ++i) {
            if (ButtonBox(static_cast<CaptionButton>(i)).Contains(point.x, point.y)) return i;
        }
        return -1;
    }

    // The window is moved by the system's own caption drag.
    void StartDrag(POINT point) {
        // Drags start only in the title band and never while maximised.
        if (point.y >= kTitleBand || IsZoomed(Root())) return;
        POINT screen = point;
        ClientToScreen(hwnd(), &screen);
        // Any mouse capture is given up so the system's move loop, started by a caption press, can
        // track the mouse.
        ReleaseCapture();
        SendMessageA(Root(), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    }

    void Act(CaptionButton button) {
        HWND root = Root();
        switch (button) {
            case kMinimise:
                ShowWindow(root, SW_MINIMIZE);
                break;
            case kMaximise:
                // Toggles the zoom, then repaints so the maximise glyph and the restore glyph
                // swap.
                ShowWindow(root, IsZoomed(root) ? SW_RESTORE : SW_MAXIMIZE);
                RedrawButtons();
                break;
            case kClose:
                // WM_CLOSE goes to the toolkit's window procedure, where the event gate decides
                // whether the window is destroyed.
                SendMessageA(root, WM_CLOSE, 0, 0);
                break;
            default:
                break;
        }
    }

    void RedrawButtons() {
        Gdiplus::Rect first = ButtonBox(kMinimise);
        // The strip from minimise's left edge to the client's right, button-high: x 499 to 600 and
        // 20 high in a 600-wide client.
        RECT area{first.X, 0, client_.cx, first.Height};
        // RDW_UPDATENOW paints at once instead of waiting for WM_PAINT.
        RedrawWindow(hwnd(), &area, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }

    static Gdiplus::Color TitleBandColour(Gdiplus::Bitmap* face) {
        Gdiplus::Color colour = palette::TitleBand();
        // The band colour is the picture's pixel at (14, 20) when it is that large, else the
        // palette colour; alpha is forced to 255 so fills are opaque.
        if (face != nullptr && face->GetWidth() > kTitleLeft &&
            face->GetHeight() > kTitleBand / 2) {
            face->GetPixel(kTitleLeft, kTitleBand / 2, &colour);
        }
        return Gdiplus::Color(255, colour.GetR(), colour.GetG(), colour.GetB());
    }

    void DrawTitle(Gdiplus::Graphics& graphics, Gdiplus::Bitmap* face) {
        char caption[256] = {};
        // Captions longer than 255 bytes are cut short.
        GetWindowTextA(Root(), caption, sizeof(caption));
        std::wstring text = Widen(caption);
        if (text.empty()) return;
        Gdiplus::Color band = TitleBandColour(face);
        // Weighted brightness, 0 to 255: a band of 40, 44, 52 gives 43, under 128, so the ink is
        // white.
        int luminance = (band.GetR() * 299 + band.GetG() * 587 + band.GetB() * 114) / 1000;
        Gdiplus::Color ink =
            luminance < 128 ? Gdiplus::Color(255, 255, 255, 255) : Gdiplus::Color(255, 32, 36, 44);
        std::wstring face_name = host().faces().Default();
        Gdiplus::FontFamily family(face_name.c_str());
        // Synthetic bold widens every advance of a face without a bold cut; a second pass half a
        // pixel to the right thickens the strokes and keeps the spacing.
        Gdiplus::Font font(&family, kTitlePixels, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
        Gdiplus::StringFormat format;
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
        // The box ends at the minimise button, and NoWrap keeps the title on one line, so text
        // never runs under the buttons.
        Gdiplus::RectF box(static_cast<float>(kTitleLeft), 0.0f,
                           static_cast<float>(ButtonBox(kMinimise).X - kTitleLeft),
                           static_cast<float>(kTitleBand));
        Gdiplus::SolidBrush brush(ink);
        graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
        for (float shift : {0.0f, 0.5f}) {
            Gdiplus::RectF pass(box.X + shift, box.Y, box.Width, box.Height);
            graphics.DrawString(text.c_str(), static_cast<INT>(text.size()), &font, pass, &format,
                                &brush);
        }
    }

    void DrawButton(Gdiplus::Graphics& graphics, CaptionButton button) {
        bool maximised = IsZoomed(Root()) != FALSE;
        // Hot and pressed states come from tracker_, which OnMessage updates; a button looks
        // pressed only while it is also hot.
        bool hot = tracker_.hot() == button;
        bool pressed = hot && tracker_.pressed() == button;
        std::string name(def().caption_button_skin);
        // Names read caption_button_skin, then the part, then the state, such as
        // <skin>_CLOSE_HOVER; a maximised window's maximise button uses _RESTORE.
        name += button == kMaximise && maximised ? "_RESTORE" : kButtons[button].part;
        name += pressed ? "_PRESSED" : hot ? "_HOVER" : "_NORMAL";
        Gdiplus::Rect box = ButtonBox(button);
        Gdiplus::Bitmap* picture =
            def().caption_button_skin.empty() ? nullptr : host().pictures().Get(name);
        if (picture != nullptr) {
            DrawPicture(graphics, *picture, box);
        } else {
            DrawPlainButton(graphics, button, maximised, box, hot);
        }
    }

    SIZE client_;
    std::optional<Place> panel_;
    // Hover and press state shared by the message handling and the painting.
    ClickTracker tracker_;
};

}  // namespace

std::unique_ptr<Control> MakeWindowEx(ControlHost& host, const ControlDef& def,
                                      const WindowDef& window) {
    return std::make_unique<WindowEx>(host, def, window);
}

}  // namespace tk::win32
