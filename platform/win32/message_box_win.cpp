// The system's message box as the wizard shows it, for its two notices (no folder chosen, a
// folder name code page 936 cannot write) and its two questions (a file that cannot be written,
// a folder that cannot be made). The fatal-error box is the toolkit's own.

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
