// ButtonEx: a push button drawn from its skin's normal, hover and pressed pictures, or in the
// library's default look when it has no skin; its click reaches the program's binding.
#include "platform/win32/control_win.h"

namespace tk::win32 {
namespace {

// Pixels, not points: DrawCaption builds its font with UnitPixel.
constexpr float kCaptionPixels = 12.0f;

// DrawDefaultFace picks its colour row by this enum's value, so the order here must match the
// order of its table.
enum class Look { Normal, Hover, Pressed, Disabled };

// The disabled look has no picture of its own. It takes the normal one, which PaintFace draws
// faded: skin "BTN" when disabled loads "BTN_NORMAL".
const char* SkinSuffix(Look look) {
    switch (look) {
        case Look::Hover:
            return "_HOVER";
        case Look::Pressed:
            return "_PRESSED";
        default:
            return "_NORMAL";
    }
}

// The library's own button: a flat rounded face with a one-pixel border.
void DrawDefaultFace(Gdiplus::Graphics& graphics, const Gdiplus::Rect& client, Look look) {
    struct Colours {
        Gdiplus::Color top, bottom, border;
    };
    static const Colours kLooks[] = {
        {{255, 255, 255, 255}, {255, 240, 242, 246}, palette::Border()},     // normal
        {{255, 255, 255, 255}, {255, 246, 243, 253}, {255, 142, 124, 195}},  // hover
        {{255, 226, 229, 236}, {255, 236, 238, 243}, {255, 120, 104, 170}},  // pressed
        {{255, 246, 246, 247}, {255, 246, 246, 247}, {255, 214, 216, 220}},  // disabled
    };
    const Colours& colours = kLooks[static_cast<int>(look)];
    Gdiplus::RectF box = OutlineBox(graphics, client);
    Gdiplus::GraphicsPath path;
    AddRoundedRect(path, box, 3.0f);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::LinearGradientBrush fill(box, colours.top, colours.bottom,
                                      Gdiplus::LinearGradientModeVertical);
    graphics.FillPath(&fill, &path);
    Gdiplus::Pen border(colours.border, 1.0f);
    graphics.DrawPath(&border, &path);
}

class ButtonEx final : public PushControl {
  public:
    using PushControl::PushControl;

    void PaintFace(Gdiplus::Graphics& graphics, const Gdiplus::Rect&) override {
        Gdiplus::Rect client = ClientBox();
        Look look = CurrentLook();
        Gdiplus::Bitmap* skin = nullptr;
        // When the cache has no picture under that name (null), the default face is drawn, just as
        // for a button with no skin.
        if (!def().skin.empty()) {
            std::string name(def().skin);
            name += SkinSuffix(look);
            skin = host().pictures().Get(name);
        }
        if (skin != nullptr) {
            DrawPicture(graphics, *skin, client, look == Look::Disabled);
        } else {
            DrawDefaultFace(graphics, client, look);
        }
        // The caption drops one pixel while pressed, so the face looks pushed in.
        float shift = look == Look::Pressed ? 1.0f : 0.0f;
        Gdiplus::RectF box(0.0f, shift, static_cast<float>(client.Width),
                           static_cast<float>(client.Height));
        Gdiplus::Color ink = look == Look::Disabled ? palette::DisabledInk() : palette::Ink();
        DrawCaption(graphics, host().faces().Default(), kCaptionPixels, Widen(caption()), box,
                    Gdiplus::StringAlignmentCenter, ink);
    }

  protected:
    bool HasCaption() const override { return true; }
    // The binding is found by the control's name from its definition.
    void ReportClick() override { host().RaiseClick(def().name); }

  private:
    // Pressed also needs hot: if the mouse is dragged off while held, the tracker unlights it, so
    // the face shows Normal until the mouse comes back.
    Look CurrentLook() const {
        if (!enabled()) return Look::Disabled;
        if (pressed() && hot()) return Look::Pressed;
        if (hot()) return Look::Hover;
        return Look::Normal;
    }
};

}  // namespace

std::unique_ptr<Control> MakeButtonEx(ControlHost& host, const ControlDef& def) {
    return std::make_unique<ButtonEx>(host, def);
}

}  // namespace tk::win32
