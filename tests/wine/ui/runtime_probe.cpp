// A small program on the toolkit with a window of its own: two buttons, a third that asks for
// the window to close while its handler runs, and a created event. It writes what it observes
// as lines into "探针记录.txt" in its current directory; the exit routine adds "exit". A worker
// thread plays the user with real mouse input (SendInput), chosen by the mode on the command
// line:
//   exit       click "退出", whose handler ends the program through Exit(0)
//   close      post WM_CLOSE to the window, as the frame's close button does
//   fatal      click "出错" (a misuse: a control that does not exist); while the error box is up,
//              record it, click "退出", then press its OK button
//   alloc      as fatal, but "出错" asks for more memory than the system can give
//   busy-close click "关闭", whose handler asks for the close and lets messages through
//   disabled   "退出" is disabled by the created event; click it, then close the window
//   props      the created event reads and writes properties and records what differs
//   edit       the restricted edit box holding "D:\软件\KADU": typing, deleting and pasting
//              change nothing; a cut of "D:\软件" by keyboard and its undo; the states of the
//              box's own context menu
#include "platform/win32/scoped_win.h"
#include "platform/win32/system_win.h"
#include "platform/win32/text_win.h"
#include "platform/win32/toolkit_win.h"
#include "tests/wine/kit.h"
//
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

using tk::ControlKind;
using tk::Prop;

constexpr char kRecord[] = "探针记录.txt";
HWND g_root = nullptr;
HWND g_exit_button = nullptr;
HWND g_close_button = nullptr;
HWND g_fatal_button = nullptr;
// Half the address space: no system can give it.
constexpr std::size_t kUnmeetableRequest = static_cast<std::size_t>(-1) / 2;
HWND g_edit_box = nullptr;
std::string g_mode;

