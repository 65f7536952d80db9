// The message box, answered from a second thread: its text and title, the answer it gives back,
// and that it keeps the thread's windows disabled while it is open although it has no owner.

#include <string>

#include "platform/win32/system_win.h"
#include "tests/wine/check.h"
#include "tests/wine/kit.h"
#include "tests/wine/system/dialog_driver.h"

namespace {

using systest::ScopedWindow;

// What the second thread saw while the box was open.
struct Seen {
    bool found = false;
    bool has_text = false;
    std::string title;
    HWND owner = nullptr;
    BOOL window_enabled = TRUE;
    bool clicked = false;
};

Seen AnswerBox(const systest::DrivenDialog& driven, HWND window, const std::string& text,
               int button) {
    Seen seen;
    const HWND box = driven.Await(10000);
    if (box == nullptr) {
        return seen;
    }
    seen.found = true;
    seen.title = kit::TextOf(box);
    seen.has_text = kit::HasChildWithText(box, text);
    seen.owner = ::GetWindow(box, GW_OWNER);
    seen.window_enabled = ::IsWindowEnabled(window);
    const HWND answer = ::GetDlgItem(box, button);
    seen.clicked = answer != nullptr;
    ::SendMessageA(answer != nullptr ? answer : box, answer != nullptr ? BM_CLICK : WM_CLOSE, 0, 0);
    return seen;
}

}  // namespace

int main() {
    tk::win32::Win32System system;
    // Stands in for the wizard's window: not the box's owner, still to be disabled.
    const ScopedWindow wizard("向导", true, true);

    struct Row {
        const char* name;
        unsigned style;
        int button;
        int answer;
    };
    const Row rows[] = {
        {"retry", tk::kMbAbortRetryIgnore | tk::kMbIconError, IDRETRY, tk::kIdRetry},
        {"ignore", tk::kMbAbortRetryIgnore | tk::kMbIconError, IDIGNORE, tk::kIdIgnore},
        {"abort", tk::kMbAbortRetryIgnore | tk::kMbIconError, IDABORT, tk::kIdAbort},
        {"ok", tk::kMbOk | tk::kMbIconInformation, IDOK, tk::kIdOk},
    };
    const std::string text = "请选择安装目录。";
    const std::string title = "提示 标题";
    for (const Row& row : rows) {
        check::Case c(row.name);
        Seen seen;
        systest::DrivenDialog driven([&](const systest::DrivenDialog& self) {
            seen = AnswerBox(self, wizard.get(), text, row.button);
        });
        const int answer = system.MessageBox(text, title, row.style);
        driven.Returned();
        CHECK(seen.found);
        CHECK(seen.clicked);
        CHECK_EQ(answer, row.answer);
        CHECK_EQ(seen.title, title);
        CHECK(seen.has_text);
        CHECK(seen.owner == nullptr);
        CHECK(!seen.window_enabled);
        CHECK(::IsWindowEnabled(wizard.get()));
    }
    return check::Summary();
}
