// Prints the state of the top-level window whose caption is the argument, as
// "style=0x... zoomed=0|1 iconic=0|1 rect=left,top,right,bottom", or "none" when there is no
// such window. The Wine bench has no window manager, so X alone cannot tell whether the frame's
// caption buttons maximised or minimised the window.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    HWND window = FindWindowA(nullptr, argv[1]);
    if (window == nullptr) {
        std::printf("none\n");
        return 0;
    }
    RECT rect{};
    GetWindowRect(window, &rect);
    std::printf("style=0x%08lX zoomed=%d iconic=%d rect=%ld,%ld,%ld,%ld\n",
                static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE)),
                IsZoomed(window) ? 1 : 0, IsIconic(window) ? 1 : 0, rect.left, rect.top, rect.right,
                rect.bottom);
    return 0;
}
