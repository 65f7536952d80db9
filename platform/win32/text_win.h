// Code page 936 bytes <-> UTF-16, through the ANSI code page as every text of the program is:
// for the wide calls of the system and of GDI+. The Windows-side tests convert with this pair
// too (tests/wine/kit.h), so they read a text as the program writes it.
#pragma once

#include <string>
#include <string_view>

namespace tk::win32 {

std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

}  // namespace tk::win32
