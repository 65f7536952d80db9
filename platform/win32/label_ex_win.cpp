// LabelEx: see-through text with the library's font record, alignment and word wrap.
#include <algorithm>
#include <cstdint>
#include <vector>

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
        : Control(host, def), font_record_(def.font) {}

    std::optional<std::string> ReadText(Prop prop) override {
        if (prop == Prop::Font) return font_record_;
        return Control::ReadText(prop);
    }

    bool WriteText(Prop prop, std::string_view value) override {
        if (prop != Prop::Font) return Control::WriteText(prop, value);
        font_record_ = value;
        RedrawNow(hwnd());
        return true;
    }

    void PaintFace(Gdiplus::Graphics& graphics, const Gdiplus::Rect&) override {
        std::wstring text = Widen(caption());
        if (text.empty()) return;
        FontSpec wanted = ParseFontRecord(font_record_);
        std::wstring face = host().faces().Choose(wanted.face);
        Gdiplus::FontFamily family(face.c_str());
        float size = wanted.size > 0 ? static_cast<float>(wanted.size) : 12.0f;
        INT style = wanted.style & 0x0F;

        Gdiplus::StringFormat format;
        format.SetAlignment(Alignment(def().alignment / 3));
        format.SetLineAlignment(Alignment(def().alignment % 3));
        format.SetTrimming(Gdiplus::StringTrimmingNone);
        if (!def().word_wrap) format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);

        Gdiplus::Rect client = ClientBox();
        Gdiplus::RectF box(0.0f, 0.0f, static_cast<float>(client.Width),
                           static_cast<float>(client.Height));
        Gdiplus::Font font(&family, size, style, Gdiplus::UnitPixel);
        Gdiplus::SolidBrush ink(RecordColour(wanted.opacity, 0));
        int hint = wanted.rendering >= 0 && wanted.rendering < kTextEffect
                       ? wanted.rendering
                       : static_cast<int>(Gdiplus::TextRenderingHintAntiAlias);
        if (wanted.rendering == kTextEffect) DrawHalo(graphics, text, font, box, format, wanted);
        graphics.SetTextRenderingHint(static_cast<Gdiplus::TextRenderingHint>(hint));
        graphics.DrawString(text.c_str(), static_cast<INT>(text.size()), &font, box, &format, &ink);
    }

  protected:
    bool HasCaption() const override { return true; }

  private:
    // The library's text effect: a halo of the effect colour about half the effect parameter
    // wide around the glyphs, laid down at the effect's opacity. The glyphs are drawn once and
    // their coverage widened by the radius: drawing the text again at every offset costs a text
    // layout each time, and a label redraws on every caption write of the installation run.
    static void DrawHalo(Gdiplus::Graphics& graphics, const std::wstring& text,
                         const Gdiplus::Font& font, const Gdiplus::RectF& box,
                         const Gdiplus::StringFormat& format, const FontSpec& wanted) {
        const int radius = wanted.effect_parameter / 2;
        if (radius <= 0 || wanted.effect_opacity <= 0) return;
        const INT width = static_cast<INT>(box.Width);
        const INT height = static_cast<INT>(box.Height);
        if (width <= 0 || height <= 0) return;
        Gdiplus::Bitmap layer(width, height, PixelFormat32bppPARGB);
        {
            Gdiplus::Graphics glyphs(&layer);
            glyphs.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
            Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
            glyphs.DrawString(text.c_str(), static_cast<INT>(text.size()), &font, box, &format,
                              &white);
        }
        Gdiplus::Rect whole(0, 0, width, height);
        Gdiplus::BitmapData pixels{};
        if (layer.LockBits(&whole, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite,
                           PixelFormat32bppPARGB, &pixels) != Gdiplus::Ok) {
            return;
        }
        auto row = [&](INT y) {
            return reinterpret_cast<std::uint32_t*>(static_cast<BYTE*>(pixels.Scan0) +
                                                    y * pixels.Stride);
        };
        std::vector<BYTE> coverage(static_cast<std::size_t>(width) * height);
        for (INT y = 0; y < height; ++y) {
            for (INT x = 0; x < width; ++x) coverage[y * width + x] = row(y)[x] >> 24;
        }
        const Gdiplus::Color colour = RecordColour(255, wanted.effect_colour);
        const int opacity = std::clamp(wanted.effect_opacity, 0, 255);
        for (INT y = 0; y < height; ++y) {
            for (INT x = 0; x < width; ++x) {
                int widest = 0;
                for (int dy = -radius; dy <= radius && widest < 255; ++dy) {
                    const INT sy = y + dy;
                    if (sy < 0 || sy >= height) continue;
                    for (int dx = -radius; dx <= radius; ++dx) {
                        const INT sx = x + dx;
                        if (sx < 0 || sx >= width || dx * dx + dy * dy > radius * radius) continue;
                        widest = std::max<int>(widest, coverage[sy * width + sx]);
                    }
                }
                const std::uint32_t alpha = static_cast<std::uint32_t>(widest * opacity / 255);
                // Premultiplied: each colour channel scaled by the pixel's alpha.
                row(y)[x] = alpha << 24 | (colour.GetR() * alpha / 255) << 16 |
                            (colour.GetG() * alpha / 255) << 8 | (colour.GetB() * alpha / 255);
            }
        }
        layer.UnlockBits(&pixels);
        graphics.DrawImage(&layer, 0, 0, width, height);
    }

    std::string font_record_;
};

}  // namespace

std::unique_ptr<Control> MakeLabelEx(ControlHost& host, const ControlDef& def) {
    return std::make_unique<LabelEx>(host, def);
}

}  // namespace tk::win32