void Record(std::string_view line) {
    const tk::win32::ScopedHandle file(CreateFileA(kRecord, FILE_APPEND_DATA,
                                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    std::string text(line);
    text += '\n';
    DWORD written = 0;
    WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void ExitRoutine() { Record("exit"); }

enum class Button { Left, Right };

// A click at the middle of a window, through the system's input queue: the window under the
// mouse gets it the way a user's click would (a disabled one does not).
void ClickAt(HWND window, Button button = Button::Left) {
    RECT box{};
    GetWindowRect(window, &box);
    SetCursorPos((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    Sleep(100);
    const bool left = button == Button::Left;
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP;
    SendInput(2, inputs, sizeof(INPUT));
    Sleep(300);
}

HWND FindErrorBox() {
    return kit::FindTopLevel(
        [](HWND window) { return kit::OfThisProcess(window) && kit::TextOf(window) == "错误"; });
}

// The longest static text of the box, its message, on one line: CR and LF as \r and \n.
std::string BoxMessage(HWND box) {
    std::string longest;
    for (HWND child : kit::Descendants(box)) {
        const std::string text = kit::TextOf(child);
        if (text.size() > longest.size()) longest = text;
    }
    return kit::Escaped(longest);
}

void Key(WORD key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(INPUT));
    Sleep(30);
}

// Keys pressed one after the other while `held` (0 for none) is held down.
void Press(std::initializer_list<WORD> keys, WORD held = 0) {
    if (held != 0) Key(held, true);
    for (WORD key : keys) {
        Key(key, true);
        Key(key, false);
    }
    if (held != 0) Key(held, false);
    Sleep(200);
}

std::string EditText() {
    HWND edit = GetWindow(g_edit_box, GW_CHILD);
    wchar_t text[256] = {};
    const int length = GetWindowTextW(edit, text, 256);
    return tk::win32::Narrow(std::wstring_view(text, length > 0 ? length : 0));
}

std::string EditSelection() {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(GetWindow(g_edit_box, GW_CHILD), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return std::to_string(start) + "-" + std::to_string(end);
}

void SetClipboardText(const std::string& text) {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    if (SetClipboardData(CF_TEXT, memory) == nullptr) GlobalFree(memory);
    CloseClipboard();
}

std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return "(clipboard busy)";
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// The items of the open pop-up menu as "caption+" (enabled) or "caption-", separators left out.
std::string OpenMenuItems() {
    HWND menu_window = nullptr;
    if (!kit::WaitUntil([&] { return (menu_window = FindWindowA("#32768", nullptr)) != nullptr; },
                        5000)) {
        return "(no menu)";
    }
    auto menu = reinterpret_cast<HMENU>(SendMessageA(menu_window, 0x01E1 /* MN_GETHMENU */, 0, 0));
    std::string items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        UINT state = GetMenuState(menu, i, MF_BYPOSITION);
        if ((state & MF_SEPARATOR) != 0) continue;
        char caption[64] = {};
        GetMenuStringA(menu, i, caption, sizeof(caption), MF_BYPOSITION);
        if (!items.empty()) items += "|";
        items += caption;
        items += (state & (MF_GRAYED | MF_DISABLED)) != 0 ? "-" : "+";
    }
    return items;
}

void PlayEdit() {
    ClickAt(g_edit_box);
    SetClipboardText("粘贴");
    Press({'A'}, VK_CONTROL);
    Press({'X', '1', VK_SPACE, VK_BACK, VK_DELETE, VK_RETURN});
    Press({'V'}, VK_CONTROL);
    Press({VK_INSERT}, VK_SHIFT);
    Press({VK_DELETE}, VK_SHIFT);
    Record("typed " + EditText());
    Press({VK_HOME});
    Press({VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT}, VK_SHIFT);  // "D:\软件"
    Press({'X'}, VK_CONTROL);
    Record("cut " + ClipboardText() + " | " + EditText());
    Press({'Z'}, VK_CONTROL);
    Record("undone " + EditText() + " " + EditSelection());
    ClickAt(g_edit_box, Button::Right);
    Record("menu " + OpenMenuItems());
    Press({VK_ESCAPE});
    PostMessageA(g_root, WM_CLOSE, 0, 0);
}

void PlayFatal() {
    ClickAt(g_fatal_button);
    HWND box = nullptr;
    if (!kit::WaitUntil([&] { return (box = FindErrorBox()) != nullptr; }, 10000)) {
        Record("no error box");
        return;
    }
    Record("box " + BoxMessage(box));
    Record(GetWindow(box, GW_OWNER) == nullptr ? "box unowned" : "box owned");
    Record(IsWindowEnabled(g_root) ? "window enabled" : "window disabled");
    ClickAt(g_exit_button);  // no handler may run any more
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

DWORD WINAPI Play(LPVOID) {
    kit::WaitUntil([] { return IsWindowVisible(g_root) != FALSE; }, 5000);
    Sleep(300);
    if (g_mode == "exit") {
        ClickAt(g_exit_button);
    } else if (g_mode == "close") {
        PostMessageA(g_root, WM_CLOSE, 0, 0);
    } else if (g_mode == "fatal" || g_mode == "alloc") {
        PlayFatal();
    } else if (g_mode == "busy-close") {
        ClickAt(g_close_button);
    } else if (g_mode == "edit") {
        PlayEdit();
    } else if (g_mode == "disabled") {
        ClickAt(g_exit_button);
        Sleep(300);
        PostMessageA(g_root, WM_CLOSE, 0, 0);
    }
    return 0;
}

void Expect(std::vector<std::string>& differences, std::string_view what, bool same) {
    if (!same) differences.emplace_back(what);
}

void CheckProperties(tk::Toolkit& ui) {
    std::vector<std::string> differences;
    ui.WriteText("标签", Prop::Caption, "新的标题");
    Expect(differences, "label caption", ui.ReadText("标签", Prop::Caption) == "新的标题");
    std::string record(
        "\xFF\xD8\xFF\xE0\x00\x10"
        "EX_UI-\x09\x00\x00\x00宋体|\x10",
        27);
    ui.WriteText("标签", Prop::Font, record);
    Expect(differences, "label font", ui.ReadText("标签", Prop::Font) == record);
    ui.WriteText("按钮退出", Prop::Caption, "离开");
    Expect(differences, "button caption", ui.ReadText("按钮退出", Prop::Caption) == "离开");
    Expect(differences, "check initial", ui.ReadInt("选择框", Prop::Checked) == 1);
    ui.WriteInt("选择框", Prop::Checked, 0);
    Expect(differences, "check cleared", ui.ReadInt("选择框", Prop::Checked) == 0);
    ui.WriteInt("进度", Prop::Position, 40);
    Expect(differences, "position", ui.ReadInt("进度", Prop::Position) == 40);
    ui.WriteInt("进度", Prop::Position, 140);
    Expect(differences, "position clamped", ui.ReadInt("进度", Prop::Position) == 100);
    ui.WriteText("编辑框", Prop::Content, "D:\\软件\\KADU");
    Expect(differences, "edit content", ui.ReadText("编辑框", Prop::Content) == "D:\\软件\\KADU");
    Expect(differences, "pages",
           ui.AddPage("页面", "1", 0) == 1 && ui.AddPage("页面", "2", 0) == 2);
    Expect(differences, "first page current", ui.ReadInt("页面", Prop::CurrentPage) == 1);
    for (int ignored : {0, 3, 1}) ui.WriteInt("页面", Prop::CurrentPage, ignored);
    Expect(differences, "ignored pages", ui.ReadInt("页面", Prop::CurrentPage) == 1);
    ui.WriteInt("页面", Prop::CurrentPage, 2);
    Expect(differences, "page 2", ui.ReadInt("页面", Prop::CurrentPage) == 2);
    ui.WriteInt("按钮退出", Prop::Disabled, 1);
    Expect(differences, "disabled",
           ui.ReadInt("按钮退出", Prop::Disabled) == 1 && !IsWindowEnabled(g_exit_button));
    std::string line = "props";
    for (const std::string& difference : differences) line += " [" + difference + "]";
    Record(differences.empty() ? "props ok" : line);
}

void Created(tk::Toolkit& ui, tk::System&) {
    g_exit_button = reinterpret_cast<HWND>(ui.QueryWindowHandle("按钮退出"));
    g_fatal_button = reinterpret_cast<HWND>(ui.QueryWindowHandle("按钮出错"));
    g_close_button = reinterpret_cast<HWND>(ui.QueryWindowHandle("按钮关闭"));
    g_edit_box = reinterpret_cast<HWND>(ui.QueryWindowHandle("编辑框"));
    g_root = GetAncestor(g_exit_button, GA_ROOT);
    Record(IsWindowVisible(g_root) ? "created shown" : "created hidden");
    if (g_mode == "disabled") ui.WriteInt("按钮退出", Prop::Disabled, 1);
    if (g_mode == "edit") ui.WriteText("编辑框", Prop::Content, "D:\\软件\\KADU");
    if (g_mode == "props") {
        CheckProperties(ui);
        ui.Exit(0);
    }
    CloseHandle(CreateThread(nullptr, 0, Play, nullptr, 0, nullptr));
}

void ExitClicked(tk::Toolkit& ui, tk::System&) {
    Record("clicked");
    ui.Exit(0);
}

void MisuseClicked(tk::Toolkit& ui, tk::System&) {
    if (g_mode == "alloc") {
        ::operator delete(::operator new(kUnmeetableRequest));
        return;
    }
    ui.ReadText("不存在", Prop::Caption);
}

// The handler is still running when the close request is handled: the window must stay.
void CloseClicked(tk::Toolkit& ui, tk::System&) {
    PostMessageA(g_root, WM_CLOSE, 0, 0);
    ui.Delay(100);
    ui.ProcessEvents();
    Record(IsWindow(g_root) ? "window kept" : "window gone");
    ui.Exit(0);
}

constexpr tk::ControlDef kControls[] = {
    {.name = "窗口", .kind = ControlKind::WindowEx, .place = {0, 0, 300, 200}},
    {.name = "按钮退出", .kind = ControlKind::ButtonEx, .place = {20, 60, 96, 32}, .text = "退出"},
    {.name = "按钮出错", .kind = ControlKind::ButtonEx, .place = {20, 110, 96, 32}, .text = "出错"},
    {.name = "按钮关闭", .kind = ControlKind::ButtonEx, .place = {20, 160, 96, 32}, .text = "关闭"},
    {.name = "标签", .kind = ControlKind::LabelEx, .place = {140, 60, 200, 26}, .text = "标签"},
    {.name = "选择框",
     .kind = ControlKind::ChoiceboxEx,
     .place = {140, 100, 200, 26},
     .text = "选择",
     .checked = true},
    {.name = "进度",
     .kind = ControlKind::ProgressbarEx,
     .place = {140, 140, 200, 26},
     .maximum = 100},
    {.name = "编辑框",
     .kind = ControlKind::EditboxEx,
     .place = {140, 180, 200, 32},
     .input_restriction = 1},
    {.name = "页面", .kind = ControlKind::SelectthefolderEx, .place = {360, 60, 200, 200}},
};
constexpr std::string_view kStacking[] = {"页面",     "编辑框",   "进度",     "选择框", "标签",
                                          "按钮关闭", "按钮出错", "按钮退出", "窗口"};
constexpr tk::Binding kBindings[] = {
    {"", tk::Event::Created, Created},
    {"按钮退出", tk::Event::Click, ExitClicked},
    {"按钮出错", tk::Event::Click, MisuseClicked},
    {"按钮关闭", tk::Event::Click, CloseClicked},
};
constexpr tk::WindowDef kWindow{.caption = "界面探针",
                                .width = 600,
                                .height = 460,
                                .centred = true,
                                .controls = kControls,
                                .stacking = kStacking,
                                .bindings = kBindings};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int) {
    g_mode = command_line;
    tk::win32::Win32System system;
    tk::win32::Win32Toolkit toolkit(instance, system);
    toolkit.Initialise();
    const std::string cwd = kit::CurrentDirectory();
    Record(cwd == kit::ProgramFolder() ? "cwd ok" : "cwd " + cwd);
    toolkit.RegisterExitRoutine(ExitRoutine);
    toolkit.LoadWindow(kWindow);
    toolkit.RunMessageLoop();
    toolkit.Finish(0);
}
