// Separators in code page 936 texts. A Chinese character is a lead byte (0x81 to 0xFE) and a
// trail byte, and the trail may be 0x5C, the byte of a backslash (乗 is 81 5C): a scan for a
// backslash that looks at single bytes finds one inside such a character. These scans walk
// the text character by character instead.
#pragma once

#include <cstddef>
#include <string_view>

namespace tk {

constexpr bool IsLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// The byte offset of the last backslash that is a character of its own, or npos.
std::size_t LastBackslash(std::string_view text);

// Whether the text's last character is a backslash.
bool EndsWithBackslash(std::string_view text);

}  // namespace tk
