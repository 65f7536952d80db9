/*
 * Checks the font record stored for the first step label and the reader and writer for that
 * format. StoredFont pulls a control's record from the setup window's control definitions. The
 * tests compare the record byte for byte with a literal, rebuild it with EncodeFontRecord, and
 * parse it back with ParseFontRecord. They then check the defaults for an empty record and that
 * every cut-short prefix still parses.
 */
#include "platform/font_record.h"

#include <gtest/gtest.h>

#include "program/program.h"

namespace {

// Finds the control by name among the setup window's controls and returns its font record. The
// result is an empty view when no control matches or when the matching control has no record, and
// callers cannot tell these two cases apart.
std::string_view StoredFont(std::string_view control) {
    for (const tk::ControlDef& c : program::SetupWindow().controls) {
        if (c.name == control) return c.font;
    }
    return {};
}

TEST(FontRecord, StepLabelOneStoresTheExactRecord) {
    // The 55 bytes are 12 header bytes, a four-byte field, the four face bytes, and seven fields
    // of five bytes each. Each of those fields is a 0x7C followed by a four-byte value, low byte
    // first: 12 + 4 + 4 + 7 × 5 = 55.
    const unsigned char expected[55] = {
        0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x45, 0x58, 0x5F, 0x55, 0x49, 0x2D,  // header
        0x09, 0x00, 0x00, 0x00,                                                  // 9
        0xBA, 0xDA, 0xCC, 0xE5,                                                  // 黑体
        0x7C, 0x10, 0x00, 0x00, 0x00,                                            // size 16
        0x7C, 0x00, 0x00, 0x00, 0x00,                                            // style 0
        0x7C, 0xFF, 0x00, 0x00, 0x00,                                            // opacity 255
        0x7C, 0x04, 0x00, 0x00, 0x00,                                            // rendering mode 4
        0x7C, 0x00, 0x00, 0x00, 0x00,                                            // effect parameter
        0x7C, 0x00, 0x00, 0x00, 0x00,                                            // effect colour
        0x7C, 0xB9, 0x00, 0x00, 0x00,  // effect opacity 185
    };
    const std::string_view stored = StoredFont("标签EX1");
    ASSERT_EQ(stored.size(), 55u);
    EXPECT_EQ(stored, std::string_view(reinterpret_cast<const char*>(expected), 55));
    // Index 21 is 12 header bytes + 4 + 4 face bytes + the 0x7C separator. This is the byte the
    // step handlers need, so a record must be at least 22 bytes long.
    EXPECT_EQ(static_cast<unsigned char>(stored[21]), 16);  // byte 22 is the size's low byte

    const tk::FontSpec font{"黑体", 16, 0, 255, 4, 0, 0, 185};
    // Encoding the same spec must give the stored bytes back, so the encoder and the shipped
    // record cannot drift apart.
    EXPECT_EQ(tk::EncodeFontRecord(font), stored);
    // Only the first label carries a record. The others are empty and so use the default label
    // font.
    for (const char* other : {"标签EX2", "标签EX3", "标签EX4", "方法标签EX", "地址标签EX"}) {
        EXPECT_TRUE(StoredFont(other).empty()) << other;
    }
}

TEST(FontRecord, ReaderTakesThePiecesInOrder) {
    const tk::FontSpec parsed = tk::ParseFontRecord(StoredFont("标签EX1"));
    EXPECT_EQ(parsed.face, "黑体");
    EXPECT_EQ(parsed.size, 16);
    EXPECT_EQ(parsed.style, 0);
    EXPECT_EQ(parsed.opacity, 255);
    EXPECT_EQ(parsed.rendering, 4);
    EXPECT_EQ(parsed.effect_parameter, 0);
    EXPECT_EQ(parsed.effect_colour, 0u);
    EXPECT_EQ(parsed.effect_opacity, 185);

    // Values wider than one byte check that all four bytes of a field are read. Size 300 is
    // 0x012C, style 1|2 is 3, and colour 0xFFFFFF fills three bytes.
    const tk::FontSpec wide{"微软雅黑", 300, 1 | 2, 128, 6, 6, 0xFFFFFF, 255};
    const tk::FontSpec back = tk::ParseFontRecord(tk::EncodeFontRecord(wide));
    EXPECT_EQ(back.face, wide.face);
    EXPECT_EQ(back.size, 300);
    EXPECT_EQ(back.style, 3);
    EXPECT_EQ(back.effect_colour, 0xFFFFFFu);
}

TEST(FontRecord, EmptyMeansTheDefaultLabelFontAndDamagedRecordsDoNotBreakTheReader) {
    // An empty record gives the defaults rather than zeros: size 12, rendering and effect
    // parameter 6, white effect colour, full effect opacity and no face.
    const tk::FontSpec def = tk::ParseFontRecord("");
    EXPECT_EQ(def.size, 12);
    EXPECT_EQ(def.rendering, 6);
    EXPECT_EQ(def.effect_parameter, 6);
    EXPECT_EQ(def.effect_colour, 0xFFFFFFu);
    EXPECT_EQ(def.effect_opacity, 255);
    EXPECT_TRUE(def.face.empty());

    const std::string whole(StoredFont("标签EX1"));
    // No prefix may crash the reader. Once the cut passes byte 16 (header plus the four-byte
    // field), the face is whatever face bytes are present. For example, length 18 gives two face
    // bytes, and any length from 20 up gives all four, because substr stops at the end.
    for (std::size_t length = 1; length < whole.size(); ++length) {
        const tk::FontSpec cut = tk::ParseFontRecord(std::string_view(whole).substr(0, length));
        if (length > 16) {
            EXPECT_EQ(cut.face, std::string_view("黑体").substr(0, length - 16));
        }
    }
}

}  // namespace
