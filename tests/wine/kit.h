// What the Windows-side probes and test programs share, so that each asks the system one way:
// their arguments and lines of output as code page 936 texts, the windows of any process as the
// system keeps them, plain file look-ups, COM for the calling thread and the fields of a shell
// link. Texts are converted by the program's own pair (platform/win32/text_win.h), so a test
// sees a text as setup writes it.
//
// Reading a window's title or class this way needs no answer from its owner, which during
// setup's installation run sleeps between its pauses.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/scoped_win.h"

namespace kit {

// --- Texts in and out

// The command line's arguments. Wine hands a Unix (UTF-8) argument over as UTF-16.
std::vector<std::string> Arguments();

// One line on standard output, flushed at once: the scripts read it while the probe runs on.
void Print(const std::string& line);

// A text on one line: its line breaks spelt out as \r and \n.
std::string Escaped(const std::string& text);

// --- Windows

std::string TextOf(HWND window);
std::string ClassOf(HWND window);

// Whether the window belongs to the calling process.
bool OfThisProcess(HWND window);

using WindowMatch = std::function<bool(HWND)>;
// The first top-level window `match` accepts, in the system's order, or 0.
HWND FindTopLevel(const WindowMatch& match);
// The first descendant of `parent` that `match` accepts, or 0.
HWND FindChild(HWND parent, const WindowMatch& match);

std::vector<HWND> VisibleTopLevelWindows();
std::vector<HWND> Descendants(HWND parent);

enum class TitleMatch { Whole, Prefix, Contains };
bool TitleMatches(const std::string& title, const std::string& wanted, TitleMatch how);
// The first visible top-level window whose title matches, or 0.
HWND FindVisibleTopLevel(const std::string& title, TitleMatch how);

HWND FindChildOfClass(HWND parent, const std::string& class_name);
bool HasChildWithText(HWND parent, const std::string& text);

// Asks `done` every 20 ms until it holds or the time is up; what it last said.
bool WaitUntil(const std::function<bool()>& done, int milliseconds);

// --- Files and folders

bool Exists(const std::string& path);
bool IsFolder(const std::string& path);
// The file's bytes; `ok` false when it cannot be opened.
std::string ReadAll(const std::string& path, bool* ok = nullptr);
// Writes a file the plain way, for the state a test starts from, or as a marker a script waits
// for.
bool Put(const std::string& path, const std::string& bytes);

// The running program's file, and its folder without a trailing backslash.
std::string ProgramPath();
std::string ProgramFolder();
std::string CurrentDirectory();

// Starts `command` in `directory` (empty: ours); the process's handle, an empty one when it
// could not be started.
tk::win32::ScopedHandle StartProcess(std::string command, const std::string& directory = {});

// A running child of this process whose program file is named `file_name` (no folder), as a
// handle to wait on; an empty one when there is none: it has ended, or it never started.
tk::win32::ScopedHandle ChildProcess(const std::string& file_name);

// Whether `process` ends within the time given. One that does not is ended by force, with exit
// code kEndedByForce, and awaited: it neither outlives the caller's wait nor keeps its files.
inline constexpr DWORD kEndedByForce = 255;
bool EndsWithin(HANDLE process, DWORD milliseconds);

// --- COM

// COM for the life of the object, as the toolkit sets it up for the wizard's thread.
class OleApartment {
  public:
    OleApartment();
    ~OleApartment();
    OleApartment(const OleApartment&) = delete;
    OleApartment& operator=(const OleApartment&) = delete;

    bool ok() const { return ok_; }

  private:
    bool ok_;
};

// A shell link's fields as the shell reads them back. A text whose getter fails reads as
// kUnreadField, so that a failure never passes for an empty field.
inline constexpr char kUnreadField[] = "<failed>";
struct ShellLinkFields {
    std::string target;  // as stored, variables not expanded
    std::string arguments;
    std::string directory;
    std::string description;
    std::string icon;
    int show = -1;         // stays so when it cannot be read
    WORD hotkey = 0xFFFF;  // likewise
};

// Empty when the shell cannot load the link. Needs COM on the calling thread.
std::optional<ShellLinkFields> ReadShellLink(const std::string& path);

}  // namespace kit
