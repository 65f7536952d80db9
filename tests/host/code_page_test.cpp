#include <gtest/gtest.h>

#include <string_view>

// Every program text is a code page 936 byte string; the build compiles the UTF-8 sources so.
TEST(CodePage, LiteralsAreGbkBytes) {
    constexpr std::string_view path = "D:\\软件";
    EXPECT_EQ(path.size(), 7u);
    EXPECT_EQ(std::string_view("软"), std::string_view("\xC8\xED"));
    EXPECT_EQ(std::string_view("\\Skin\\碧绿草地.xqv").size(), 18u);
}
