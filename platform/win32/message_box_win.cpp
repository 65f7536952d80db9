// The one message box the wizard shows.

#include <string>

#include "platform/win32/system_win.h"

namespace tk::win32 {

// No owner, but task-modal: every top-level window of the thread stays disabled until the
// user answers, as an owned box would keep its owner.
int Win32System::MessageBox(std::string_view text, std::string_view title, unsigned style) {
    const std::string body(text);
    const std::string caption(title);
    return ::MessageBoxA(nullptr, body.c_str(), caption.c_str(), style | MB_TASKMODAL);
}

}  // namespace tk::win32
