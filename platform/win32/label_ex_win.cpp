// LabelEx: see-through text with the library's font record, alignment and word wrap.
#include <algorithm>

#include "platform/font_record.h"
#include "platform/win32/control_win.h"

namespace tk::win32 {
namespace {

constexpr int kTextEffect = 6;  // rendering mode: halo of the effect colour, then the text

Gdiplus::StringAlignment Alignment(int value) {
    return static_cast<Gdiplus::StringAlignment>(std::clamp(value, 0, 2));
}

// The record's colours are stored as GDI colours: red in the low byte.
Gdiplus::Color RecordColour(int alpha, std::uint32_t colour) {
    return Gdiplus::Color(static_cast<BYTE>(std::clamp(alpha, 0, 255)),
                          static_cast<BYTE>(colour & 0xFF), static_cast<BYTE>((colour >> 8) & 0xFF),
                          static_cast<BYTE>((colour >> 16) & 0xFF));
}

class LabelEx final : public Control {
  public:
    LabelEx(ControlHost& host, const ControlDef& def)
        : Control(host, def), caption_(def.text), font_record_(def.font) {}

    std::optional<std::string> ReadText(Prop prop) override {
        if (prop == Prop::Caption) return caption_;
        if (prop == Prop::Font) return font_record_;
        return Control::ReadText(prop);
    }

    bool WriteText(Prop prop, std::string_view value) override {
        if (prop == Prop::Caption) {
            caption_ = value;
            SetWindowTextA(hwnd(), caption_.c_str());
        } else if (prop == Prop::Font) {
            font_record_ = value;
        } else {
            return Control::WriteText(prop, value);
        }
        RedrawNow(hwnd());
        return true;
    }

    void PaintFace(Gdiplus::Graphics& graphics, const Gdiplus::Rect&) override {
        std::wstring text = Widen(caption_);
        if (text.empty()) return;
        FontSpec spec = ParseFontRecord(font_record_);
        std::wstring face = host().faces().Choose(spec.face);
        Gdiplus::FontFamily family(face.c_str());
        float size = spec.size > 0 ? static_cast<float>(spec.size) : 12.0f;
        INT style = spec.style & 0x0F;

        Gdiplus::StringFormat format;
        format.SetAlignment(Alignment(def().alignment / 3));
        format.SetLineAlignment(Alignment(def().alignment % 3));
        format.SetTrimming(Gdiplus::StringTrimmingNone);
        if (!def().word_wrap) format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);

        Gdiplus::Rect client = ClientBox();
        Gdiplus::RectF box(0.0f, 0.0f, static_cast<float>(client.Width),
                           static_cast<float>(client.Height));
        Gdiplus::Font font(&family, size, style, Gdiplus::UnitPixel);
        Gdiplus::SolidBrush ink(RecordColour(spec.opacity, 0));
        int hint = spec.rendering >= 0 && spec.rendering < kTextEffect
                       ? spec.rendering
                       : static_cast<int>(Gdiplus::TextRenderingHintAntiAlias);
        if (spec.rendering == kTextEffect) DrawHalo(graphics, text, font, box, format, spec);
        graphics.SetTextRenderingHint(static_cast<Gdiplus::TextRenderingHint>(hint));
        graphics.DrawString(text.c_str(), static_cast<INT>(text.size()), &font, box, &format, &ink);
    }

  private:
    // The library's text effect: a halo of the effect colour about half the effect parameter
    // wide around the glyphs. The text is stamped at every offset within that radius on a layer
    // of its own, which then goes down at the effect's opacity (stamps overlap, so their own
    // alpha would add up).
    static void DrawHalo(Gdiplus::Graphics& graphics, const std::wstring& text,
                         const Gdiplus::Font& font, const Gdiplus::RectF& box,
                         const Gdiplus::StringFormat& format, const FontSpec& spec) {
        int radius = spec.effect_parameter / 2;
        if (radius <= 0 || spec.effect_opacity <= 0) return;
        INT width = static_cast<INT>(box.Width);
        INT height = static_cast<INT>(box.Height);
        Gdiplus::Bitmap layer(width, height, PixelFormat32bppPARGB);
        {
            Gdiplus::Graphics stamps(&layer);
            stamps.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
            Gdiplus::SolidBrush halo(RecordColour(255, spec.effect_colour));
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    if (dx * dx + dy * dy > radius * radius) continue;
                    Gdiplus::RectF shifted(box.X + dx, box.Y + dy, box.Width, box.Height);
                    stamps.DrawString(text.c_str(), static_cast<INT>(text.size()), &font, shifted,
                                      &format, &halo);
                }
            }
        }
        Gdiplus::ColorMatrix opacity = {
            {{1, 0, 0, 0, 0},
             {0, 1, 0, 0, 0},
             {0, 0, 1, 0, 0},
             {0, 0, 0, std::clamp(spec.effect_opacity, 0, 255) / 255.0f, 0},
             {0, 0, 0, 0, 1}}};
        Gdiplus::ImageAttributes attributes;
        attributes.SetColorMatrix(&opacity);
        graphics.DrawImage(&layer, Gdiplus::Rect(0, 0, width, height), 0, 0, width, height,
                           Gdiplus::UnitPixel, &attributes);
    }

    std::string caption_;
    std::string font_record_;
};

}  // namespace

std::unique_ptr<Control> MakeLabelEx(ControlHost& host, const ControlDef& def) {
    return std::make_unique<LabelEx>(host, def);
}

}  // namespace tk::win32
