// EditboxEx: a single-line system EDIT inside a box drawn in the library's default look. Under
// input restriction 1 the EDIT is subclassed so that nothing the user types, pastes or composes
// changes its text, while caret, selection and the box's own context menu keep working; the
// rules themselves are tk::RestrictedEdit's, this file only tells it the input and acts on its
// answer.
//
// The EDIT is a Unicode window so that its selection comes in UTF-16 units on every system;
// the model counts bytes of the code page 936 text, and the conversions happen here.
#include "platform/win32/control_win.h"
// commctrl.h and imm.h need windows.h before them; control_win.h includes it as every file of
// the toolkit does.
#include <commctrl.h>
#include <imm.h>

#include <algorithm>
#include <optional>

#include "platform/edit_restriction.h"

namespace tk::win32 {
namespace {

// Used both as the font's character height (a negative height in CreateFontW matches character
// height rather than cell height) and in LineHeight's fallback.
constexpr int kFontPixels = 12;
// Gap between the box's client edge and the EDIT on each side, so the EDIT is 2 * kInsetX narrower
// than the box.
constexpr int kInsetX = 6;
// Identifies RestrictedProc's subclass on the EDIT, so the same id removes it at WM_NCDESTROY.
constexpr UINT_PTR kSubclassId = 1;

// Lets UniqueMenu destroy the pop-up menu on every way out of ShowMenu.
struct MenuDeleter {
    void operator()(HMENU menu) const {
        if (menu != nullptr) DestroyMenu(menu);
    }
};
using UniqueMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDeleter>;

// Frees the clipboard block while this code still owns it; PutOnClipboard releases the pointer
// once SetClipboardData has handed the block to the system.
struct GlobalDeleter {
    void operator()(HGLOBAL memory) const {
        if (memory != nullptr) GlobalFree(memory);
    }
};
using UniqueGlobal = std::unique_ptr<void, GlobalDeleter>;

// Opens the clipboard for a window and closes it when the scope ends, but only if the open
// succeeded; copying is deleted so each close matches one open.
class ClipboardScope {
  public:
    explicit ClipboardScope(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
    ~ClipboardScope() {
        if (open_) CloseClipboard();
    }
    ClipboardScope(const ClipboardScope&) = delete;
    ClipboardScope& operator=(const ClipboardScope&) = delete;
    bool open() const { return open_; }

  private:
    bool open_;
};

// The clipboard gets the code page 936 bytes as CF_TEXT.
void PutOnClipboard(HWND owner, const std::string& text) {
    // The block is allocated, filled and unlocked before the clipboard is opened, and any failure
    // on the way returns with UniqueGlobal freeing it; the size is the byte count plus one for the
    // terminating NUL that CF_TEXT needs.
    UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, text.size() + 1));
    if (!memory) return;
    auto* bytes = static_cast<char*>(GlobalLock(memory.get()));
    if (bytes == nullptr) return;
    std::copy(text.begin(), text.end(), bytes);
    bytes[text.size()] = '\0';
    GlobalUnlock(memory.get());
    ClipboardScope clipboard(owner);
    if (!clipboard.open()) return;
    // EmptyClipboard drops the formats already there and makes the opening window the clipboard's
    // owner before the new text is set.
    EmptyClipboard();
    if (SetClipboardData(CF_TEXT, memory.get()) != nullptr) memory.release();  // now the system's
}

// The high bit of GetKeyState is set while the key is down as of the message being handled, so
// Ctrl plus a letter is told apart from the plain letter.
bool ControlKeyDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// A key press as the rules tell keys apart.
EditInput KeyInput(WPARAM key) {
    // Virtual-key codes of letters are their upper-case ASCII codes whatever the shift state, so
    // 'X' matches both x and X; every key not listed becomes OtherKey.
    switch (key) {
        case VK_BACK:
            return EditInput::Backspace;
        case VK_DELETE:
            return EditInput::Delete;
        case VK_INSERT:
            return EditInput::Insert;
        case 'X':
            return EditInput::KeyX;
        case 'C':
            return EditInput::KeyC;
        case 'V':
            return EditInput::KeyV;
        case 'Z':
            return EditInput::KeyZ;
        case 'A':
            return EditInput::KeyA;
        default:
            return EditInput::OtherKey;
    }
}

// The menu's items are the box's commands by their number.
UINT MenuId(EditAction command) { return static_cast<UINT>(command); }

// Owns a child EDIT inside its own window, paints the rounded frame around it, and keeps a
// RestrictedEdit model that is refreshed from the EDIT's text and selection, in code page 936
// bytes, whenever a command or the menu runs.
class EditboxEx final : public Control {
  public:
    // The model takes the definition's text first; OnCreated gives the EDIT the model's text, so
    // both start equal.
    EditboxEx(ControlHost& host, const ControlDef& def) : Control(host, def) {
        model_.SetText(std::string(def.text));
    }

