// The stored window definition: the window's settings, its controls with their stored
// settings, the stacking and the event bindings. A program hands its definition to
// Runtime::LoadWindow; the toolkit creates the window from it.
#pragma once

#include <span>
#include <string_view>

namespace tk {

class Toolkit;
class System;

enum class ControlKind {
    WindowEx,           // skinned frame drawing the whole window face
    ButtonEx,           // skinned push button
    LabelEx,            // text with alignment, wrap and a font record
    PictureEx,          // picture in the library's default frame
    ChoiceboxEx,        // check box
    ProgressbarEx,      // skinned progress bar
    EditboxEx,          // edit box with an input restriction
    SelectthefolderEx,  // page container
    TabControl,         // the standard tab control that holds page controls in the definition
};

struct Place {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// One control as stored. Settings a kind does not have stay at their zero values.
struct ControlDef {
    std::string_view name;
    ControlKind kind = ControlKind::LabelEx;
    std::string_view parent;  // empty: the window; else the tab control holding it on `tab`
    int tab = 0;
    Place place;
    std::string_view text;  // caption (label, button, check box) or content (edit box)
    int alignment = 0;  // LabelEx: horizontal = v / 3, vertical = v % 3 (0 near, 1 centre, 2 far)
    bool word_wrap = false;     // LabelEx
    std::string_view font;      // LabelEx font record; empty: the library's default label font
    std::string_view skin;      // resource-name stem of the skin; empty: the library's default look
    int default_look = 0;       // library look number used when no skin is stored (101, 103, ...)
    bool checked = false;       // ChoiceboxEx
    int input_restriction = 0;  // EditboxEx: 1 refuses all user input
    std::string_view mask;      // EditboxEx mask character (password mode only)
    int position = 0;           // ProgressbarEx
    int minimum = 0;
    int maximum = 0;
    int header = 0;                        // SelectthefolderEx: -1 draws no row of page titles
    int frame_style = 0;                   // WindowEx
    std::string_view caption_button_skin;  // WindowEx
    bool transparent = false;              // WindowEx: composed as a layered window
    int opacity = 0;
    std::string_view picture;                // PictureEx: resource name of the picture
    std::span<const std::string_view> tabs;  // TabControl: tab titles
};

enum class Event { Created, Click };

using Handler = void (*)(Toolkit& ui, System& os);

struct Binding {
    std::string_view control;  // empty: the window itself
    Event event = Event::Click;
    Handler handler = nullptr;
};

struct WindowDef {
    std::string_view caption;
    int width = 0;
    int height = 0;
    int stored_left = 0;
    int stored_top = 0;
    bool centred = false;
    bool border = false;
    bool maximise_button = false;
    bool minimise_button = false;
    unsigned background = 0;  // 0xFF000000: the system's button-face colour
    bool always_on_top = false;
    std::string_view icon;  // resource name used as large and small icon
    bool visible = true;
    std::span<const ControlDef> controls;
    std::span<const std::string_view> stacking;  // controls placed in the window, top first
    std::span<const Binding> bindings;
};

}  // namespace tk
