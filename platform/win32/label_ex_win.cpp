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
        if (wanted.rendering == kTextEffect &&
            DrawWithHalo(graphics, text, font, box, format, wanted)) {
            return;
        }
        graphics.SetTextRenderingHint(static_cast<Gdiplus::TextRenderingHint>(hint));
        graphics.DrawString(text.c_str(), static_cast<INT>(text.size()), &font, box, &format, &ink);
    }

  protected:
    bool HasCaption() const override { return true; }

  private:
    // The library's text effect: a halo of the effect colour about half the effect parameter
    // wide around the glyphs, laid down at the effect's opacity, and the text over it. The glyphs
    // are laid out once, as coverage: the halo is that coverage widened by the radius, and the
    // text is the same coverage in the ink. A label redraws on every caption write of the
    // installation run, and a text layout is the dearest part of a redraw. False when the halo
    // is empty, and the text is then drawn plainly.
    static bool DrawWithHalo(Gdiplus::Graphics& graphics, const std::wstring& text,
                             const Gdiplus::Font& font, const Gdiplus::RectF& box,
                             const Gdiplus::StringFormat& format, const FontSpec& wanted) {
        const int radius = wanted.effect_parameter / 2;
        if (radius <= 0 || wanted.effect_opacity <= 0) return false;
        const INT width = static_cast<INT>(box.Width);
        const INT height = static_cast<INT>(box.Height);
        if (width <= 0 || height <= 0) return false;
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
            return false;
        }
        auto row = [&](INT y) {
            return reinterpret_cast<std::uint32_t*>(static_cast<BYTE*>(pixels.Scan0) +
                                                    y * pixels.Stride);
        };
        const std::size_t area = static_cast<std::size_t>(width) * height;
        std::vector<BYTE> coverage(area);
        for (INT y = 0; y < height; ++y) {
            for (INT x = 0; x < width; ++x) coverage[y * width + x] = row(y)[x] >> 24;
        }
        const std::vector<BYTE> halo = Widened(coverage, width, height, radius);
        const Gdiplus::Color colour = RecordColour(255, wanted.effect_colour);
        const std::uint32_t halo_opacity = std::clamp(wanted.effect_opacity, 0, 255);
        const std::uint32_t ink_opacity = std::clamp(wanted.opacity, 0, 255);
        for (INT y = 0; y < height; ++y) {
            for (INT x = 0; x < width; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * width + x;
                const std::uint32_t a = halo[at] * halo_opacity / 255;
                // The black ink over the halo, premultiplied: what shows of the halo is what
                // the ink leaves uncovered.
                const std::uint32_t ink = coverage[at] * ink_opacity / 255;
                const std::uint32_t keep = 255 - ink;
                const std::uint32_t alpha = ink + a * keep / 255;
                row(y)[x] = alpha << 24 | (colour.GetR() * a / 255 * keep / 255) << 16 |
                            (colour.GetG() * a / 255 * keep / 255) << 8 |
                            (colour.GetB() * a / 255 * keep / 255);
            }
        }
        layer.UnlockBits(&pixels);
        graphics.DrawImage(&layer, 0, 0, width, height);
        return true;
    }

    // The coverage widened by a disc of the radius: each pixel takes the largest coverage within
    // the radius. Row maxima for every half-width the disc has are made once, so that each
    // pixel looks at one value per row of the disc.
    static std::vector<BYTE> Widened(const std::vector<BYTE>& coverage, INT width, INT height,
                                     int radius) {
        const std::size_t area = static_cast<std::size_t>(width) * height;
        // across[k]: the largest coverage within k pixels to either side.
        std::vector<std::vector<BYTE>> across(static_cast<std::size_t>(radius) + 1);
        across[0] = coverage;
        for (int k = 1; k <= radius; ++k) {
            const std::vector<BYTE>& narrower = across[k - 1];
            std::vector<BYTE>& wider = across[k];
            wider.resize(area);
            for (INT y = 0; y < height; ++y) {
                const BYTE* in = narrower.data() + static_cast<std::size_t>(y) * width;
                BYTE* out = wider.data() + static_cast<std::size_t>(y) * width;
                for (INT x = 0; x < width; ++x) {
                    BYTE widest = in[x];
                    if (x > 0) widest = std::max(widest, in[x - 1]);
                    if (x + 1 < width) widest = std::max(widest, in[x + 1]);
                    out[x] = widest;
                }
            }
        }
        std::vector<int> half_width(static_cast<std::size_t>(radius) * 2 + 1);
        for (int dy = -radius; dy <= radius; ++dy) {
            int k = 0;
            while ((k + 1) * (k + 1) + dy * dy <= radius * radius) ++k;
            half_width[dy + radius] = k;
        }
        std::vector<BYTE> widened(area);
        for (INT y = 0; y < height; ++y) {
            for (int dy = -radius; dy <= radius; ++dy) {
                const INT sy = y + dy;
                if (sy < 0 || sy >= height) continue;
                const BYTE* in =
                    across[half_width[dy + radius]].data() + static_cast<std::size_t>(sy) * width;
                BYTE* out = widened.data() + static_cast<std::size_t>(y) * width;
                for (INT x = 0; x < width; ++x) out[x] = std::max(out[x], in[x]);
            }
        }
        return widened;
    }

    std::string font_record_;
};

}  // namespace

std::unique_ptr<Control> MakeLabelEx(ControlHost& host, const ControlDef& def) {
    return std::make_unique<LabelEx>(host, def);
}

}  // namespace tk::win32
