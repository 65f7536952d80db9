// A stand-in for the window toolkit and the Windows services that records every call the
// program makes as one line of a trace, and keeps the controls' properties as the stored
// window definition gives them.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/page_container.h"
#include "platform/system.h"
#include "platform/toolkit.h"

namespace fake {

// Exit and Fatal end the process; here they unwind to the test.
struct ExitCalled {
    int code;
};
struct FatalCalled {
    int code;
    std::string message;
};

class Platform final : public tk::Toolkit, public tk::System {
  public:
    Platform();  // controls as the wizard window stores them

    std::vector<std::string> trace;
    tk::PageContainer pages;

    // What the system answers.
    std::string browse_result;
    bool browse_refused = false;
    std::map<int, std::string> special_folders = {
        {tk::kDesktopFolder, "C:\\users\\me\\Desktop\\"},
        {tk::kStartMenuFolder, "C:\\users\\me\\Start Menu\\"}};
    std::function<tk::FileResult(std::string_view path)> write_file = [](std::string_view) {
        return tk::FileResult{true, ""};
    };
    std::function<tk::FileResult(std::string_view path)> create_directory = [](std::string_view) {
        return tk::FileResult{true, ""};
    };
    std::deque<int> message_box_answers;
    std::function<void()> on_process_events;

    // Direct access for set-up and checks, not traced.
    std::string& Text(std::string_view control, tk::Prop prop);
    int& Int(std::string_view control, tk::Prop prop);
    tk::WindowHandle HandleOf(std::string_view control) const;

    // Toolkit
    std::string ReadText(std::string_view control, tk::Prop prop) override;
    int ReadInt(std::string_view control, tk::Prop prop) override;
    void WriteText(std::string_view control, tk::Prop prop, std::string_view value) override;
    void WriteInt(std::string_view control, tk::Prop prop, int value) override;
    tk::WindowHandle QueryWindowHandle(std::string_view control) override;
    int AddPage(std::string_view container, std::string_view title, int value) override;
    void AttachControl(std::string_view container, int page, tk::WindowHandle control) override;
    void Delay(int milliseconds) override;
    void ProcessEvents() override;
    [[noreturn]] void Exit(int code) override;
    [[noreturn]] void Fatal(int code, std::string_view message) override;

    // System
    tk::FileResult CreateDirectory(std::string_view path) override;
    tk::FileResult WriteFile(std::string_view path, const std::uint8_t* bytes,
                             std::size_t size) override;
    int MessageBox(std::string_view text, std::string_view title, unsigned style) override;
    tk::BrowsedFolder BrowseForFolder(std::string_view title) override;
    std::string SpecialFolderPath(int folder) override;
    bool CreateShortcut(std::string_view link_path, std::string_view target) override;
    bool StartProgram(std::string_view path) override;
    void OpenTextFile(std::string_view path) override;

  private:
    std::string NameOf(tk::WindowHandle handle) const;
    std::map<std::string, std::string, std::less<>> texts_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, tk::WindowHandle, std::less<>> handles_;
};

// A font record's size as the trace shows it.
int FontSize(std::string_view record);

}  // namespace fake
