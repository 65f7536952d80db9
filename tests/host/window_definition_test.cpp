/*
 * Checks the wizard window definition that program::SetupWindow returns. It covers the fixed
 * window settings and that all 27 controls have distinct names. It checks that the bindings are
 * exactly one Created binding to wizard::SetUpPages plus bindings on the nine listed buttons. It
 * then runs SetUpPages on a fake platform and checks that each control lands on the page its tab
 * names.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "program/program.h"
#include "tests/host/fake_platform.h"
#include "wizard/handlers.h"

namespace {

const tk::WindowDef& W() { return program::SetupWindow(); }

TEST(WindowDefinition, WindowSettings) {
    EXPECT_EQ(W().caption, "Tesmira 1.2-新春特别版 安装程序");
    EXPECT_EQ(W().width, 600);
    EXPECT_EQ(W().height, 460);
    EXPECT_TRUE(W().centred);
    EXPECT_FALSE(W().border);
    EXPECT_EQ(W().icon, "DEFAULT_ICON");
    EXPECT_EQ(W().controls.size(), 27u);
    std::set<std::string_view> names;
    // A set drops duplicates, so 27 names from 27 controls means no two controls share a name,
    // which the page test relies on when it looks up handles by name.
    for (const tk::ControlDef& c : W().controls) names.insert(c.name);
    EXPECT_EQ(names.size(), 27u);
}

TEST(WindowDefinition, NineButtonsAndTheCreatedEventAreTheOnlyBindings) {
    std::set<std::string_view> bound;
    int created = 0;
    for (const tk::Binding& b : W().bindings) {
        ASSERT_NE(b.handler, nullptr);
        if (b.event == tk::Event::Created) {
            ++created;
            // The Created event belongs to the window itself, so its binding names no control.
            EXPECT_TRUE(b.control.empty());
            EXPECT_EQ(b.handler, &wizard::SetUpPages);
            continue;
        }
        // Several bindings on one button collapse into one entry here, so only which controls are
        // bound is checked, not how often.
        bound.insert(b.control);
    }
    EXPECT_EQ(created, 1);
    EXPECT_EQ(bound,
              (std::set<std::string_view>{"按钮EX1", "按钮EX2", "按钮EX3", "按钮EX4", "按钮EX5",
                                          "按钮EX6", "按钮EX7", "按钮EX8", "按钮EX9"}));
}

// The set-up attaches each control to the page with the number of its tab in the definition.
TEST(WindowDefinition, EveryControlsTabIsThePageTheSetUpPutsItOn) {
    fake::Platform ui;
    // The same fake serves as both arguments, so every page the set-up makes is recorded in
    // ui.pages.
    wizard::SetUpPages(ui, ui);
    int page_controls = 0;
    for (const tk::ControlDef& c : W().controls) {
        if (c.parent.empty()) {
            // A control with no parent stands in the window itself and must report page 0.
            EXPECT_EQ(ui.pages.PageOf(ui.HandleOf(c.name)), 0) << c.name;
            continue;
        }
        ++page_controls;
        EXPECT_EQ(c.parent, "选择夹1");
        EXPECT_EQ(ui.pages.PageOf(ui.HandleOf(c.name)), c.tab) << c.name;
        // Inside the page area, buttons below the pictures.
        EXPECT_LE(c.place.top + c.place.height, 312) << c.name;
    }
    // 20 of the 27 controls sit inside 选择夹1, so 7 stand directly in the window.
    EXPECT_EQ(page_controls, 20);
}

}  // namespace
