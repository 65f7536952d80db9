#include "platform/win32/control_win.h"

namespace tk::win32 {
namespace {

// The standard tab control of the definition. It only holds the page controls until they are
// attached to their pages: created hidden and disabled, it is never seen and takes no click.
class TabHolder final : public Control {
  public:
    using Control::Control;
    void PaintFace(Gdiplus::Graphics&, const Gdiplus::Rect&) override {}

  protected:
    void OnCreated() override { EnableWindow(hwnd(), FALSE); }
};

}  // namespace

std::unique_ptr<Control> MakeTabHolder(ControlHost& host, const ControlDef& def) {
    return std::make_unique<TabHolder>(host, def);
}

}  // namespace tk::win32
