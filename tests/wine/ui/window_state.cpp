// Prints the state of the top-level window whose caption is the argument, as
// "style=0x... zoomed=0|1 iconic=0|1 rect=left,top,right,bottom", or "none" when there is no
// such window. The Wine bench has no window manager, so X alone cannot tell whether the frame's
// caption buttons maximised or minimised the window.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/wine/kit.h"

int main() {
    const std::vector<std::string> arguments = kit::Arguments();
    if (arguments.size() != 2) return 2;
    const HWND window = FindWindowA(nullptr, arguments[1].c_str());
    if (window == nullptr) {
        kit::Print("none");
        return 0;
    }
    RECT rect{};
    GetWindowRect(window, &rect);
    char line[128];
    std::snprintf(line, sizeof line, "style=0x%08lX zoomed=%d iconic=%d rect=%ld,%ld,%ld,%ld",
                  static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE)),
                  IsZoomed(window) ? 1 : 0, IsIconic(window) ? 1 : 0, rect.left, rect.top,
                  rect.right, rect.bottom);
    kit::Print(line);
    return 0;
}
