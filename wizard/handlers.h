// The wizard's own event handlers: the pages, the moves between steps, the folder choice and
// cancelling. The program binds them to the window's events (program/program.cpp); the
// installation run uses the step moves.
#pragma once

#include <string>

#include "platform/system.h"
#include "platform/toolkit.h"

namespace wizard {

// Created event: the four pages of 选择夹EX1 and the controls attached to them.
void SetUpPages(tk::Toolkit& ui, tk::System& os);

// "取消" on pages 1 to 3: ends the program at once with exit code 0.
void CancelSetup(tk::Toolkit& ui, tk::System& os);

// Step label change from `left` to `entered` (neighbouring steps): the font record of
// 标签EX1 at size 12 for the step left and 16 for the step entered, the lower label first.
// Gives back the record read, which the caller keeps as long as it needs it.
std::string HighlightStep(tk::Toolkit& ui, int left, int entered);

void ShowOptionsPage(tk::Toolkit& ui, tk::System& os);  // "下一步": step 1 -> 2
void ShowWelcomePage(tk::Toolkit& ui, tk::System& os);  // "上一步": step 2 -> 1
void ShowFinishPage(tk::Toolkit& ui, tk::System& os);   // step 3 -> 4, end of the run

// "浏览": the folder box gets the chosen folder's KADU sub-folder, or nothing when cancelled;
// a folder whose name code page 936 cannot write is refused with a message, the box unchanged.
void ChooseFolder(tk::Toolkit& ui, tk::System& os);
// What the folder box shows for a folder browser result.
std::string FolderBoxText(const std::string& browsed);

}  // namespace wizard
