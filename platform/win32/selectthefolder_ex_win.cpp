// SelectthefolderEx: the page container. Each page is a see-through child window covering the
// container; the page model decides which page is current, and only that page's window, with
// the controls attached to it, is shown.
#include <vector>

#include "platform/page_container.h"
#include "platform/win32/control_win.h"

namespace tk::win32 {
namespace {

constexpr char kPageClass[] = "TesmiraPage";

LRESULT CALLBACK PageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            PaintBuffered(
                page, [page](Gdiplus::Graphics& graphics) { PaintBackgroundOf(page, graphics); });
            return 0;
        case kMsgPaintBackground:
            AnswerBackgroundRequest(page, *reinterpret_cast<const BackgroundRequest*>(lparam), true,
                                    nullptr);
            return 0;
        default:
            return DefWindowProcA(page, message, wparam, lparam);
    }
}

class SelectthefolderEx final : public Control, public PageCommands {
  public:
    using Control::Control;

    PageCommands* AsPageContainer() override { return this; }

    std::optional<int> ReadInt(Prop prop) override {
        if (prop == Prop::CurrentPage) return pages_.current();
        return Control::ReadInt(prop);
    }

    bool WriteInt(Prop prop, int value) override {
        if (prop != Prop::CurrentPage) return Control::WriteInt(prop, value);
        int old = pages_.current();
        if (!pages_.SetCurrent(value)) return true;  // an ignored number is no misuse
        if (old >= 1) ShowWindow(windows_[old - 1], SW_HIDE);
        ShowWindow(windows_[value - 1], SW_SHOWNA);
        RedrawNow(hwnd());
        return true;
    }

    int AddPage(std::string_view title, int /*value*/) override {
        RegisterToolkitClass(host().instance(), kPageClass, PageProc);
        RECT client{};
        GetClientRect(hwnd(), &client);
        std::string text(title);
        HWND page = CreateWindowExA(
            0, kPageClass, text.c_str(), WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
            client.right, client.bottom, hwnd(), nullptr, host().instance(), nullptr);
        if (page == nullptr) return pages_.page_count();
        windows_.push_back(page);
        int count = pages_.AddPage();
        if (pages_.current() == count) ShowWindow(page, SW_SHOWNA);  // the first page
        return count;
    }

    void AttachControl(int page, HWND control, const Place& place) override {
        if (control == nullptr) return;
        if (!pages_.Attach(page, reinterpret_cast<PageContainer::ControlId>(control))) return;
        SetParent(control, windows_[page - 1]);
        SetWindowPos(control, nullptr, place.left, place.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The container itself has no face: the page panel of the frame shows through.
    void PaintFace(Gdiplus::Graphics&, const Gdiplus::Rect&) override {}

  private:
    PageContainer pages_;
    std::vector<HWND> windows_;  // page N's window at N - 1; children, destroyed with the container
};

}  // namespace

std::unique_ptr<Control> MakeSelectthefolderEx(ControlHost& host, const ControlDef& def) {
    return std::make_unique<SelectthefolderEx>(host, def);
}

}  // namespace tk::win32
