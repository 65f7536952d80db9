// The yardstick for setup's start-up: a plain Win32 window of the wizard's size and place with
// standard controls (labels, buttons, a check box, a progress bar), started the same way. The
// bench holds setup's time to a complete first paint against this one's. Closes with the window.

#include <windows.h>

// After windows.h, whose types it uses.
#include <commctrl.h>

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 460;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcA(window, message, w, l);
}

void AddControl(HWND parent, const char* type, const char* text, DWORD style, int x, int y,
                int width, int height) {
    ::CreateWindowExA(0, type, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                      nullptr, nullptr, nullptr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = WindowProc;
    window_class.hInstance = instance;
    window_class.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = "PlainWindow";
    ::RegisterClassA(&window_class);
    const int x = (::GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
    const int y = (::GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    HWND window = ::CreateWindowExA(0, "PlainWindow", "Plain window", WS_POPUP | WS_BORDER, x, y,
                                    kWidth, kHeight, nullptr, nullptr, instance, nullptr);
    AddControl(window, "STATIC", "Welcome", 0, 22, 20, 120, 24);
    AddControl(window, "STATIC", "Options", 0, 152, 20, 120, 24);
    AddControl(window, "STATIC", "Install", 0, 282, 20, 120, 24);
    AddControl(window, "STATIC", "Finish", 0, 412, 20, 120, 24);
    AddControl(window, "STATIC", "Plain text on the page, as the wizard's first page has.", 0, 40,
               140, 500, 60);
    AddControl(window, "BUTTON", "Run it now", BS_AUTOCHECKBOX, 40, 220, 200, 24);
    AddControl(window, PROGRESS_CLASSA, "", 0, 40, 270, 520, 20);
    AddControl(window, "BUTTON", "Next", BS_PUSHBUTTON, 390, 410, 90, 28);
    AddControl(window, "BUTTON", "Cancel", BS_PUSHBUTTON, 494, 410, 90, 28);
    ::ShowWindow(window, SW_SHOW);
    ::UpdateWindow(window);
    MSG message;
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    return 0;
}
