// ChoiceboxEx: the library's check box, drawn in code; a click toggles the tick and reaches no
// binding.
#include "platform/win32/control_win.h"

namespace tk::win32 {
namespace {

constexpr float kCaptionPixels = 12.0f;
constexpr float kBoxSize = 14.0f;
constexpr float kCaptionGap = 8.0f;

class ChoiceboxEx final : public PushControl {
  public:
    // The tick starts from the definition; after that checked_ alone holds it.
    ChoiceboxEx(ControlHost& host, const ControlDef& def)
        : PushControl(host, def), checked_(def.checked) {}

    std::optional<int> ReadInt(Prop prop) override {
        // Other properties fall through to Control, which answers Disabled.
        if (prop == Prop::Checked) return checked_ ? 1 : 0;
        return Control::ReadInt(prop);
    }

    bool WriteInt(Prop prop, int value) override {
        if (prop != Prop::Checked) return Control::WriteInt(prop, value);
        // Any non-zero value ticks the box: writing 2 reads back as 1.
        checked_ = value != 0;
        RedrawNow(hwnd());
        return true;
    }

    void PaintFace(Gdiplus::Graphics& graphics, const Gdiplus::Rect&) override {
        Gdiplus::Rect client = ClientBox();
        // Centred vertically: a client height of 20 gives top 3, and the box is drawn at y 3.5
        // with side 13. The half-pixel offsets put its one-pixel border on pixel centres.
        float top = (static_cast<float>(client.Height) - kBoxSize) / 2.0f;
        Gdiplus::RectF box(1.5f, top + 0.5f, kBoxSize - 1.0f, kBoxSize - 1.0f);
        DrawBox(graphics, box);
        if (checked_) DrawTick(graphics, box);
        // The caption starts past the margin, the box and the gap: 1 + 14 + 8 = 23 pixels.
        float left = 1.0f + kBoxSize + kCaptionGap;
        Gdiplus::RectF text(left, 0.0f, static_cast<float>(client.Width) - left,
                            static_cast<float>(client.Height));
        Gdiplus::Color ink = enabled() ? palette::Ink() : palette::DisabledInk();
        DrawCaption(graphics, host().faces().Default(), kCaptionPixels, Widen(caption()), text,
                    Gdiplus::StringAlignmentNear, ink);
    }

  protected:
    bool HasCaption() const override { return true; }
    // Toggled before the redraw, so the new tick shows at once. ReportClick stays empty, so the
    // click reaches no binding.
    void ApplyClick() override { checked_ = !checked_; }

  private:
    void DrawBox(Gdiplus::Graphics& graphics, const Gdiplus::RectF& box) const {
        bool lit = hot() && enabled();
        Gdiplus::GraphicsPath path;
        AddRoundedRect(path, box, 3.0f);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        Gdiplus::SolidBrush fill(Gdiplus::Color(255, 255, 255, 255));
        graphics.FillPath(&fill, &path);
        // The edge takes the accent colour when the box is ticked, or when the mouse is over it
        // and it is enabled.
        Gdiplus::Color edge =
            checked_ || lit ? palette::Accent() : Gdiplus::Color(255, 160, 166, 178);
        Gdiplus::Pen border(edge, 1.0f);
        graphics.DrawPath(&border, &path);
    }

    static void DrawTick(Gdiplus::Graphics& graphics, const Gdiplus::RectF& box) {
        // The tick's corners are fractions of the box, so the tick follows kBoxSize.
        Gdiplus::PointF points[] = {
            {box.X + box.Width * 0.22f, box.Y + box.Height * 0.52f},
            {box.X + box.Width * 0.42f, box.Y + box.Height * 0.72f},
            {box.X + box.Width * 0.78f, box.Y + box.Height * 0.30f},
        };
        Gdiplus::Pen tick(palette::Accent(), 2.0f);
        tick.SetLineJoin(Gdiplus::LineJoinRound);
        tick.SetStartCap(Gdiplus::LineCapRound);
        tick.SetEndCap(Gdiplus::LineCapRound);
        graphics.DrawLines(&tick, points, 3);
    }

    bool checked_;
};

}  // namespace

std::unique_ptr<Control> MakeChoiceboxEx(ControlHost& host, const ControlDef& def) {
    return std::make_unique<ChoiceboxEx>(host, def);
}

}  // namespace tk::win32
