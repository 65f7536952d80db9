// PictureEx: its picture scaled uniformly to cover the box, centred and cropped, inside the
// library's thin default frame.
#include <algorithm>
#include <memory>
#include <string>

#include "platform/win32/control_win.h"

namespace tk::win32 {
namespace {

class PictureEx final : public Control {
  public:
    using Control::Control;

    void PaintFace(Gdiplus::Graphics& graphics, const Gdiplus::Rect&) override {
        Gdiplus::Rect client = ClientBox();
        // The picture and the box never change: scale once, then every paint (a page shown, a
        // control beside it redrawn) copies pixels. Only the scaled picture is kept: the
        // full-size one is decoded for that and let go (0.9 MB of private memory a picture).
        if (!loaded_) {
            loaded_ = true;
            std::string name(def().picture);
            if (!name.empty()) {
                UsePngResource(host().instance(), name.c_str(), [&](Gdiplus::Bitmap& picture) {
                    scaled_ = ScaledToCover(picture, client);
                });
            }
        }
        if (scaled_) {
            graphics.DrawImage(scaled_.get(), client.X, client.Y, client.Width, client.Height);
        } else {
            Gdiplus::SolidBrush blank(Gdiplus::Color(255, 244, 245, 248));
            graphics.FillRectangle(&blank, client);
        }
        Gdiplus::Pen frame(Gdiplus::Color(255, 214, 218, 226), 1.0f);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone);
        graphics.DrawRectangle(&frame, 0, 0, client.Width - 1, client.Height - 1);
    }

  private:
    static std::unique_ptr<Gdiplus::Bitmap> ScaledToCover(Gdiplus::Bitmap& picture,
                                                          const Gdiplus::Rect& box) {
        auto scaled =
            std::make_unique<Gdiplus::Bitmap>(box.Width, box.Height, PixelFormat32bppPARGB);
        Gdiplus::Graphics graphics(scaled.get());
        DrawCovering(graphics, picture, Gdiplus::Rect(0, 0, box.Width, box.Height));
        return scaled;
    }

    static void DrawCovering(Gdiplus::Graphics& graphics, Gdiplus::Bitmap& picture,
                             const Gdiplus::Rect& box) {
        double width = picture.GetWidth();
        double height = picture.GetHeight();
        if (width <= 0 || height <= 0) return;
        double scale = std::max(box.Width / width, box.Height / height);
        // The part of the picture that the box shows, centred.
        double shown_width = box.Width / scale;
        double shown_height = box.Height / scale;
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        Gdiplus::ImageAttributes attributes;
        attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);  // no dark seam at the edges
        Gdiplus::RectF target(static_cast<float>(box.X), static_cast<float>(box.Y),
                              static_cast<float>(box.Width), static_cast<float>(box.Height));
        // A picture with transparent parts shows the page beneath them.
        graphics.DrawImage(&picture, target, static_cast<float>((width - shown_width) / 2),
                           static_cast<float>((height - shown_height) / 2),
                           static_cast<float>(shown_width), static_cast<float>(shown_height),
                           Gdiplus::UnitPixel, &attributes);
    }

    bool loaded_ = false;
    std::unique_ptr<Gdiplus::Bitmap> scaled_;
};

}  // namespace

std::unique_ptr<Control> MakePictureEx(ControlHost& host, const ControlDef& def) {
    return std::make_unique<PictureEx>(host, def);
}

}  // namespace tk::win32
