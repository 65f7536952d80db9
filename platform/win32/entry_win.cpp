// The program's entry: the Win32 toolkit and system services, the start-up routine, then the
// toolkit's exit processing with the start-up routine's result.
#include "platform/win32/system_win.h"
#include "platform/win32/toolkit_win.h"
#include "wizard/program.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    tk::win32::Win32System system;
    tk::win32::Win32Toolkit toolkit(instance, system);
    toolkit.Finish(wizard::StartUp(toolkit));
}
