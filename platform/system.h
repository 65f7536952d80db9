// The Windows services the wizard uses besides its window: file system, shell, processes and
// the message box. Texts are code page 936 byte strings. Win32 side: platform/win32.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tk {

// The outcome of a change to the file system.
struct FileResult {
    bool ok = false;
    std::string error;  // the system's text for the failure, empty on success
};

// Message box styles and answers, with the values MessageBoxA uses.
enum MessageBoxStyle : unsigned {
    kMbOk = 0x0,
    kMbAbortRetryIgnore = 0x2,
    kMbIconError = 0x10,
    kMbIconInformation = 0x40,
};
enum MessageBoxAnswer : int { kIdOk = 1, kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5 };

// Special folders by the numbers the program uses.
enum SpecialFolder : int { kDesktopFolder = 3, kStartMenuFolder = 5 };

// What the folder browser gives back.
struct BrowsedFolder {
    // The chosen path; empty when cancelled, when the item has no file-system path, or when
    // the path is refused.
    std::string path;
    // The path holds characters that code page 936 cannot write: any stand-in for them would
    // name another folder, or none.
    bool refused = false;
};

class System {
  public:
    virtual ~System() = default;

    // One folder level; parents are not made, an existing folder is left as it is and counts
    // as made.
    virtual FileResult CreateDirectory(std::string_view path) = 0;
    // Writes the bytes where they lie. A failure leaves neither a half-written file nor a
    // destroyed earlier one; its error text says why.
    virtual FileResult WriteFile(std::string_view path, const std::uint8_t* bytes,
                                 std::size_t size) = 0;

    // Task-modal, no owner. Gives the button pressed.
    virtual int MessageBox(std::string_view text, std::string_view title, unsigned style) = 0;

    // The system's folder browser.
    virtual BrowsedFolder BrowseForFolder(std::string_view title) = 0;
    // The folder's path ending in a backslash, or empty when the system gives none.
    virtual std::string SpecialFolderPath(int folder) = 0;
    // A shell link at link_path pointing to target, show command SW_SHOW; true when saved.
    virtual bool CreateShortcut(std::string_view link_path, std::string_view target) = 0;

    // Starts the program file that path names, with no arguments, in the caller's current
    // directory; waits at most 1000 ms for it to become ready for input. True when started.
    virtual bool StartProgram(std::string_view path) = 0;
    // Opens a text file for the user to read, without waiting.
    virtual void OpenTextFile(std::string_view path) = 0;
};

}  // namespace tk
