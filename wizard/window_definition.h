// The wizard window as stored: its settings, its 27 controls and their stacking. The handlers
// address controls by name, through the constants below, which the definition uses too: a name
// is spelled in this one place.
#pragma once

#include <span>
#include <string_view>

#include "platform/window_definition.h"

namespace wizard {

namespace control {

// In the window itself.
inline constexpr std::string_view kFrame = "窗口EX1";
inline constexpr std::string_view kWelcomeStep = "标签EX1";  // the step labels "欢迎" to "完成"
inline constexpr std::string_view kOptionsStep = "标签EX2";
inline constexpr std::string_view kInstallStep = "标签EX3";
inline constexpr std::string_view kFinishStep = "标签EX4";
inline constexpr std::string_view kPages = "选择夹EX1";    // the page container
inline constexpr std::string_view kTabHolder = "选择夹1";  // holds the page controls at first

// Page 1: welcome.
inline constexpr std::string_view kWelcomePicture = "图片框EX1";
inline constexpr std::string_view kWelcomeNext = "按钮EX1";    // "下一步"
inline constexpr std::string_view kWelcomeCancel = "按钮EX2";  // "取消"

// Page 2: options.
inline constexpr std::string_view kFolderPrompt = "标签EX5";
inline constexpr std::string_view kFolderHint = "标签EX6";
inline constexpr std::string_view kFolderBox = "编辑框EX1";
inline constexpr std::string_view kBrowse = "按钮EX6";         // "浏览"
inline constexpr std::string_view kOptionsBack = "按钮EX5";    // "上一步"
inline constexpr std::string_view kInstall = "按钮EX3";        // "安装"
inline constexpr std::string_view kOptionsCancel = "按钮EX4";  // "取消"

// Page 3: installation.
inline constexpr std::string_view kInstallPicture = "图片框EX2";
inline constexpr std::string_view kProgressBar = "安装进度EX";
inline constexpr std::string_view kPathLabel = "地址标签EX";
inline constexpr std::string_view kActionLabel = "方法标签EX";
inline constexpr std::string_view kInstallDone = "按钮EX7";    // "完成", disabled
inline constexpr std::string_view kInstallCancel = "按钮EX8";  // "取消", disabled

// Page 4: finish.
inline constexpr std::string_view kFinish = "按钮EX9";  // "完成"
inline constexpr std::string_view kSupportBox = "选择框EX3";
inline constexpr std::string_view kChangeLogBox = "选择框EX2";
inline constexpr std::string_view kRunProgramBox = "选择框EX1";

// The four step labels in step order.
inline constexpr std::string_view kStepLabels[] = {kWelcomeStep, kOptionsStep, kInstallStep,
                                                   kFinishStep};

}  // namespace control

// The face of the step labels' font record: the step moves find the size byte by its length.
inline constexpr std::string_view kStepFontFace = "黑体";

// The window as stored, its events answered through `bindings` (the program's, which sit above
// the wizard and the installation alike).
tk::WindowDef WindowDefinition(std::span<const tk::Binding> bindings);

}  // namespace wizard