    // Runs before the members are destroyed, so the EDIT is gone before font_ deletes the font it
    // was given.
    ~EditboxEx() override {
        // The EDIT uses the font until it is gone.
        if (edit_ != nullptr) DestroyWindow(edit_);
    }

    // Content is read from the EDIT itself, not the model, since the model is only brought up to
    // date by ReadIntoModel.
    std::optional<std::string> ReadText(Prop prop) override {
        if (prop == Prop::Content) return EditText();
        return Control::ReadText(prop);
    }

    bool WriteText(Prop prop, std::string_view value) override {
        if (prop != Prop::Content) return Control::WriteText(prop, value);
        // A program write is not the user's: the restriction does not apply.
        model_.SetText(std::string(value));
        // The model and the EDIT get the same value, and RedrawNow repaints the box at once.
        SetWindowTextW(edit_, Widen(value).c_str());
        RedrawNow(hwnd());
        return true;
    }

    // The white fill matches the white background and brush given in WM_CTLCOLOREDIT, so the EDIT
    // sits on the box without a visible edge.
    void PaintFace(Gdiplus::Graphics& graphics, const Gdiplus::Rect&) override {
        Gdiplus::Rect client = ClientBox();
        Gdiplus::RectF box = OutlineBox(graphics, client);
        Gdiplus::GraphicsPath path;
        AddRoundedRect(path, box, 3.0f);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        Gdiplus::SolidBrush fill(Gdiplus::Color(255, 255, 255, 255));
        graphics.FillPath(&fill, &path);
        // Read at paint time; EN_SETFOCUS and EN_KILLFOCUS invalidate the box, so the accent
        // border follows focus changes.
        bool focused = edit_ != nullptr && GetFocus() == edit_;
        Gdiplus::Pen border(focused ? palette::Accent() : palette::Border(), 1.0f);
        graphics.DrawPath(&border, &path);
    }

  protected:
    void OnCreated() override {
        std::wstring face = host().faces().Default();
        font_.reset(CreateFontW(-kFontPixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                ANTIALIASED_QUALITY, DEFAULT_PITCH, face.c_str()));
        RECT client{};
        GetClientRect(hwnd(), &client);
        // LineHeight selects font_, so it must run after the font is made. The EDIT is one line
        // high and centred: a 30-pixel client with an 18-pixel line puts its top at 6, and a
        // 200-pixel width leaves it 188 wide.
        int line = LineHeight();
        edit_ = CreateWindowExW(0, L"EDIT", Widen(model_.text()).c_str(),
                                WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL, kInsetX,
                                (client.bottom - line) / 2, client.right - 2 * kInsetX, line,
                                hwnd(), nullptr, host().instance(), nullptr);
        if (edit_ == nullptr) return;
        // FALSE skips a redraw, since the EDIT was just created.
        SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        // Only restriction 1 subclasses; any other value leaves the EDIT's own behaviour. this
        // goes in as reference data, which RestrictedProc reads back, and the destructor destroys
        // the EDIT before the object goes.
        if (def().input_restriction == 1) {
            SetWindowSubclass(edit_, RestrictedProc, kSubclassId,
                              reinterpret_cast<DWORD_PTR>(this));
        }
    }

    LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
        switch (message) {
            // The parent answers the EDIT's colour queries with black text on white and the stock
            // white brush, which is not deleted after use.
            case WM_CTLCOLOREDIT:
            case WM_CTLCOLORSTATIC: {
                HDC dc = reinterpret_cast<HDC>(wparam);
                SetTextColor(dc, RGB(0, 0, 0));
                SetBkColor(dc, RGB(255, 255, 255));
                return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
            }
            // Other EDIT notifications are swallowed here.
            case WM_COMMAND:
                if (HIWORD(wparam) == EN_SETFOCUS || HIWORD(wparam) == EN_KILLFOCUS) {
                    InvalidateRect(hwnd(), nullptr, FALSE);  // the border shows the focus
                }
                return 0;
            // A click on the frame, or focus given to the box, is passed on to the EDIT when it
            // exists.
            case WM_LBUTTONDOWN:
            case WM_SETFOCUS:
                if (edit_ != nullptr) SetFocus(edit_);
                return 0;
            default:
                return Control::OnMessage(message, wparam, lparam);
        }
    }

