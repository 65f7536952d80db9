/*
 * Keeps every control property in maps keyed by "control.property" and appends one trace line per
 * toolkit or system call, so a test can compare the whole call sequence as a vector of strings.
 * The constructor fills the properties and handles from the program's own window definition, and
 * the direct accessors (Text, Int, HandleOf) read and change them without tracing. Answers the
 * program depends on, such as the browser result, message box replies, file results and special
 * folders, come from public fields a test sets beforehand. The page number lives in `pages` rather
 * than the int map.
 */
#include "tests/host/fake_platform.h"

#include "platform/font_record.h"
#include "program/program.h"

namespace fake {
namespace {

// Gives the suffix used in keys and trace lines; the return after the switch covers values outside
// the listed enumerators.
const char* PropName(tk::Prop prop) {
    switch (prop) {
        case tk::Prop::Caption:
            return "caption";
        case tk::Prop::Content:
            return "content";
        case tk::Prop::Font:
            return "font";
        case tk::Prop::Checked:
            return "checked";
        case tk::Prop::Position:
            return "position";
        case tk::Prop::CurrentPage:
            return "page";
        case tk::Prop::Disabled:
            return "disabled";
    }
    return "?";
}

// For example, the check box 选择框EX1 with Prop::Checked becomes "选择框EX1.checked", which is the form
// the tests' expected trace lines use.
std::string Key(std::string_view control, tk::Prop prop) {
    return std::string(control) + "." + PropName(prop);
}

}  // namespace

int FontSize(std::string_view record) { return tk::ParseFontRecord(record).size; }

Platform::Platform() {
    // Handles count up from 0x100 in the order the definition lists the controls, so none is 0,
    // the value HandleOf uses for an unknown name.
    tk::WindowHandle next = 0x100;
    for (const tk::ControlDef& c : program::SetupWindow().controls) {
        handles_[std::string(c.name)] = next++;
        // An edit box keeps its stored text as Content and every other kind keeps it as Caption,
        // matching the property the handlers read for each kind.
        const tk::Prop text_prop =
            c.kind == tk::ControlKind::EditboxEx ? tk::Prop::Content : tk::Prop::Caption;
        Text(c.name, text_prop) = std::string(c.text);
        if (c.kind == tk::ControlKind::LabelEx) Text(c.name, tk::Prop::Font) = std::string(c.font);
        if (c.kind == tk::ControlKind::ChoiceboxEx) Int(c.name, tk::Prop::Checked) = c.checked;
        if (c.kind == tk::ControlKind::ProgressbarEx) Int(c.name, tk::Prop::Position) = c.position;
    }
}

// Accessing a key that is not yet in the map adds it with an empty string, so reads of unset
// properties give "" and 0 rather than failing.
std::string& Platform::Text(std::string_view control, tk::Prop prop) {
    return texts_[Key(control, prop)];
}
int& Platform::Int(std::string_view control, tk::Prop prop) { return ints_[Key(control, prop)]; }

tk::WindowHandle Platform::HandleOf(std::string_view control) const {
    auto it = handles_.find(control);
    return it == handles_.end() ? 0 : it->second;
}

// Linear search through the handles; a handle that was never given out shows as "?" in the trace.
std::string Platform::NameOf(tk::WindowHandle handle) const {
    for (const auto& [name, h] : handles_) {
        if (h == handle) return name;
    }
    return "?";
}

std::string Platform::ReadText(std::string_view control, tk::Prop prop) {
    trace.push_back("read " + Key(control, prop));
    return Text(control, prop);
}

int Platform::ReadInt(std::string_view control, tk::Prop prop) {
    trace.push_back("read " + Key(control, prop));
    // The current page is answered by `pages`, so it follows AddPage and SetCurrent rather than
    // any value set through Int.
    if (prop == tk::Prop::CurrentPage) return pages.current();
    return Int(control, prop);
}

void Platform::WriteText(std::string_view control, tk::Prop prop, std::string_view value) {
    // A font record is traced by its parsed size only, so expected traces need not spell out the
    // whole record.
    if (prop == tk::Prop::Font) {
        trace.push_back("write " + Key(control, prop) + " size " + std::to_string(FontSize(value)));
    } else {
        trace.push_back("write " + Key(control, prop) + " " + std::string(value));
    }
    Text(control, prop) = std::string(value);
}

void Platform::WriteInt(std::string_view control, tk::Prop prop, int value) {
    trace.push_back("write " + Key(control, prop) + " " + std::to_string(value));
    if (prop == tk::Prop::CurrentPage) {
        pages.SetCurrent(value);
    } else {
        Int(control, prop) = value;
    }
}

tk::WindowHandle Platform::QueryWindowHandle(std::string_view control) {
    trace.push_back("handle " + std::string(control));
    const tk::WindowHandle handle = HandleOf(control);
    // An unknown name ends in Fatal, which throws FatalCalled, so the return is reached only with
    // a non-zero handle.
    if (handle == 0) Fatal(0, "指定窗口或窗口组件不存在或尚未载入");
    return handle;
}

int Platform::AddPage(std::string_view container, std::string_view title, int value) {
    trace.push_back("add page " + std::string(container) + " " + std::string(title) + " " +
                    std::to_string(value));
    // The title and value appear only in the trace; the page number returned comes from `pages`.
    return pages.AddPage();
}

void Platform::AttachControl(std::string_view container, int page, tk::WindowHandle control) {
    trace.push_back("attach " + std::string(container) + " " + std::to_string(page) + " " +
                    NameOf(control));
    pages.Attach(page, control);
}

void Platform::Delay(int milliseconds) { trace.push_back("delay " + std::to_string(milliseconds)); }

void Platform::ProcessEvents() {
    trace.push_back("process events");
    // The optional hook lets a test change properties while a handler waits on events.
    if (on_process_events) on_process_events();
}

void Platform::Exit(int code) {
    trace.push_back("exit " + std::to_string(code));
    // Throwing keeps the [[noreturn]] promise and hands the exit code to the test.
    throw ExitCalled{code};
}

void Platform::Fatal(int code, std::string_view message) {
    trace.push_back("fatal " + std::to_string(code) + " " + std::string(message));
    throw FatalCalled{code, std::string(message)};
}

tk::FileResult Platform::CreateDirectory(std::string_view path) {
    trace.push_back("create directory " + std::string(path));
    return create_directory(path);
}

// The bytes are not kept; only the path and size go into the trace, and the result comes from the
// test's write_file.
tk::FileResult Platform::WriteFile(std::string_view path, const std::uint8_t* /*bytes*/,
                                   std::size_t size) {
    trace.push_back("write file " + std::string(path) + " " + std::to_string(size));
    return write_file(path);
}

int Platform::MessageBox(std::string_view text, std::string_view title, unsigned style) {
    trace.push_back("message box " + std::string(title) + " " + std::to_string(style) + " " +
                    std::string(text));
    // Once the queued answers are used up, every further box is answered with OK.
    if (message_box_answers.empty()) return tk::kIdOk;
    const int answer = message_box_answers.front();
    message_box_answers.pop_front();
    return answer;
}

tk::BrowsedFolder Platform::BrowseForFolder(std::string_view title) {
    trace.push_back("browse " + std::string(title));
    return {browse_result, browse_refused};
}

std::string Platform::SpecialFolderPath(int folder) {
    trace.push_back("special folder " + std::to_string(folder));
    // A folder number without an entry yields an empty path and adds that entry to the map.
    return special_folders[folder];
}

bool Platform::CreateShortcut(std::string_view link_path, std::string_view target) {
    trace.push_back("shortcut " + std::string(link_path) + " -> " + std::string(target));
    return true;
}

bool Platform::StartProgram(std::string_view path) {
    trace.push_back("start " + std::string(path));
    return true;
}

void Platform::OpenTextFile(std::string_view path) {
    trace.push_back("open text " + std::string(path));
}

}  // namespace fake
