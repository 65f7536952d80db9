// The folder browser, driven from a second thread through its tree view: the path each choice
// gives, and the state of the calling thread's windows while the dialog is open and after it.

// commctrl.h does not include the Windows basics it builds on.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <string>
#include <vector>

#include "platform/win32/system_win.h"
#include "platform/win32/text_win.h"
#include "tests/wine/check.h"
#include "tests/wine/kit.h"
#include "tests/wine/system/dialog_driver.h"
#include "tests/wine/system/scratch_folder.h"

namespace {

using systest::ScopedWindow;

// Watchdogs on the dialog's showing up, and on a label in the tree once its parent is
// expanded: Wine fills a folder's children as it handles the expansion, and the label is there
// within a fifth of a second under emulation. A label that is missing costs its wait on every
// row that walks through it: five rows go through "(C:)".
constexpr int kWaitMs = 10000;
constexpr int kFindWaitMs = 2000;

// The calling thread's windows as the test sets them up.
struct Windows {
    HWND owner;            // visible and active: the dialog's owner
    HWND hidden_enabled;   // must be disabled while the dialog is open
    HWND hidden_disabled;  // must stay disabled afterwards
};

// What the second thread saw and did.
struct Seen {
    bool found = false;
    std::string missing_item;  // the label it could not find in the tree, if any
    HWND owner = nullptr;
    bool has_title = false;
    BOOL owner_enabled = TRUE;
    BOOL hidden_enabled = TRUE;
    bool clicked = false;
};

std::string ItemText(HWND tree, HTREEITEM item) {
    char text[MAX_PATH] = {};
    TVITEMA info = {};
    info.mask = TVIF_TEXT;
    info.hItem = item;
    info.pszText = text;
    info.cchTextMax = MAX_PATH;
    ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info));
    return text;
}

// Expands `parent` and finds the child whose label holds `label`; the shell fills a folder's
// children only as it is expanded, so it keeps looking for a while.
HTREEITEM ExpandAndFind(HWND tree, HTREEITEM parent, const std::string& label) {
    ::SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
    HTREEITEM found = nullptr;
    kit::WaitUntil(
        [&] {
            auto child = reinterpret_cast<HTREEITEM>(::SendMessageA(
                tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent)));
            for (; child != nullptr;
                 child = reinterpret_cast<HTREEITEM>(::SendMessageA(
                     tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child)))) {
                if (ItemText(tree, child).find(label) != std::string::npos) {
                    found = child;
                    return true;
                }
            }
            return false;
        },
        kFindWaitMs);
    return found;
}

// Walks the labels down from the desktop, selects the last item reached and presses `button`.
Seen Drive(const systest::DrivenDialog& driven, const Windows& windows, const std::string& title,
           const std::vector<std::string>& path, int button) {
    Seen seen;
    const HWND dialog = driven.Await(kWaitMs);
    if (dialog == nullptr) {
        return seen;
    }
    seen.found = true;
    seen.owner = ::GetWindow(dialog, GW_OWNER);
    seen.has_title = kit::HasChildWithText(dialog, title);
    seen.owner_enabled = ::IsWindowEnabled(windows.owner);
    seen.hidden_enabled = ::IsWindowEnabled(windows.hidden_enabled);

    const HWND tree = kit::FindChildOfClass(dialog, "SysTreeView32");
    auto item = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    for (const std::string& label : path) {
        item = item != nullptr ? ExpandAndFind(tree, item, label) : nullptr;
        if (item == nullptr) {
            seen.missing_item = label;
            break;
        }
    }
    if (item != nullptr) {
        ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    }
    // A label not found means the choice is not what the row expects: cancel instead.
    const HWND answer = ::GetDlgItem(dialog, item != nullptr ? button : IDCANCEL);
    seen.clicked = answer != nullptr && item != nullptr;
    if (answer != nullptr) {
        ::SendMessageA(answer, BM_CLICK, 0, 0);
    } else {
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    return seen;
}

// A folder created and removed by its UTF-16 name, which the ANSI calls of ScratchFolder cannot
// reach when code page 936 cannot write it.
class WideFolder {
  public:
    WideFolder(const std::string& parent, const std::wstring& name) {
        path_ = tk::win32::Widen(parent) + L"\\" + name;
        ::CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~WideFolder() { ::RemoveDirectoryW(path_.c_str()); }
    WideFolder(const WideFolder&) = delete;
    WideFolder& operator=(const WideFolder&) = delete;

  private:
    std::wstring path_;
};

}  // namespace

int main() {
    const kit::OleApartment com;
    CHECK(com.ok());
    tk::win32::Win32System system;

    const ScopedWindow owner("安装向导", true, true);
    const ScopedWindow hidden_enabled("隐藏", false, true);
    const ScopedWindow hidden_disabled("隐藏 已禁用", false, false);
    const Windows windows{owner.get(), hidden_enabled.get(), hidden_disabled.get()};

    // A folder of our own in the root of C:, to be chosen by its label.
    const systest::ScratchFolder chosen("tesmira 浏览", "C:\\");
    const std::string chosen_label = chosen.path().substr(3);
    // Names code page 936 cannot write: ñ has no form there, ¥ only a look-alike (￥) that
    // names another folder. The tree's ANSI labels show them garbled, so they are found by
    // what comes first.
    const WideFolder spanish(chosen.path(), L"Espa\u00F1a");
    const WideFolder yen(chosen.path(), L"Yen \u00A5");

    struct Row {
        const char* name;
        std::vector<std::string> path;
        int button;
        std::string expected;
        bool refused = false;
    };
    const Row rows[] = {
        {"drive root keeps its backslash", {"我的电脑", "(C:)"}, IDOK, "C:\\"},
        {"sub-folder has none", {"我的电脑", "(C:)", chosen_label}, IDOK, chosen.path()},
        {"cancel", {"我的电脑", "(C:)"}, IDCANCEL, ""},
        {"item without a file-system path", {"我的电脑"}, IDOK, ""},
        {"name outside the code page", {"我的电脑", "(C:)", chosen_label, "Espa"}, IDOK, "", true},
        {"name with only a look-alike", {"我的电脑", "(C:)", chosen_label, "Yen "}, IDOK, "", true},
    };
    const std::string title = "请选择：";
    for (const Row& row : rows) {
        check::Case c(row.name);
        ::SetForegroundWindow(owner.get());
        ::SetActiveWindow(owner.get());
        const HWND foreground = ::GetForegroundWindow();

        Seen seen;
        systest::DrivenDialog driven([&](const systest::DrivenDialog& self) {
            seen = Drive(self, windows, title, row.path, row.button);
        });
        const tk::BrowsedFolder result = system.BrowseForFolder(title);
        driven.Returned();

        CHECK(seen.found);
        CHECK_EQ(seen.missing_item, std::string());
        CHECK(seen.clicked);
        CHECK_EQ(result.path, row.expected);
        CHECK_EQ(result.refused, row.refused);
        CHECK(seen.owner == owner.get());
        CHECK(seen.has_title);
        CHECK(!seen.owner_enabled);
        CHECK(!seen.hidden_enabled);

        CHECK(::IsWindowEnabled(owner.get()));
        CHECK(::IsWindowEnabled(hidden_enabled.get()));
        CHECK(!::IsWindowEnabled(hidden_disabled.get()));
        CHECK(::GetActiveWindow() == owner.get());
        CHECK(::GetForegroundWindow() == foreground);
    }
    return check::Summary();
}
