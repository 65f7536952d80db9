/*
 * Tests RestrictedEdit, a model of an edit box whose text the user can change only through its own
 * commands. Respond maps an input and its Ctrl and Alt state to a refusal, a pass to the edit
 * control, or one of the box's commands. MenuState derives which menu items are enabled from the
 * text, the selection, the clipboard and a kept cut. Cut, Copy, Undo and SelectAll act on the text
 * and selection, with a single undo step, and SetText takes the program's own writes such as
 * wizard::FolderBoxText.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/edit_restriction.h"
#include "wizard/handlers.h"

namespace {

// What would change the text is refused, the box's own commands are taken from Ctrl and a
// letter, and caret and selection keys reach the edit control.
TEST(RestrictedEdit, EachInputIsRefusedPassedOnOrTakenAsACommand) {
    using tk::EditAction;
    using tk::EditInput;
    struct Case {
        const char* what;
        EditInput input;
        bool control;
        bool alt;
        EditAction action;
    };
    // Alt+Delete is passed on while Alt+Backspace is refused. The edit control's own undo is
    // refused, and only Ctrl+Z reaches the box's undo.
    const Case cases[] = {
        {"a typed character", EditInput::Text, false, false, EditAction::Refuse},
        {"Ctrl and a character", EditInput::Text, true, false, EditAction::Refuse},
        {"Alt and a character", EditInput::Text, false, true, EditAction::Refuse},
        {"the edit control's paste", EditInput::EditPaste, false, false, EditAction::Refuse},
        {"the edit control's cut", EditInput::EditCut, false, false, EditAction::Refuse},
        {"the edit control's clear", EditInput::EditClear, false, false, EditAction::Refuse},
        {"the edit control's undo", EditInput::EditUndo, true, false, EditAction::Refuse},
        {"Backspace", EditInput::Backspace, false, false, EditAction::Refuse},
        {"Delete (Shift: cut)", EditInput::Delete, false, false, EditAction::Refuse},
        {"Insert (Shift: paste)", EditInput::Insert, false, false, EditAction::Refuse},
        {"Ctrl+Backspace", EditInput::Backspace, true, false, EditAction::Refuse},
        {"Ctrl+Delete", EditInput::Delete, true, false, EditAction::Refuse},
        {"Ctrl+Insert", EditInput::Insert, true, false, EditAction::Refuse},
        {"Alt+Backspace (undo)", EditInput::Backspace, false, true, EditAction::Refuse},
        {"Alt+Delete", EditInput::Delete, false, true, EditAction::Pass},
        {"Ctrl+X", EditInput::KeyX, true, false, EditAction::Cut},
        {"Ctrl+C", EditInput::KeyC, true, false, EditAction::Copy},
        {"Ctrl+V", EditInput::KeyV, true, false, EditAction::Paste},
        {"Ctrl+Z", EditInput::KeyZ, true, false, EditAction::Undo},
        {"Ctrl+A", EditInput::KeyA, true, false, EditAction::SelectAll},
        {"X alone (its character comes as text)", EditInput::KeyX, false, false, EditAction::Pass},
        {"Alt+V", EditInput::KeyV, false, true, EditAction::Pass},
        {"an arrow key", EditInput::OtherKey, false, false, EditAction::Pass},
        {"Ctrl and an arrow key", EditInput::OtherKey, true, false, EditAction::Pass},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tk::RestrictedEdit::Respond(c.input, c.control, c.alt), c.action) << c.what;
    }
}

TEST(RestrictedEdit, MenuItemsAreEnabledOnlyWhenTheyHaveSomethingToActOn) {
    struct Case {
        const char* name;
        const char* text;
        std::size_t sel_start, sel_end;
        bool clipboard;
        bool cut_first;
        tk::EditMenuState state;
    };
    // Select all needs text. Undo needs a kept cut, and after cutting the whole text it is the
    // only item left enabled.
    const Case cases[] = {
        {"empty box", "", 0, 0, false, false, {false, false, false, false, false}},
        {"caret only", "C:\\KADU", 2, 2, false, false, {false, false, false, false, true}},
        {"selection", "C:\\KADU", 0, 3, false, false, {true, true, false, false, true}},
        {"clipboard text", "C:\\KADU", 2, 2, true, false, {false, false, true, false, true}},
        {"after a cut", "C:\\KADU", 0, 8, false, true, {false, false, false, true, false}},
    };
    for (const Case& c : cases) {
        // A fresh box for each case, so no cut carries over.
        tk::RestrictedEdit box;
        box.SetText(c.text);
        box.Select(c.sel_start, c.sel_end);
        if (c.cut_first) box.Cut();
        const tk::EditMenuState s = box.MenuState(c.clipboard);
        EXPECT_EQ(s.cut, c.state.cut) << c.name;
        EXPECT_EQ(s.copy, c.state.copy) << c.name;
        EXPECT_EQ(s.paste, c.state.paste) << c.name;
        EXPECT_EQ(s.undo, c.state.undo) << c.name;
        EXPECT_EQ(s.select_all, c.state.select_all) << c.name;
    }
}

TEST(RestrictedEdit, CutCopyUndoOnceAndSelectAll) {
    tk::RestrictedEdit box;
    box.SetText("D:\\Games\\KADU");
    // Indices 8 to 13, end excluded, are the last five characters, from the final backslash on.
    box.Select(8, 13);  // "\KADU"
    EXPECT_EQ(box.Copy(), "\\KADU");
    EXPECT_EQ(box.text(), "D:\\Games\\KADU");

    // The cut collapses the selection to a caret at its start, 8.
    EXPECT_EQ(box.Cut(), "\\KADU");
    EXPECT_EQ(box.text(), "D:\\Games");
    EXPECT_EQ(box.selection_start(), 8u);
    EXPECT_EQ(box.selection_end(), 8u);
    EXPECT_EQ(box.Cut(), std::nullopt);  // nothing selected: nothing cut, the cut is kept

    // Undo puts back both the text and the selection from 8 to 13.
    EXPECT_TRUE(box.Undo());
    EXPECT_EQ(box.text(), "D:\\Games\\KADU");
    EXPECT_EQ(box.selection_start(), 8u);
    EXPECT_EQ(box.selection_end(), 13u);
    EXPECT_FALSE(box.Undo());  // once

    box.SelectAll();
    EXPECT_EQ(box.Cut(), "D:\\Games\\KADU");
    EXPECT_TRUE(box.text().empty());
    // With the text empty there is nothing left to select.
    EXPECT_FALSE(box.MenuState(false).select_all);
}

TEST(RestrictedEdit, UndoAfterALaterBrowseGivesBackTheTextFromBeforeTheCut) {
    tk::RestrictedEdit box;
    // FolderBoxText appends the program folder name to the chosen folder without doubling a
    // trailing backslash. "C:\\" gives "C:\\KADU", while "D:\\软件" gets a separator added.
    box.SetText(wizard::FolderBoxText("C:\\"));
    box.SelectAll();
    box.Cut();
    box.SetText(wizard::FolderBoxText("D:\\软件"));  // the program's write keeps the cut
    EXPECT_EQ(box.text(), "D:\\软件\\KADU");
    // SetText keeps the saved cut, so undo returns the text from before the cut, not the text just
    // written.
    EXPECT_TRUE(box.Undo());
    EXPECT_EQ(box.text(), "C:\\KADU");
}

TEST(RestrictedEdit, SelectionIsClampedToTheText) {
    tk::RestrictedEdit box;
    box.SetText("C:\\KADU");
    // The ends are put in order, giving 2 and 9, and the end is then clamped to the 7 characters
    // of the text.
    box.Select(9, 2);
    EXPECT_EQ(box.selection_start(), 2u);
    EXPECT_EQ(box.selection_end(), 7u);
    EXPECT_EQ(box.Cut(), "\\KADU");
}

// The menu's captions, each followed by seven blanks.
TEST(RestrictedEdit, MenuCaptionsEndInSevenBlanks) {
    const std::pair<const char*, const char*> captions[] = {
        {tk::RestrictedEdit::kMenuCut, "剪切 (X)       "},
        {tk::RestrictedEdit::kMenuCopy, "复制 (C)       "},
        {tk::RestrictedEdit::kMenuPaste, "粘贴 (V)       "},
        {tk::RestrictedEdit::kMenuUndo, "撤销 (Z)       "},
        {tk::RestrictedEdit::kMenuSelectAll, "全部选择       "},
    };
    for (const auto& [caption, expected] : captions) {
        EXPECT_STREQ(caption, expected);
    }
}

}  // namespace
