/*
 * Runs the program's single window. RunProgram builds the system services and the toolkit on its
 * stack, calls the start-up routine, and hands its result to Finish, which ends the process
 * through Exit. The Runtime side sets up COM, the current directory, GDI+ and the window classes,
 * then creates the window and its controls from the definition, indexing them by name in by_name_,
 * and pumps messages. Handlers run only through RunHandler behind the event gate, which Exit and
 * Fatal close before the exit routine, the clean-up and ExitProcess. Property reads and writes
 * address controls by name, and a missing control or unsupported property ends the program through
 * Fatal.
 */
#include "platform/win32/toolkit_win.h"

#include <ole2.h>

#include <algorithm>

#include "platform/code_page.h"
#include "platform/win32/allocation_win.h"
#include "platform/win32/system_win.h"

namespace tk::win32 {
namespace {

// RegisterWindowClass registers this name and LoadWindow creates the window with it, so the two
// must agree.
constexpr char kWindowClass[] = "TesmiraWindow";
// Fatal texts: the first when Find cannot resolve a name or the control has no window, the second
// from Misuse, the third when LoadWindow fails, the last as the box caption.
constexpr char kNoSuchControl[] = "指定窗口或窗口组件不存在或尚未载入";
constexpr char kNoSuchProperty[] = "窗口组件不具有所访问的属性";
constexpr char kWindowNotLoaded[] = "载入启动窗口失败";
constexpr char kFatalTitle[] = "错误";

// The folder that holds the program's file: its full path cut before the last backslash, so a
// program in a drive root gives the drive alone ("C:"). The name's own characters may end in a
// backslash's byte (安装乗.exe), hence the character-wise scan.
std::string ProgramFolder() {
    // Starts at MAX_PATH and doubles while the returned length fills the whole buffer, since the
    // name was then cut short: 260, then 520, and so on. A length of 0 is a failure and gives the
    // empty string, which Initialise treats as no folder.
    std::string path(MAX_PATH, '\0');
    for (;;) {
        DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    // A path with no backslash gives npos and so the empty string.
    const std::size_t cut = LastBackslash(path);
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

}  // namespace

// ExitProcess in Exit means Finish never returns, so neither destructor here runs; Exit therefore
// does the clean-up itself.
void RunProgram(HINSTANCE instance, StartUpRoutine start_up) {
    Win32System system;
    Win32Toolkit toolkit(instance, system);
    toolkit.Finish(start_up(toolkit));
}

Win32Toolkit::Win32Toolkit(HINSTANCE instance, System& system)
    : instance_(instance), system_(system), pictures_(instance) {
    EndFailedAllocationsThrough(*this);
}

// CleanUp clears ole_initialised_ after OleUninitialize, so running it after Exit already did does
// not uninitialise COM a second time.
Win32Toolkit::~Win32Toolkit() { CleanUp(); }

void Win32Toolkit::Initialise() {
    // A second call returns at once, so COM, GDI+ and the classes are set up only once.
    if (initialised_) return;
    initialised_ = true;
    // The shell-link operation needs COM on this thread.
    ole_initialised_ = SUCCEEDED(OleInitialize(nullptr));
    std::string folder = ProgramFolder();
    // Relative paths handed to the system then resolve against the program's folder rather than
    // wherever it was started from.
    if (!folder.empty()) SetCurrentDirectoryA(folder.c_str());
    gdiplus_ = std::make_unique<GdiplusSession>();
    RegisterControlClass(instance_);
    RegisterWindowClass();
}

void Win32Toolkit::RegisterExitRoutine(ExitSlot::Routine routine) { exit_slot_.Register(routine); }

void Win32Toolkit::RegisterWindowClass() {
    RegisterToolkitClass(instance_, kWindowClass, WindowProc,
                         reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
}

void Win32Toolkit::LoadWindow(const WindowDef& window) {
    // The definition is kept by pointer: RaiseClick reads its bindings later, so it must outlive
    // the window.
    definition_ = &window;
    int left = window.stored_left;
    int top = window.stored_top;
    if (window.centred) {
        // Centred on the primary screen: a 600 by 400 window on 1920 by 1080 gets left 660, top
        // 340.
        left = (GetSystemMetrics(SM_CXSCREEN) - window.width) / 2;
        top = (GetSystemMetrics(SM_CYSCREEN) - window.height) / 2;
    }
    // No system caption or frame: the skinned frame draws the face and its own caption buttons.
    // Minimise box and system menu keep minimising from those buttons and the taskbar working.
    DWORD style = WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX | WS_SYSMENU;
    DWORD ex_style = window.always_on_top ? WS_EX_TOPMOST : 0;
    std::string caption(window.caption);
    // this travels as the creation parameter; WindowProc stores window_ at WM_NCCREATE, which is
    // why the next line checks window_ and not the returned handle.
    CreateWindowExA(ex_style, kWindowClass, caption.c_str(), style, left, top, window.width,
                    window.height, nullptr, nullptr, instance_, this);
    if (window_ == nullptr) Fatal(0, kWindowNotLoaded);
    SetIcons(window.icon);
    if (!CreateControls(window)) Fatal(0, kWindowNotLoaded);
    // Stacking waits until every named control exists.
    ApplyStacking(window);

    // The created event is the first the program receives, before the window is first shown.
    RunHandler(CreatedHandler(window));
    // Only from here on do clicks reach handlers, so none fire during creation or the created
    // handler.
    clicks_open_ = true;
    // window_ is null again if the window was destroyed meanwhile, because WM_NCDESTROY clears it.
    if (window.visible && window_ != nullptr) {
        ShowWindow(window_, SW_SHOW);
        UpdateWindow(window_);
    }
}

Handler Win32Toolkit::CreatedHandler(const WindowDef& window) const {
    // The first window-level binding for the created event wins; none gives null, which RunHandler
    // ignores.
    for (const Binding& binding : window.bindings) {
        if (binding.control.empty() && binding.event == Event::Created) return binding.handler;
    }
    return nullptr;
}

bool Win32Toolkit::CreateControls(const WindowDef& window) {
    // Controls placed in the window first: the tab control must exist before what it holds.
    for (const ControlDef& def : window.controls) {
        if (def.parent.empty() && !CreateControl(def, window_, window)) return false;
    }
    // A child's parent must already be in by_name_: any top-level control, or a child listed
    // earlier; otherwise the whole load fails.
    for (const ControlDef& def : window.controls) {
        if (def.parent.empty()) continue;
        auto holder = by_name_.find(def.parent);
        if (holder == by_name_.end()) return false;
        if (!CreateControl(def, holder->second->hwnd(), window)) return false;
    }
    return true;
}

bool Win32Toolkit::CreateControl(const ControlDef& def, HWND parent, const WindowDef& window) {
    std::unique_ptr<Control> control;
    switch (def.kind) {
        case ControlKind::WindowEx:
            control = MakeWindowEx(*this, def, window);
            break;
        case ControlKind::ButtonEx:
            control = MakeButtonEx(*this, def);
            break;
        case ControlKind::LabelEx:
            control = MakeLabelEx(*this, def);
            break;
        case ControlKind::PictureEx:
            control = MakePictureEx(*this, def);
            break;
        case ControlKind::ChoiceboxEx:
            control = MakeChoiceboxEx(*this, def);
            break;
        case ControlKind::ProgressbarEx:
            control = MakeProgressbarEx(*this, def);
            break;
        case ControlKind::EditboxEx:
            control = MakeEditboxEx(*this, def);
            break;
        case ControlKind::SelectthefolderEx:
            control = MakeSelectthefolderEx(*this, def);
            break;
        case ControlKind::TabControl:
            control = MakeTabHolder(*this, def);
            break;
    }
    // An unlisted kind leaves control null and fails the load like a failed creation.
    if (!control || !control->Create(parent, def.kind != ControlKind::TabControl)) return false;
    // Only the first WindowEx becomes the frame that paints the window's background.
    if (def.kind == ControlKind::WindowEx && frame_ == nullptr) frame_ = control.get();
    // On a duplicate name the first control stays in the index; the later one is still owned by
    // controls_ but cannot be found by name.
    by_name_.emplace(std::string(def.name), control.get());
    controls_.push_back(std::move(control));
    return true;
}

void Win32Toolkit::ApplyStacking(const WindowDef& window) {
    // Bottom first, each one raised to the top: the list's first ends up on top.
    for (auto name = window.stacking.rbegin(); name != window.stacking.rend(); ++name) {
        auto found = by_name_.find(*name);
        // Names with no control are skipped.
        if (found == by_name_.end()) continue;
        SetWindowPos(found->second->hwnd(), HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void Win32Toolkit::SetIcons(std::string_view name) {
    if (name.empty()) return;
    std::string resource(name);
    // Each size is loaded separately at the system's metric; a missing resource yields a null
    // icon, which is still sent.
    auto load = [this, &resource](int size_metric) {
        int size = GetSystemMetrics(size_metric);
        return UniqueIcon(static_cast<HICON>(
            LoadImageA(instance_, resource.c_str(), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
    };
    // The members own the icons for as long as the window may use them.
    large_icon_ = load(SM_CXICON);
    small_icon_ = load(SM_CXSMICON);
    SendMessageA(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large_icon_.get()));
    SendMessageA(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon_.get()));
}

void Win32Toolkit::RunMessageLoop() {
    loop_entered_ = true;  // from now on the last window's end posts the quit message
    // loop_entered_ is set even when there is no window, in which case no message is pumped.
    if (window_ == nullptr || !IsWindow(window_)) return;
    MSG message;
    // GetMessageA returns 0 on WM_QUIT and -1 on error; both end the loop.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void Win32Toolkit::RunHandler(Handler handler) {
    // The Running guard spans the handler call, so the gate knows a handler is in progress when a
    // close arrives.
    if (handler == nullptr || !gate_.open()) return;
    EventGate::Running running(gate_);
    handler(*this, system_);
}

void Win32Toolkit::RaiseClick(std::string_view control) {
    // Only the first click binding naming this control runs.
    if (!clicks_open_ || definition_ == nullptr) return;
    for (const Binding& binding : definition_->bindings) {
        if (binding.event == Event::Click && binding.control == control) {
            RunHandler(binding.handler);
            return;
        }
    }
}

Control& Win32Toolkit::Find(std::string_view name) {
    auto found = by_name_.find(name);
    // A control whose window is already gone counts as missing too.
    if (found == by_name_.end() || found->second->hwnd() == nullptr) Fatal(0, kNoSuchControl);
    return *found->second;
}

// Linear search over owned controls; a null window never matches.
Control* Win32Toolkit::FindByWindow(HWND window) {
    for (const auto& control : controls_) {
        if (control->hwnd() == window && window != nullptr) return control.get();
    }
    return nullptr;
}

PageCommands& Win32Toolkit::FindPageContainer(std::string_view name) {
    // A control that is no page container returns null here and ends in Misuse.
    PageCommands* container = Find(name).AsPageContainer();
    if (container == nullptr) Misuse();
    return *container;
}

void Win32Toolkit::Misuse() { Fatal(0, kNoSuchProperty); }

std::string Win32Toolkit::ReadText(std::string_view control, Prop prop) {
    std::optional<std::string> value = Find(control).ReadText(prop);
    if (!value) Misuse();
    return *value;
}

int Win32Toolkit::ReadInt(std::string_view control, Prop prop) {
    std::optional<int> value = Find(control).ReadInt(prop);
    if (!value) Misuse();
    return *value;
}

void Win32Toolkit::WriteText(std::string_view control, Prop prop, std::string_view value) {
    if (!Find(control).WriteText(prop, value)) Misuse();
}

void Win32Toolkit::WriteInt(std::string_view control, Prop prop, int value) {
    if (!Find(control).WriteInt(prop, value)) Misuse();
}

WindowHandle Win32Toolkit::QueryWindowHandle(std::string_view control) {
    return reinterpret_cast<WindowHandle>(Find(control).hwnd());
}

int Win32Toolkit::AddPage(std::string_view container, std::string_view title, int value) {
    return FindPageContainer(container).AddPage(title, value);
}

void Win32Toolkit::AttachControl(std::string_view container, int page, WindowHandle control) {
    PageCommands& pages = FindPageContainer(container);
    HWND window = reinterpret_cast<HWND>(control);
    Control* attached = FindByWindow(window);
    // A handle that is not one of this toolkit's controls is silently ignored; otherwise the
    // control's defined place goes with it.
    if (attached == nullptr) return;
    pages.AttachControl(page, window, attached->def().place);
}

// Negative delays clamp to 0; -1 would otherwise become 0xFFFFFFFF, which Sleep treats as
// INFINITE.
void Win32Toolkit::Delay(int milliseconds) { Sleep(static_cast<DWORD>(std::max(milliseconds, 0))); }

void Win32Toolkit::ProcessEvents() {
    MSG message;
    // Drains pending messages without blocking, so a long handler can keep the window painting and
    // responding.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The quit message belongs to the message loop: leave it for it.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void Win32Toolkit::CleanUp() {
    pictures_.Clear();  // GDI+ objects go before GDI+ itself
    // gdiplus_ is null when Initialise never ran.
    if (gdiplus_) gdiplus_->Shutdown();
    if (ole_initialised_) {
        ole_initialised_ = false;
        OleUninitialize();
    }
}

void Win32Toolkit::Exit(int code) {
    // No event reaches a handler from here on; the window is not closed first.
    gate_.Close();
    // The registered routine runs before the clean-up, while COM and GDI+ are still up.
    exit_slot_.Run();
    CleanUp();
    ExitProcess(static_cast<UINT>(code));
}

void Win32Toolkit::Fatal(int code, std::string_view message) {
    gate_.Close();
    // Only the first Fatal shows a box; a later one goes straight to the exit.
    if (!ending_) {
        ending_ = true;
        std::string text = FatalErrorText(code, message);
        // No owner and not task-modal: the box disables no window of the program.
        MessageBoxA(nullptr, text.c_str(), kFatalTitle, MB_ICONHAND | MB_OK);
    }
    // After a fatal error the exit routine is dropped, so Exit runs none.
    exit_slot_.Clear();
    Exit(-1);
}

LRESULT CALLBACK Win32Toolkit::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // WM_NCCREATE is the first message carrying the creation parameters; anything earlier finds no
    // user data and goes to DefWindowProcA.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
        auto* toolkit = static_cast<Win32Toolkit*>(create->lpCreateParams);
        toolkit->window_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(toolkit));
    }
    // After WM_NCDESTROY clears the user data, late messages also fall through to DefWindowProcA.
    auto* toolkit = reinterpret_cast<Win32Toolkit*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (toolkit == nullptr) return DefWindowProcA(window, message, wparam, lparam);
    return toolkit->OnWindowMessage(message, wparam, lparam);
}

LRESULT Win32Toolkit::OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    HWND window = window_;
    switch (message) {
        case WM_ERASEBKGND:
            // Returning nonzero reports the background as erased, so the system does not paint the
            // class brush under the frame.
            if (frame_ != nullptr) return 1;  // the frame covers the client area
            break;
        case kMsgPaintBackground: {
            const auto& request = *reinterpret_cast<const BackgroundRequest*>(lparam);
            // Without a frame the request is filled with the button-face colour, the same as the
            // class brush.
            if (frame_ == nullptr) {
                const COLORREF face = GetSysColor(COLOR_BTNFACE);
                request.graphics->Clear(
                    Gdiplus::Color(255, GetRValue(face), GetGValue(face), GetBValue(face)));
                return 0;
            }
            AnswerBackgroundRequest(window_, request, false, frame_);
            return 0;
        }
        case WM_CLOSE:
            // A running handler still addresses the window; after the clean-up began nothing
            // of the program may see it go.
            if (gate_.AcceptClose()) DestroyWindow(window);
            // A close the gate refuses is swallowed and the window stays.
            return 0;
        case WM_DESTROY:
            // Before the loop is entered no quit message is posted; RunMessageLoop then returns at
            // once because window_ is null.
            if (loop_entered_) PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            // Clearing the user data stops WindowProc from routing further messages to this
            // toolkit.
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
            window_ = nullptr;
            break;
        default:
            break;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace tk::win32
