// ProgressbarEx: the skin's track, then its fill cut off at the position's share of the width.
#include <algorithm>

#include "platform/win32/control_win.h"

namespace tk::win32 {
namespace {

// A progress bar whose position always stays inside its range: writes clamp and redraw at once,
// and each paint turns the position into a filled width. With both skin pictures it lays down the
// track, then the fill clipped to that width. Without either picture it draws a plain rounded bar
// with the accent fill.
class ProgressbarEx final : public Control {
  public:
    // An empty or reversed range (maximum not above minimum, say 5..5) falls back to 0..100. This
    // keeps maximum_ greater than minimum_, so the division in PaintFace never divides by zero.
    ProgressbarEx(ControlHost& host, const ControlDef& def)
        : Control(host, def),
          minimum_(def.maximum > def.minimum ? def.minimum : 0),
          maximum_(def.maximum > def.minimum ? def.maximum : 100),
          position_(std::clamp(def.position, minimum_, maximum_)) {}

    std::optional<int> ReadInt(Prop prop) override {
        if (prop == Prop::Position) return position_;
        return Control::ReadInt(prop);
    }

    bool WriteInt(Prop prop, int value) override {
        if (prop != Prop::Position) return Control::WriteInt(prop, value);
        position_ = std::clamp(value, minimum_, maximum_);
        RedrawNow(hwnd());
        return true;
    }

    void PaintFace(Gdiplus::Graphics& graphics, const Gdiplus::Rect&) override {
        Gdiplus::Rect client = ClientBox();
        // Widened to long long before multiplying so that large ranges cannot overflow int. For
        // example, range 0..200, position 50 and width 300 give 50*300/200 = 75 pixels.
        int filled = static_cast<int>(static_cast<long long>(position_ - minimum_) * client.Width /
                                      (maximum_ - minimum_));
        std::string stem(def().skin);
        Gdiplus::Bitmap* track = host().pictures().Get(stem.empty() ? "" : stem + "_TRACK");
        Gdiplus::Bitmap* fill = host().pictures().Get(stem.empty() ? "" : stem + "_FILL");
        // Both skin pictures must be found; if either is null, the plain look is drawn instead.
        if (track == nullptr || fill == nullptr) {
            DrawPlain(graphics, client, filled);
            return;
        }
        DrawPicture(graphics, *track, client);
        if (filled <= 0) return;
        // Saving the state lets the clip be undone afterwards, so later drawing on this graphics
        // is not cut to the filled part.
        Gdiplus::GraphicsState state = graphics.Save();
        graphics.SetClip(Gdiplus::Rect(0, 0, filled, client.Height));
        DrawPicture(graphics, *fill, client);
        graphics.Restore(state);
    }

  private:
    // Without a skin: a rounded track and an accent fill.
    static void DrawPlain(Gdiplus::Graphics& graphics, const Gdiplus::Rect& client, int filled) {
        constexpr float kBar = 12.0f;
        // The 12-pixel bar is centred vertically. A radius of half its height rounds each end
        // fully, and clipping the same path keeps the fill's left end round.
        float top = (static_cast<float>(client.Height) - kBar) / 2.0f;
        Gdiplus::RectF bar(0.5f, top, static_cast<float>(client.Width) - 1.0f, kBar);
        Gdiplus::GraphicsPath path;
        AddRoundedRect(path, bar, kBar / 2.0f);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        Gdiplus::SolidBrush track(Gdiplus::Color(255, 228, 230, 236));
        graphics.FillPath(&track, &path);
        Gdiplus::GraphicsState state = graphics.Save();
        graphics.SetClip(Gdiplus::Rect(0, 0, filled, client.Height));
        Gdiplus::SolidBrush fill(palette::Accent());
        graphics.FillPath(&fill, &path);
        graphics.Restore(state);
    }

    int minimum_;
    int maximum_;
    int position_;
};

}  // namespace

std::unique_ptr<Control> MakeProgressbarEx(ControlHost& host, const ControlDef& def) {
    return std::make_unique<ProgressbarEx>(host, def);
}

}  // namespace tk::win32
