// The program's entry: the toolkit runs the program's start-up routine and ends the process
// with its result.
#include "platform/win32/toolkit_win.h"
#include "program/program.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    tk::win32::RunProgram(instance, program::StartUp);
}
