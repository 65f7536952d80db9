#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Every program text is a code page 936 byte string; the build compiles the UTF-8 sources so.
TEST(CodePage, LiteralsAreGbkBytes) {
    constexpr std::string_view path = "D:\\软件";
    EXPECT_EQ(path.size(), 7u);
    EXPECT_EQ(std::string_view("软"), std::string_view("\xC8\xED"));
    EXPECT_EQ(std::string_view("\\Skin\\碧绿草地.xqv").size(), 18u);
    // The characters whose trail byte is a backslash's byte, as the scans below meet them.
    EXPECT_EQ(std::string_view("乗"), std::string_view("\x81\x5C"));
    EXPECT_EQ(std::string_view("運"), std::string_view("\xDF\x5C"));
}

// A backslash's byte as the trail of a Chinese character is no separator: a byte-wise scan
// would cut 安装乗.exe inside 乗, or take 桌面乗 for a path that already ends in one.
TEST(CodePage, BackslashesAreFoundCharacterByCharacter) {
    constexpr auto npos = std::string_view::npos;
    struct Case {
        std::string_view text;
        std::size_t last;
        bool ends_with;
    };
    const Case cases[] = {
        {"", npos, false},
        {"C:\\", 2, true},
        {"C:\\Program Files\\setup.exe", 16, false},
        {"setup.exe", npos, false},
        {"\\\\server\\share\\", 14, true},
        {"D:\\软件", 2, false},
        {"C:\\安装乗.exe", 2, false},          // 乗 inside the name
        {"C:\\users\\me\\桌面乗", 11, false},  // 乗 at the end
        {"C:\\運", 2, false},
        {"乗", npos, false},
        {"乗\\KADU", 2, false},  // 乗 before a real backslash
        {"C:\\乗運\\", 7, true},
        {"C:\\a\\\x81", 4, false},  // a lead byte that ends the text stands alone
        {"C:\\\x80\\", 4, true},    // 0x80 and 0xFF are no lead bytes
        {"C:\\\xFF\\", 4, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tk::LastBackslash(c.text), c.last) << c.text;
        EXPECT_EQ(tk::EndsWithBackslash(c.text), c.ends_with) << c.text;
    }
}

}  // namespace
