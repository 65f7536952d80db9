/*
 * Writes and reads the font record byte string. EncodeFontRecord lays down the header, the
 * version, the face and seven fields each after a '|'; ParseFontRecord skips the first 16 bytes,
 * splits the rest at every '|' and assigns the pieces in that same field order.
 */
#include "platform/font_record.h"

#include <array>
#include <vector>

namespace tk {
namespace {

constexpr std::array<unsigned char, 12> kHeader = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10,
                                                   'E',  'X',  '_',  'U',  'I',  '-'};
constexpr std::int32_t kVersion = 9;
constexpr char kSeparator = '|';
// The header's 12 bytes plus the version's 4; parsing never compares them with kHeader or
// kVersion.
constexpr std::size_t kSkipped = kFontRecordFaceOffset;  // header and version, unchecked

void AppendLe32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

// A piece shorter than four bytes counts its missing high bytes as 0; extra bytes are ignored.
std::uint32_t ReadLe32(std::string_view piece) {
    std::uint32_t value = 0;
    // Byte i goes to bits 8i up: the one-byte piece 0x0C gives 12, and a five-byte piece stops
    // after four.
    for (std::size_t i = 0; i < piece.size() && i < 4; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(piece[i])) << (8 * i);
    }
    return value;
}

std::vector<std::string_view> Split(std::string_view rest) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        // Every '|' ends a piece, so n separators give n + 1 pieces, the first being the face; a
        // trailing '|' gives an empty last piece.
        std::size_t bar = rest.find(kSeparator, start);
        if (bar == std::string_view::npos) {
            pieces.push_back(rest.substr(start));
            return pieces;
        }
        pieces.push_back(rest.substr(start, bar - start));
        start = bar + 1;
    }
}

}  // namespace

std::string EncodeFontRecord(const FontSpec& font) {
    std::string out(kHeader.begin(), kHeader.end());
    AppendLe32(out, kVersion);
    out += font.face;
    // Signed fields go in as their bit pattern: -1 is written as FF FF FF FF.
    for (std::uint32_t field :
         {static_cast<std::uint32_t>(font.size), static_cast<std::uint32_t>(font.style),
          static_cast<std::uint32_t>(font.opacity), static_cast<std::uint32_t>(font.rendering),
          static_cast<std::uint32_t>(font.effect_parameter), font.effect_colour,
          static_cast<std::uint32_t>(font.effect_opacity)}) {
        out.push_back(kSeparator);
        AppendLe32(out, field);
    }
    return out;
}

FontSpec ParseFontRecord(std::string_view record) {
    // Only the empty record selects DefaultLabelFont; a record of 1 to 16 bytes gives the FontSpec
    // member defaults, whose effect parameter and effect opacity are 0 rather than 6 and 255.
    if (record.empty()) return DefaultLabelFont();
    FontSpec font;
    if (record.size() <= kSkipped) return font;
    std::vector<std::string_view> pieces = Split(record.substr(kSkipped));
    font.face = std::string(pieces[0]);
    // The null entry marks effect_colour, the one unsigned field, which the loop writes directly;
    // this order has to match the order EncodeFontRecord writes.
    std::int32_t* const fields[] = {
        &font.size, &font.style,         &font.opacity, &font.rendering, &font.effect_parameter,
        nullptr,    &font.effect_opacity};
    // The bound stops at the last piece present: pieces for the face and a size alone set the size
    // and leave the six later fields at their defaults.
    for (std::size_t i = 0; i < std::size(fields) && i + 1 < pieces.size(); ++i) {
        std::uint32_t value = ReadLe32(pieces[i + 1]);
        if (fields[i] == nullptr) {
            font.effect_colour = value;
        } else {
            *fields[i] = static_cast<std::int32_t>(value);
        }
    }
    return font;
}

FontSpec DefaultLabelFont() {
    FontSpec font;
    font.size = 12;
    font.style = 0;
    font.opacity = 255;
    font.rendering = 6;
    font.effect_parameter = 6;
    font.effect_colour = 0xFFFFFF;
    font.effect_opacity = 255;
    return font;
}

}  // namespace tk
