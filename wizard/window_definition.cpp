// The wizard window as stored: its settings, its 27 controls and their stacking.
// Page controls lie on the tabs of 选择夹1 until the page set-up moves them onto the pages of
// 选择夹EX1; their places are measured inside their container.
#include "wizard/window_definition.h"

#include "platform/font_record.h"

namespace wizard {
namespace {

using namespace control;
using tk::ControlDef;
using tk::Place;
using K = tk::ControlKind;

// 标签EX1's font record: "黑体" 16, regular, opacity 255, anti-alias hint (4), effect fields
// 0, 0, 185. The size's low byte is byte 22 of the record.
constexpr char kStepFontBytes[] =
    "\xFF\xD8\xFF\xE0\x00\x10"
    "EX_UI-"            // header
    "\x09\x00\x00\x00"  // version
    "黑体"
    "|"
    "\x10\x00\x00\x00"  // size
    "|"
    "\x00\x00\x00\x00"  // style
    "|"
    "\xFF\x00\x00\x00"  // opacity
    "|"
    "\x04\x00\x00\x00"  // rendering mode
    "|"
    "\x00\x00\x00\x00"  // effect parameter
    "|"
    "\x00\x00\x00\x00"  // effect colour
    "|"
    "\xB9\x00\x00\x00";  // effect opacity
// The size is taken from the array, less its terminating zero, rather than from a C-string length.
// The header already holds a zero byte as its fifth byte, so a length found by scanning for zero
// would cut the record short.
constexpr std::string_view kStepFont{kStepFontBytes, sizeof(kStepFontBytes) - 1};
// Checked at compile time: the face must sit at the toolkit's face offset. The step labels locate
// the size byte from that offset plus the face's length, so any change to the header or version
// bytes that shifts the face fails the build instead of writing the size into the wrong byte.
static_assert(kStepFont.substr(tk::kFontRecordFaceOffset, kStepFontFace.size()) == kStepFontFace);

// Captions of the tab holder's four tabs; the helpers' tab argument counts them from 1.
constexpr std::string_view kTabs[] = {"1", "2", "3", "4"};

// The alignment and look numbers are passed through to the toolkit unchanged.
constexpr int kCentred = 4;       // alignment: centred both ways
constexpr int kLeftCentred = 1;   // left, centred vertically
constexpr int kButtonLook = 101;  // the library's default looks by number
constexpr int kEditLook = 103;
constexpr int kPictureFrameLook = 104;
constexpr int kCheckboxLook = 107;
constexpr int kPageContainerLook = 114;

constexpr std::string_view kGreyButton = "SKIN_BUTTON";  // "灰色按钮"

// A page button on the tab holder. It takes the grey button skin instead of a default look, while
// 浏览 is defined separately with kButtonLook.
ControlDef Button(std::string_view name, int tab, Place place, std::string_view caption) {
    return {.name = name,
            .kind = K::ButtonEx,
            .parent = kTabHolder,
            .tab = tab,
            .place = place,
            .text = caption,
            .skin = kGreyButton};
}

// The parent is passed in, so the step labels can be placed directly in the window while the
// installation page's labels go on the tab holder.
ControlDef Label(std::string_view name, std::string_view parent, int tab, Place place,
                 std::string_view caption, int alignment) {
    return {.name = name,
            .kind = K::LabelEx,
            .parent = parent,
            .tab = tab,
            .place = place,
            .text = caption,
            .alignment = alignment};
}

// Every check box goes on tab 4, the finish page; `checked` is the state shown before the user
// changes it.
ControlDef CheckBox(std::string_view name, Place place, std::string_view caption, bool checked) {
    return {.name = name,
            .kind = K::ChoiceboxEx,
            .parent = kTabHolder,
            .tab = 4,
            .place = place,
            .text = caption,
            .default_look = kCheckboxLook,
            .checked = checked};
}

ControlDef Picture(std::string_view name, int tab, Place place, std::string_view picture) {
    return {.name = name,
            .kind = K::PictureEx,
            .parent = kTabHolder,
            .tab = tab,
            .place = place,
            .default_look = kPictureFrameLook,
            .picture = picture};
}

// All four step labels are 40 by 26 at top 96, each one 56 further right: 56, 112, 168 and 224.
// Only 欢迎 stores kStepFont; the others start with no font. HighlightStep reads 欢迎's record and
// writes it back to two labels with the size byte changed, so moving from step 1 to 2 gives 欢迎
// size 12 and 选项 size 16.
ControlDef StepLabel(std::string_view name, int left, std::string_view caption,
                     std::string_view font) {
    ControlDef label = Label(name, "", 0, {left, 96, 40, 26}, caption, kCentred);
    label.font = font;
    return label;
}

// There are seven controls in the window and 20 on the tabs, 27 in all. The page set-up attaches
// exactly those 20 to 选择夹EX1.
const ControlDef kControls[] = {
    // Placed directly in the window.
    {.name = kFrame,
     .kind = K::WindowEx,
     .place = {0, 0, 500, 300},
     .skin = "SKIN_FRAME",
     .frame_style = 3,
     .caption_button_skin = "SKIN_CAPTION",
     .transparent = true,
     .opacity = 255},
    StepLabel(kWelcomeStep, 56, "欢迎", kStepFont),
    StepLabel(kOptionsStep, 112, "选项", ""),
    StepLabel(kInstallStep, 168, "安装", ""),
    StepLabel(kFinishStep, 224, "完成", ""),
    {.name = kPages,
     .kind = K::SelectthefolderEx,
     .place = {22, 128, 560, 312},
     .default_look = kPageContainerLook,
     .header = -1},
    {.name = kTabHolder, .kind = K::TabControl, .place = {24, 128, 560, 312}, .tabs = kTabs},

    // Tab 1: welcome.
    Picture(kWelcomePicture, 1, {-2, 8, 562, 264}, "PICTURE_WELCOME"),
    Button(kWelcomeCancel, 1, {448, 272, 96, 32}, "取消"),
    Button(kWelcomeNext, 1, {344, 272, 96, 32}, "下一步"),

    // Tab 2: options.
    {.name = kFolderHint,
     .kind = K::LabelEx,
     .parent = kTabHolder,
     .tab = 2,
     .place = {56, 128, 336, 26},
     .text = "为防止安装错误，用户只能通过“浏览”按钮选择安装目录",
     .alignment = kCentred,
     .word_wrap = true},
    {.name = kFolderBox,
     .kind = K::EditboxEx,
     .parent = kTabHolder,
     .tab = 2,
     .place = {56, 72, 360, 32},
     .text = "",
     .default_look = kEditLook,
     .input_restriction = 1,
     .mask = "*"},
    {.name = kBrowse,
     .kind = K::ButtonEx,
     .parent = kTabHolder,
     .tab = 2,
     .place = {432, 72, 72, 32},
     .text = "浏览",
     .default_look = kButtonLook},
    {.name = kFolderPrompt,
     .kind = K::LabelEx,
     .parent = kTabHolder,
     .tab = 2,
     .place = {56, 40, 104, 32},
     .text = "请选择安装目录：",
     .alignment = kCentred,
     .word_wrap = true},
    Button(kOptionsBack, 2, {240, 272, 96, 32}, "上一步"),
    Button(kInstall, 2, {344, 272, 96, 32}, "安装"),
    Button(kOptionsCancel, 2, {448, 272, 96, 32}, "取消"),

    // Tab 3: installation.
    Picture(kInstallPicture, 3, {40, 64, 480, 208}, "PICTURE_INSTALL"),
    {.name = kProgressBar,
     .kind = K::ProgressbarEx,
     .parent = kTabHolder,
     .tab = 3,
     .place = {40, 32, 480, 26},
     .skin = "SKIN_PROGRESS",
     .position = 0,
     .minimum = 0,
     .maximum = 100},
    Label(kPathLabel, kTabHolder, 3, {176, 8, 384, 26}, "（地址）", kLeftCentred),
    Label(kActionLabel, kTabHolder, 3, {40, 8, 128, 26}, "（方法）", kCentred),
    Button(kInstallDone, 3, {344, 272, 96, 32}, "完成"),
    Button(kInstallCancel, 3, {448, 272, 96, 32}, "取消"),

    // Tab 4: finish.
    Button(kFinish, 4, {448, 272, 96, 32}, "完成"),
    CheckBox(kSupportBox, {32, 136, 264, 26}, "支持 Dalvossa （爱你们哟，亲~）", true),
    CheckBox(kChangeLogBox, {32, 88, 264, 26}, "查看 新功能新玩法", false),
    CheckBox(kRunProgramBox, {32, 40, 264, 26}, "立即运行 Tesmira", false),
};

// Each of the seven controls placed directly in the window appears once here; no page control is
// listed.
constexpr std::string_view kStacking[] = {kTabHolder,   kPages,       kFinishStep, kInstallStep,
                                          kOptionsStep, kWelcomeStep, kFrame};

}  // namespace

// The bindings are kept as a span and not copied, so the caller must keep them alive while the
// definition is in use. The controls and stacking spans refer to the static arrays above.
tk::WindowDef WindowDefinition(std::span<const tk::Binding> bindings) {
    return {
        .caption = "Tesmira 1.2-新春特别版 安装程序",
        .width = 600,
        .height = 460,
        .stored_left = 50,
        .stored_top = 50,
        .centred = true,
        .border = false,
        .maximise_button = false,
        .minimise_button = false,
        .background = 0xFF000000,
        .always_on_top = false,
        .icon = "DEFAULT_ICON",
        .visible = true,
        .controls = kControls,
        .stacking = kStacking,
        .bindings = bindings,
    };
}

}  // namespace wizard
