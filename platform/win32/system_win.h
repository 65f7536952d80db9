// tk::System on Win32: the ANSI (code page 936) Windows calls behind the wizard's file, shell,
// process and message-box operations.
#pragma once

// <windows.h> maps CreateDirectory, WriteFile and MessageBox to their A/W names. Were that left
// in place, a file that saw these macros would name the members CreateDirectoryA and so on, and
// a devirtualised call on this final class would reach for a function nobody defines. Including
// it here first and dropping the three macros keeps every file's view of the class the same;
// Windows code calls the A functions by their full names anyway.
#include <windows.h>
#undef CreateDirectory
#undef WriteFile
#undef MessageBox

#include <string>
#include <string_view>

#include "platform/system.h"

namespace tk::win32 {

class Win32System final : public tk::System {
  public:
    FileResult CreateDirectory(std::string_view path) override;
    FileResult WriteFile(std::string_view path, const std::uint8_t* bytes,
                         std::size_t size) override;

    int MessageBox(std::string_view text, std::string_view title, unsigned style) override;

    BrowsedFolder BrowseForFolder(std::string_view title) override;
    std::string SpecialFolderPath(int folder) override;
    bool CreateShortcut(std::string_view link_path, std::string_view target) override;

    bool StartProgram(std::string_view path) override;
    void OpenTextFile(std::string_view path) override;
};

// The system's text for an error code in the ANSI code page, without the line break it ends
// with; "错误 <code>" when the system has none.
std::string SystemErrorText(DWORD code);

}  // namespace tk::win32
