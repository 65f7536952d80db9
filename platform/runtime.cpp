/*
 * Builds the runtime error text and runs the stored exit routine.
 */
#include "platform/runtime.h"

namespace tk {

std::string FatalErrorText(int code, std::string_view message) {
    std::string text = "运行时出错!\r\n\r\n";
    if (code != 0) {
        text += "错误代码：";
        text += std::to_string(code);
        text += "\r\n\r\n";
    }
    if (!message.empty()) {
        text += "错误信息：";
        text += message;
        text += "\r\n";
    }
    return text;
}

void ExitSlot::Run() {
    // Clearing routine_ before the call lets a routine run at most once, even if it calls Run
    // again.
    Routine routine = routine_;
    routine_ = nullptr;
    if (routine != nullptr) routine();
}

}  // namespace tk
