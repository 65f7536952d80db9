# The window toolkit on Win32.

add_library(toolkit_win32 STATIC
    allocation_win.cpp
    button_ex_win.cpp
    choicebox_ex_win.cpp
    control_win.cpp
    editbox_ex_win.cpp
    gdiplus_win.cpp
    label_ex_win.cpp
    picture_ex_win.cpp
    progressbar_ex_win.cpp
    selectthefolder_ex_win.cpp
    tab_holder_win.cpp
    toolkit_win.cpp
    window_ex_win.cpp
)
target_link_libraries(toolkit_win32 PUBLIC
    toolkit_core system_win32 gdiplus comctl32 shlwapi ole32 uuid user32 gdi32 shell32 imm32)
