// The shell's services: the folder browser, the user's special folders and shell links.

#include <shlobj.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/code_page.h"
#include "platform/win32/scoped_win.h"
#include "platform/win32/system_win.h"
#include "platform/win32/text_win.h"

namespace tk::win32 {
namespace {

// Keeps every top-level window of the calling thread disabled for its lifetime, then gives each
// its former enabled state back and makes the former foreground and active windows so again.
// The browser disables only its owner; the wizard's other windows (hidden ones included) must
// not take input behind the dialog either.
class ThreadWindowsDisabled {
  public:
    ThreadWindowsDisabled() : foreground_(::GetForegroundWindow()), active_(::GetActiveWindow()) {
        ::EnumThreadWindows(::GetCurrentThreadId(), &Collect, reinterpret_cast<LPARAM>(this));
        for (const Entry& entry : windows_) {
            if (entry.was_enabled) {
                ::EnableWindow(entry.window, FALSE);
            }
        }
    }
    ~ThreadWindowsDisabled() {
        for (const Entry& entry : windows_) {
            if (::IsWindow(entry.window)) {
                ::EnableWindow(entry.window, entry.was_enabled);
            }
        }
        if (foreground_ != nullptr && ::IsWindow(foreground_)) {
            ::SetForegroundWindow(foreground_);
        }
        if (active_ != nullptr && ::IsWindow(active_)) {
            ::SetActiveWindow(active_);
        }
    }
    ThreadWindowsDisabled(const ThreadWindowsDisabled&) = delete;
    ThreadWindowsDisabled& operator=(const ThreadWindowsDisabled&) = delete;

    // The active window as it was before anything was disabled: the dialog's owner.
    HWND active() const { return active_; }

  private:
    struct Entry {
        HWND window;
        BOOL was_enabled;
    };

    static BOOL CALLBACK Collect(HWND window, LPARAM self) {
        reinterpret_cast<ThreadWindowsDisabled*>(self)->windows_.push_back(
            {window, ::IsWindowEnabled(window)});
        return TRUE;
    }

    HWND foreground_;
    HWND active_;
    std::vector<Entry> windows_;
};

// The ANSI form of a path, or nothing when it would not name the same thing: the system's
// own ANSI call puts "?" for a character the code page lacks (España) or a look-alike for it
// (¥ as ￥), and either is a path to another folder or to none.
std::optional<std::string> ExactAnsi(const std::wstring& wide) {
    if (wide.empty()) {
        return std::string();
    }
    BOOL used_default = FALSE;
    const int length = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1,
                                             nullptr, 0, nullptr, &used_default);
    if (length <= 0 || used_default) {
        return std::nullopt;
    }
    std::string ansi(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, ansi.data(), length,
                          nullptr, &used_default);
    ansi.resize(static_cast<std::size_t>(length - 1));
    // Not every look-alike counts as a default character; the way back tells.
    if (used_default || Widen(ansi) != wide) {
        return std::nullopt;
    }
    return ansi;
}

// A drive root keeps its backslash ("C:\"), other folders come without one.
BrowsedFolder PathOfItem(const ScopedPidl& item) {
    wchar_t path[MAX_PATH] = {};
    if (!item || !::SHGetPathFromIDListW(item.get(), path)) {
        return {};
    }
    std::optional<std::string> ansi = ExactAnsi(path);
    if (!ansi) {
        return {std::string(), true};
    }
    return {std::move(*ansi), false};
}

int CsidlOf(int folder) {
    switch (folder) {
        case kDesktopFolder:
            return CSIDL_DESKTOPDIRECTORY;
        case kStartMenuFolder:
            return CSIDL_STARTMENU;
        default:
            return -1;
    }
}

}  // namespace

BrowsedFolder Win32System::BrowseForFolder(std::string_view title) {
    const std::string prompt(title);
    char display_name[MAX_PATH] = {};
    const ThreadWindowsDisabled disabled;

    BROWSEINFOA info = {};
    info.hwndOwner = disabled.active();
    info.pidlRoot = nullptr;
    info.pszDisplayName = display_name;
    info.lpszTitle = prompt.c_str();
    info.ulFlags = BIF_EDITBOX;
    const ScopedPidl chosen(::SHBrowseForFolderA(&info));
    return PathOfItem(chosen);
}

std::string Win32System::SpecialFolderPath(int folder) {
    const int csidl = CsidlOf(folder);
    char path[MAX_PATH] = {};
    if (csidl < 0 || !::SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE)) {
        return {};
    }
    std::string result(path);
    if (result.empty()) {
        return {};
    }
    // Callers join file names straight on; Wine, unlike some Windows versions, gives no
    // trailing backslash. A folder name may end in a character whose trail byte is a
    // backslash's (桌面乗), which is no separator.
    if (!EndsWithBackslash(result)) {
        result += '\\';
    }
    return result;
}

bool Win32System::CreateShortcut(std::string_view link_path, std::string_view target) {
    const std::string target_path(target);
    const std::wstring link = Widen(link_path);
    if (link.empty()) {
        return false;
    }
    ComPtr<IShellLinkA> shell_link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  shell_link.PutVoid()))) {
        return false;
    }
    ComPtr<IPersistFile> file;
    if (FAILED(shell_link.As(IID_IPersistFile, file))) {
        return false;
    }
    if (FAILED(shell_link->SetPath(target_path.c_str())) ||
        FAILED(shell_link->SetShowCmd(SW_SHOW))) {
        return false;
    }
    return SUCCEEDED(file->Save(link.c_str(), TRUE));
}

}  // namespace tk::win32