  private:
    // Height of one line in font_ plus 2 pixels, so a tmHeight of 16 gives 18; if the metrics give
    // no height it falls back to kFontPixels + 6 = 18.
    int LineHeight() const {
        HDC dc = GetDC(hwnd());
        HGDIOBJ previous = SelectObject(dc, font_.get());
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, previous);
        ReleaseDC(hwnd(), dc);
        return metrics.tmHeight > 0 ? metrics.tmHeight + 2 : kFontPixels + 6;
    }

    std::wstring EditWide() const {
        int length = GetWindowTextLengthW(edit_);
        // The buffer has room for the terminator; it is then cut to the count GetWindowTextW
        // copied, which is 0 on failure and gives an empty string.
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(edit_, text.data(), length + 1)));
        return text;
    }

    std::string EditText() const { return Narrow(EditWide()); }

    // The EDIT's text and selection into the model, as bytes.
    void ReadIntoModel() {
        std::wstring wide = EditWide();
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        // EM_GETSEL gives offsets in UTF-16 units; bytes_before narrows the text up to an offset
        // and counts the bytes. For L"a中b" with the caret after 中 (unit 2), the prefix "a中" is 1 +
        // 2 = 3 bytes. An offset past the end is clamped to the text's length.
        auto bytes_before = [&wide](DWORD units) {
            return Narrow(
                       std::wstring_view(wide).substr(0, std::min<std::size_t>(units, wide.size())))
                .size();
        };
        // The text goes in before the selection, so the byte offsets refer to the text they were
        // measured in.
        model_.SetText(Narrow(wide));
        model_.Select(bytes_before(start), bytes_before(end));
    }

    // The model's text and selection back into the EDIT.
    void WriteFromModel(bool text_changed) {
        const std::string& text = model_.text();
        // Inverse of bytes_before: the bytes before an offset are widened and their UTF-16 units
        // counted, so byte 3 of "a中b" gives unit 2.
        auto units_before = [&text](std::size_t bytes) {
            return static_cast<WPARAM>(Widen(std::string_view(text).substr(0, bytes)).size());
        };
        // With text_changed false only the selection is set, and the EDIT's text is left as it
        // stands.
        if (text_changed) SetWindowTextW(edit_, Widen(text).c_str());
        SendMessageW(edit_, EM_SETSEL, units_before(model_.selection_start()),
                     static_cast<LPARAM>(units_before(model_.selection_end())));
    }

    // One of the box's own commands, through the model.
    void Run(EditAction command) {
        // The EDIT is read first because the user may have moved the caret or selection since the
        // last command, and the model's answers depend on both.
        ReadIntoModel();
        switch (command) {
            case EditAction::Cut:
                // The EDIT and clipboard change only when the model returns cut text.
                if (auto cut = model_.Cut()) {
                    PutOnClipboard(edit_, *cut);
                    WriteFromModel(true);
                }
                break;
            case EditAction::Copy:
                // Copy leaves the text alone, so nothing is written back.
                if (auto copied = model_.Copy()) PutOnClipboard(edit_, *copied);
                break;
            case EditAction::Undo:
                if (model_.Undo()) WriteFromModel(true);
                break;
            case EditAction::SelectAll:
                // Select all changes only the selection, hence false.
                model_.SelectAll();
                WriteFromModel(false);
                break;
            default:  // a paste changes nothing, whatever the clipboard holds
                break;
        }
    }

    void ShowMenu(LPARAM where) {
        // Focus moves to the EDIT and the model is refreshed, so each item's enabled state matches
        // the current text, the selection and whether the clipboard holds CF_TEXT.
        SetFocus(edit_);
        ReadIntoModel();
        EditMenuState state = model_.MenuState(IsClipboardFormatAvailable(CF_TEXT) != FALSE);
        UniqueMenu menu(CreatePopupMenu());
        if (!menu) return;
        // Each item's id is its EditAction's value, so the id TrackPopupMenu returns is cast
        // straight back into a command; grayed items cannot be chosen.
        auto item = [&menu](EditAction command, const char* caption, bool enabled) {
            AppendMenuA(menu.get(), MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), MenuId(command),
                        caption);
        };
        item(EditAction::Cut, RestrictedEdit::kMenuCut, state.cut);
        item(EditAction::Copy, RestrictedEdit::kMenuCopy, state.copy);
        item(EditAction::Paste, RestrictedEdit::kMenuPaste, state.paste);
        item(EditAction::Undo, RestrictedEdit::kMenuUndo, state.undo);
        AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
        item(EditAction::SelectAll, RestrictedEdit::kMenuSelectAll, state.select_all);

        // WM_CONTEXTMENU packs screen coordinates into lparam; casting through SHORT keeps
        // negative values on monitors left of or above the primary one.
        POINT point{static_cast<SHORT>(LOWORD(where)), static_cast<SHORT>(HIWORD(where))};
        if (where == -1) {  // from the keyboard: under the box's middle
            RECT box{};
            GetWindowRect(hwnd(), &box);
            point = {(box.left + box.right) / 2, box.bottom};
        }
        // A pop-up menu is tracked for a top-level owner in the foreground, or it closes at once.
        HWND owner = GetAncestor(hwnd(), GA_ROOT);
        SetForegroundWindow(owner);
        // TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND, and 0 when the menu
        // is dismissed, which runs nothing.
        UINT chosen = static_cast<UINT>(TrackPopupMenu(
            menu.get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | TPM_LEFTALIGN, point.x,
            point.y, 0, owner, nullptr));
        if (chosen != 0) Run(static_cast<EditAction>(chosen));
    }

    // Each message that carries user input becomes an EditInput and goes to
    // RestrictedEdit::Respond with the Ctrl and Alt state. Pass lets the EDIT handle it and Refuse
    // swallows it; any other action is carried out on the model through Run and also swallowed.
    // Messages that are not input go straight to DefSubclassProc.
    static LRESULT CALLBACK RestrictedProc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam,
                                           UINT_PTR, DWORD_PTR data) {
        auto* self = reinterpret_cast<EditboxEx*>(data);
        std::optional<EditInput> input;
        bool control = false;
        bool alt = false;
        switch (message) {
            case WM_CHAR:
            case WM_UNICHAR:
            case WM_IME_CHAR:
                input = EditInput::Text;
                break;
            case WM_IME_COMPOSITION:
                // Only a composition carrying a result string counts as text; other composition
                // messages pass to the EDIT unchanged.
                if ((lparam & GCS_RESULTSTR) != 0) input = EditInput::Text;
                break;
            case WM_PASTE:
                input = EditInput::EditPaste;
                break;
            case WM_CUT:
                input = EditInput::EditCut;
                break;
            case WM_CLEAR:
                input = EditInput::EditClear;
                break;
            case WM_UNDO:
            case EM_UNDO:
                input = EditInput::EditUndo;
                break;
            case WM_KEYDOWN:
                input = KeyInput(wparam);
                // Ctrl is read for plain key presses only; WM_SYSKEYDOWN is the path of keys
                // pressed with Alt, so alt is set there instead.
                control = ControlKeyDown();
                break;
            case WM_SYSKEYDOWN:
                input = KeyInput(wparam);
                alt = true;
                break;
            case WM_CONTEXTMENU:
                // The box's own menu takes the place of the EDIT's built-in one; returning here
                // keeps the default menu from appearing.
                self->ShowMenu(lparam);
                return 0;
            case WM_NCDESTROY:
                // The subclass is removed as the EDIT is destroyed, and the message still goes on
                // to DefSubclassProc below.
                RemoveWindowSubclass(edit, RestrictedProc, kSubclassId);
                break;
            default:
                break;
        }
        if (input) {
            const EditAction action = RestrictedEdit::Respond(*input, control, alt);
            if (action != EditAction::Pass) {
                if (action != EditAction::Refuse) self->Run(action);
                return 0;
            }
        }
        return DefSubclassProc(edit, message, wparam, lparam);
    }

    // Text and selection in code page 936 bytes; it matches the EDIT only right after
    // ReadIntoModel or WriteFromModel.
    RestrictedEdit model_;
    // Owned here and lent to the EDIT by WM_SETFONT, so it must outlive the EDIT.
    UniqueFont font_;
    // Null before OnCreated and when CreateWindowExW failed.
    HWND edit_ = nullptr;
};

}  // namespace

// Gives out EditboxEx, which the unnamed namespace keeps local to this file, behind the Control
// interface.
std::unique_ptr<Control> MakeEditboxEx(ControlHost& host, const ControlDef& def) {
    return std::make_unique<EditboxEx>(host, def);
}

}  // namespace tk::win32
