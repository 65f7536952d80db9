// The colours of the library's own looks that more than one control draws with, so that a
// control drawn without its skin matches the others.
#pragma once

#include "platform/win32/gdiplus_win.h"

namespace tk::win32::palette {

// The accent (check mark, focus, progress fill).
inline Gdiplus::Color Accent() { return Gdiplus::Color(255, 0x6A, 0x4C, 0xB8); }
// Captions of enabled controls, and of disabled ones.
inline Gdiplus::Color Ink() { return Gdiplus::Color(255, 0, 0, 0); }
inline Gdiplus::Color DisabledInk() { return Gdiplus::Color(255, 150, 152, 158); }
// The one-pixel border of a button or an edit box at rest.
inline Gdiplus::Color Border() { return Gdiplus::Color(255, 184, 190, 201); }
// The frame's title band where no frame picture gives it.
inline Gdiplus::Color TitleBand() { return Gdiplus::Color(255, 52, 60, 77); }

}  // namespace tk::win32::palette
