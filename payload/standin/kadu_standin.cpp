// Stand-in for the installed application: a plain window that shows where it was started, so
// that the tests of the finish page can see the program run and check its current directory.
// It also writes that directory, as one code page 936 line ending in CR LF, to the file named by
// TESMIRA_STANDIN_REPORT (a Windows path such as Z:\tmp\report.txt), for tests that have no
// way of reading the screen.

#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>

namespace {

constexpr char kWindowClass[] = "TesmiraStandIn";
constexpr char kTitle[] = "Tesmira";
constexpr char kStartedLine[] = "Tesmira 已启动";
constexpr char kDirectoryLabel[] = "当前目录：";
constexpr char kReportVariable[] = "TESMIRA_STANDIN_REPORT";
constexpr int kTextHeight = 32;
constexpr int kMargin = 24;

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;

// BeginPaint/EndPaint as one scope: EndPaint must run on every path out of WM_PAINT.
class PaintScope {
  public:
    explicit PaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window_, &paint_); }
    ~PaintScope() { EndPaint(window_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return dc_; }

  private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// Keeps a GDI object selected into a DC for the scope, then puts the old one back.
class SelectScope {
  public:
    SelectScope(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~SelectScope() { SelectObject(dc_, old_); }
    SelectScope(const SelectScope&) = delete;
    SelectScope& operator=(const SelectScope&) = delete;

  private:
    HDC dc_;
    HGDIOBJ old_;
};

std::string CurrentDirectory() {
    std::string directory(MAX_PATH, '\0');
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(directory.size()), directory.data());
    if (length > directory.size()) {  // too small: length is the size needed, with the zero
        directory.resize(length);
        length = GetCurrentDirectoryA(length, directory.data());
    }
    directory.resize(length <= directory.size() ? length : 0);
    return directory;
}

std::string EnvironmentVariable(const char* name) {
    DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0) return {};
    std::string value(size, '\0');
    DWORD length = GetEnvironmentVariableA(name, value.data(), size);
    value.resize(length < size ? length : 0);
    return value;
}

UniqueHandle CreateForWriting(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    return UniqueHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

void ReportDirectory(const std::string& directory) {
    const std::string report_path = EnvironmentVariable(kReportVariable);
    if (report_path.empty()) return;
    const UniqueHandle file = CreateForWriting(report_path);
    if (!file) return;
    const std::string line = directory + "\r\n";
    DWORD written = 0;
    WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

UniqueFont MakeTextFont() {
    return UniqueFont(CreateFontA(-kTextHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                                  GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "SimSun"));
}

void Paint(HWND window) {
    PaintScope paint(window);
    RECT area{};
    GetClientRect(window, &area);
    InflateRect(&area, -kMargin, -kMargin);
    const UniqueFont font = MakeTextFont();
    SelectScope selected(paint.dc(), font.get());
    SetBkMode(paint.dc(), TRANSPARENT);
    const std::string text =
        std::string(kStartedLine) + "\r\n\r\n" + kDirectoryLabel + CurrentDirectory();
    DrawTextA(paint.dc(), text.c_str(), static_cast<int>(text.size()), &area,
              DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT:
            Paint(window);
            return 0;
        case WM_SIZE:
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wparam, lparam);
    }
}

bool RegisterWindowClass(HINSTANCE instance) {
    WNDCLASSA window_class{};
    window_class.lpfnWndProc = WindowProcedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    window_class.lpszClassName = kWindowClass;
    return RegisterClassA(&window_class) != 0;
}

int RunMessageLoop() {
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show_command) {
    ReportDirectory(CurrentDirectory());
    if (!RegisterWindowClass(instance)) return 1;
    HWND window = CreateWindowExA(0, kWindowClass, kTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 720, 240, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 1;
    ShowWindow(window, show_command);
    UpdateWindow(window);
    return RunMessageLoop();
}
