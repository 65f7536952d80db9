/*
 * Checks wizard::SetUpPages against the fake platform. The tests cover the exact call sequence,
 * which control sits on which of the four tab pages, and how the fake's page model shows controls
 * when the current page changes. Writes of the current page number or of a number outside 1 to 4
 * must change nothing.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/host/fake_platform.h"
#include "wizard/handlers.h"

namespace {

// There are four page additions with titles 1 to 4, then a handle lookup and an attach for each of
// the twenty controls. The two page-3 buttons are disabled right after they are attached: 4 + 2 ×
// 20 + 2 = 46 calls.
std::vector<std::string> ExpectedSetUpCalls() {
    std::vector<std::string> calls;
    for (const char* title : {"1", "2", "3", "4"}) {
        calls.push_back(std::string("add page 选择夹EX1 ") + title + " 0");
    }
    auto attach = [&](int page, const char* control) {
        calls.push_back(std::string("handle ") + control);
        calls.push_back("attach 选择夹EX1 " + std::to_string(page) + " " + control);
    };
    for (const char* c : {"图片框EX1", "按钮EX1", "按钮EX2"}) attach(1, c);
    for (const char* c :
         {"按钮EX3", "按钮EX4", "按钮EX5", "标签EX5", "标签EX6", "编辑框EX1", "按钮EX6"}) {
        attach(2, c);
    }
    attach(3, "按钮EX7");
    attach(3, "按钮EX8");
    calls.push_back("write 按钮EX7.disabled 1");
    calls.push_back("write 按钮EX8.disabled 1");
    for (const char* c : {"方法标签EX", "地址标签EX", "安装进度EX", "图片框EX2"}) attach(3, c);
    for (const char* c : {"选择框EX1", "选择框EX2", "选择框EX3", "按钮EX9"}) attach(4, c);
    return calls;
}

TEST(PageSetUp, IsTheFixedSequenceOf46Calls) {
    fake::Platform ui;
    wizard::SetUpPages(ui, ui);
    const std::vector<std::string> expected = ExpectedSetUpCalls();
    EXPECT_EQ(expected.size(), 46u);
    EXPECT_EQ(ui.trace, expected);
    EXPECT_EQ(ui.pages.current(), 1);
    EXPECT_EQ(ui.Int("按钮EX7", tk::Prop::Disabled), 1);
    EXPECT_EQ(ui.Int("按钮EX8", tk::Prop::Disabled), 1);
}

// Sets, so that comparisons ignore order.
const std::map<int, std::set<std::string>> kPageControls = {
    {1, {"图片框EX1", "按钮EX1", "按钮EX2"}},
    {2, {"按钮EX3", "按钮EX4", "按钮EX5", "标签EX5", "标签EX6", "编辑框EX1", "按钮EX6"}},
    {3, {"按钮EX7", "按钮EX8", "方法标签EX", "地址标签EX", "安装进度EX", "图片框EX2"}},
    {4, {"选择框EX1", "选择框EX2", "选择框EX3", "按钮EX9"}},
};

// Only the twenty listed controls are checked. A shown control outside this table would go
// unnoticed.
std::set<std::string> Shown(const fake::Platform& ui) {
    std::set<std::string> shown;
    for (const auto& [page, controls] : kPageControls) {
        for (const std::string& c : controls) {
            if (ui.pages.Shows(ui.HandleOf(c))) shown.insert(c);
        }
    }
    return shown;
}

TEST(PageSetUp, EachPageShowsExactlyItsControls) {
    fake::Platform ui;
    wizard::SetUpPages(ui, ui);
    int on_pages = 0;
    for (const auto& [page, controls] : kPageControls) {
        for (const std::string& c : controls) {
            EXPECT_EQ(ui.pages.PageOf(ui.HandleOf(c)), page) << c;
            ++on_pages;
        }
    }
    EXPECT_EQ(on_pages, 20);
    // The sequence moves forward and back so that leftovers from an earlier page would show up.
    for (int page : {1, 2, 3, 4, 1, 4, 3, 2}) {  // start on 1, then moves back and forth
        ui.WriteInt("选择夹EX1", tk::Prop::CurrentPage, page);
        EXPECT_EQ(Shown(ui), kPageControls.at(page)) << "page " << page;
    }
    // Controls never attached report page 0, including the labels, the window and the tab control
    // itself.
    for (const char* never : {"标签EX1", "标签EX4", "窗口EX1", "选择夹EX1", "选择夹1"}) {
        EXPECT_EQ(ui.pages.PageOf(ui.HandleOf(never)), 0) << never;
    }
}

TEST(PageSetUp, WritingTheCurrentPageOrOneOutsideTheRangeChangesNothing) {
    fake::Platform ui;
    wizard::SetUpPages(ui, ui);
    ui.WriteInt("选择夹EX1", tk::Prop::CurrentPage, 2);
    // Page 2 is already current, and 0, 5 and -1 lie outside 1 to 4.
    for (int page : {2, 0, 5, -1}) {
        ui.WriteInt("选择夹EX1", tk::Prop::CurrentPage, page);
        EXPECT_EQ(ui.pages.current(), 2) << page;
        EXPECT_EQ(Shown(ui), kPageControls.at(2)) << page;
    }
}

}  // namespace
