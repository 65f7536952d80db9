// The component library's font record: the byte string a LabelEx keeps as its font.
//   12-byte header, the value 9, the face (code page 936, no terminator), then size, style,
//   opacity, rendering mode, effect parameter, effect colour and effect opacity, each a
//   32-bit little-endian value preceded by the single byte '|'. 51 + face bytes in all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tk {

struct FontSpec {
    std::string face;        // code page 936
    std::int32_t size = 12;  // em size
    std::int32_t style = 0;  // GDI+ style bits: 1 bold, 2 italic, 4 underline, 8 strikeout
    std::int32_t opacity = 255;
    std::int32_t rendering = 6;  // 0..5 GDI+ text rendering hint, 6 the library's text effect
    std::int32_t effect_parameter = 0;
    std::uint32_t effect_colour = 0;
    std::int32_t effect_opacity = 0;
};

// Where the face starts: after the header and the version.
inline constexpr std::size_t kFontRecordFaceOffset = 16;

// Where the size's lowest byte lies in a record whose face takes `face_bytes` bytes: after the
// face and the separator that follows it.
constexpr std::size_t FontRecordSizeOffset(std::size_t face_bytes) {
    return kFontRecordFaceOffset + face_bytes + 1;
}

std::string EncodeFontRecord(const FontSpec& font);

// Reads a record as a label does: skips the first 16 bytes unchecked, splits the rest at every
// '|' and takes the pieces in order; a short piece counts its missing high bytes as 0 and a
// missing piece keeps the default. An empty record selects the default label font.
FontSpec ParseFontRecord(std::string_view record);

// The default label font: size 12, style 0, opacity 255, rendering 6, effect parameter 6,
// effect colour white, effect opacity 255. `face` is left empty: the first installed of
// "微软雅黑", "黑体", "宋体" is the drawing side's choice.
FontSpec DefaultLabelFont();

}  // namespace tk
