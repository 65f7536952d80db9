/*
 * Implements the helpers shared by the Wine test programs. These cover arguments taken from the
 * wide command line, line output flushed at once, and window searches by title, class or text.
 * They also cover clock-bounded polling, small file reads and writes, starting and finding child
 * processes, and reading a shell link's fields. Every window search goes through one enumeration
 * callback that calls a std::function passed in the LPARAM; a visitor that returns false stops the
 * walk, which is how the Find functions keep their first match. ReadShellLink uses COM, so it must
 * run while an OleApartment is alive on the thread.
 */
#include "tests/wine/kit.h"

// clang-format off
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <tlhelp32.h>
#include <objbase.h>
#include <ole2.h>
// clang-format on

#include <cstdio>
#include <memory>

#include "platform/win32/scoped_win.h"
#include "platform/win32/text_win.h"

namespace kit {

namespace {

constexpr int kPollMs = 20;

struct LocalFreer {
    // CommandLineToArgvW allocates its array with LocalAlloc, so LocalFree is the matching
    // release.
    void operator()(LPWSTR* block) const { ::LocalFree(block); }
};

// Enumeration with a callable: the system's callbacks are stdcall on 32-bit Windows, which no
// lambda converts to. The visitor returns false to stop.
using WindowVisitor = std::function<bool(HWND)>;

BOOL CALLBACK VisitWindow(HWND window, LPARAM visitor) {
    // The LPARAM holds the address of a visitor in the caller's frame; this stays valid because
    // enumeration finishes before the caller returns.
    return (*reinterpret_cast<const WindowVisitor*>(visitor))(window) ? TRUE : FALSE;
}

void ForEachTopLevelWindow(const WindowVisitor& visit) {
    ::EnumWindows(VisitWindow, reinterpret_cast<LPARAM>(&visit));
}

// EnumChildWindows visits every descendant, not only direct children, so nested controls are
// included.
void ForEachChildWindow(HWND parent, const WindowVisitor& visit) {
    ::EnumChildWindows(parent, VisitWindow, reinterpret_cast<LPARAM>(&visit));
}

}  // namespace

std::vector<std::string> Arguments() {
    int count = 0;
    // If CommandLineToArgvW fails, wide is null, the loop never runs and the result is empty,
    // which the probes treat as a usage error.
    const std::unique_ptr<LPWSTR, LocalFreer> wide(
        ::CommandLineToArgvW(::GetCommandLineW(), &count));
    std::vector<std::string> arguments;
    for (int i = 0; wide && i < count; ++i) {
        // Element 0 is the program itself, so the probes read their command from index 1.
        arguments.push_back(tk::win32::Narrow(wide.get()[i]));
    }
    return arguments;
}

void Print(const std::string& line) {
    // fwrite sends the bytes unchanged, and each line is flushed at once so a script reading the
    // pipe sees it even if the probe is ended later.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string Escaped(const std::string& text) {
    std::string line;
    for (char c : text) {
        // Only CR and LF become two-character escapes, so a multi-line text prints on one output
        // line.
        if (c == '\r') {
            line += "\\r";
        } else if (c == '\n') {
            line += "\\n";
        } else {
            line += c;
        }
    }
    return line;
}

std::string TextOf(HWND window) {
    // Texts beyond 1023 bytes are cut; the zeroed buffer gives an empty string if the call fails.
    char text[1024] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassOf(HWND window) {
    char name[128] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

bool OfThisProcess(HWND window) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    return pid == ::GetCurrentProcessId();
}

HWND FindTopLevel(const WindowMatch& match) {
    HWND found = nullptr;
    ForEachTopLevelWindow([&](HWND window) {
        // Returning true keeps the walk going; found stays null when nothing matches.
        if (!match(window)) return true;
        found = window;
        return false;
    });
    return found;
}

HWND FindChild(HWND parent, const WindowMatch& match) {
    HWND found = nullptr;
    ForEachChildWindow(parent, [&](HWND window) {
        if (!match(window)) return true;
        found = window;
        return false;
    });
    return found;
}

std::vector<HWND> VisibleTopLevelWindows() {
    std::vector<HWND> windows;
    ForEachTopLevelWindow([&](HWND window) {
        if (::IsWindowVisible(window)) windows.push_back(window);
        return true;
    });
    return windows;
}

std::vector<HWND> Descendants(HWND parent) {
    std::vector<HWND> windows;
    ForEachChildWindow(parent, [&](HWND window) {
        windows.push_back(window);
        return true;
    });
    return windows;
}

bool TitleMatches(const std::string& title, const std::string& wanted, TitleMatch how) {
    switch (how) {
        case TitleMatch::Whole:
            // For the title "Setup - A" and wanted "Setup", Whole gives false while Prefix and
            // Contains give true.
            return title == wanted;
        case TitleMatch::Prefix:
            return title.starts_with(wanted);
        case TitleMatch::Contains:
            return title.find(wanted) != std::string::npos;
    }
    return false;
}

HWND FindVisibleTopLevel(const std::string& title, TitleMatch how) {
    return FindTopLevel([&](HWND window) {
        // Visibility is tested first, so hidden windows never have their text read.
        return ::IsWindowVisible(window) && TitleMatches(TextOf(window), title, how);
    });
}

HWND FindChildOfClass(HWND parent, const std::string& class_name) {
    return FindChild(parent, [&](HWND window) { return ClassOf(window) == class_name; });
}

bool HasChildWithText(HWND parent, const std::string& text) {
    return FindChild(parent, [&](HWND window) { return TextOf(window) == text; }) != nullptr;
}

// By the clock: under emulation a sleep and a look at other threads' windows take longer than
// they say, and a bound counted in polls ran a third past its time.
bool WaitUntil(const std::function<bool()>& done, int milliseconds) {
    // A zero or negative bound sets the deadline to now, so done is still tried once. With 50 ms
    // and 20 ms polls, done is tried at about 0, 20, 40 and 60 ms before false is returned.
    const ULONGLONG deadline =
        ::GetTickCount64() + static_cast<ULONGLONG>(milliseconds > 0 ? milliseconds : 0);
    for (;;) {
        if (done()) {
            return true;
        }
        // Testing done before the deadline lets a condition that turns true just at the end still
        // count.
        if (::GetTickCount64() >= deadline) {
            return false;
        }
        ::Sleep(kPollMs);
    }
}

bool Exists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ReadAll(const std::string& path, bool* ok) {
    std::string bytes;
    // Only FILE_SHARE_READ is allowed, so a file another program holds without sharing (as
    // fault_probe hold does) fails to open. *ok reports only the open, not the reads.
    const tk::win32::ScopedHandle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                     nullptr, OPEN_EXISTING, 0, nullptr));
    if (ok != nullptr) {
        *ok = file.valid();
    }
    char buffer[65536];
    DWORD read = 0;
    // The loop ends on a read error or on a zero-byte read at end of file.
    while (file && ::ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
        bytes.append(buffer, read);
    }
    return bytes;
}

bool Put(const std::string& path, const std::string& bytes) {
    const tk::win32::ScopedHandle file(
        ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    return file &&
           ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                       nullptr) &&
           written == bytes.size();
}

std::string ProgramPath() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

std::string ProgramFolder() {
    const std::string program = ProgramPath();
    // For "C:\\t\\probe.exe" this gives "C:\\t"; with no backslash, rfind gives npos and the whole
    // path comes back.
    return program.substr(0, program.rfind('\\'));
}

std::string CurrentDirectory() {
    char directory[MAX_PATH] = {};
    ::GetCurrentDirectoryA(MAX_PATH, directory);
    return directory;
}

tk::win32::ScopedHandle StartProcess(std::string command, const std::string& directory) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    // CreateProcessA may write into the command buffer, which is why command is taken by value. An
    // empty directory makes the child use the current one.
    if (!::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          directory.empty() ? nullptr : directory.c_str(), &startup, &started)) {
        return {};
    }
    // The thread handle lives only in this scope; callers receive the process handle alone.
    const tk::win32::ScopedHandle thread(started.hThread);
    return tk::win32::ScopedHandle(started.hProcess);
}

tk::win32::ScopedHandle ChildProcess(const std::string& file_name) {
    const tk::win32::ScopedHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    const DWORD ours = ::GetCurrentProcessId();
    for (BOOL more = snapshot && ::Process32First(snapshot.get(), &entry); more;
         more = ::Process32Next(snapshot.get(), &entry)) {
        // Only direct children of this process count, matched by file name without regard to case;
        // the first one found is returned.
        if (entry.th32ParentProcessID == ours &&
            ::lstrcmpiA(entry.szExeFile, file_name.c_str()) == 0) {
            return tk::win32::ScopedHandle(
                ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, entry.th32ProcessID));
        }
    }
    return {};
}

bool EndsWithin(HANDLE process, DWORD milliseconds) {
    // Far beyond what the system takes to end a process it was told to end.
    constexpr DWORD kForcedEndWaitMs = 5000;
    // True only when the process ends by itself in time. Otherwise it is ended with kEndedByForce
    // and waited on for up to 5 s, and false is returned.
    if (::WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0) {
        return true;
    }
    ::TerminateProcess(process, kEndedByForce);
    ::WaitForSingleObject(process, kForcedEndWaitMs);
    return false;
}

// SUCCEEDED also covers an apartment that was already initialised, which still needs its own
// matching OleUninitialize.
OleApartment::OleApartment() : ok_(SUCCEEDED(::OleInitialize(nullptr))) {}

OleApartment::~OleApartment() {
    if (ok_) {
        ::OleUninitialize();
    }
}

namespace {

// One text field of the link, read into a buffer of MAX_PATH bytes.
template <typename Getter>
std::string LinkText(Getter get) {
    // The buffer has one byte more than the getter is told, so the text is null-terminated even
    // when the getter fills it.
    char text[MAX_PATH + 1] = {};
    if (FAILED(get(text, MAX_PATH))) {
        // A field whose getter fails becomes kUnreadField.
        return kUnreadField;
    }
    return text;
}

}  // namespace

std::optional<ShellLinkFields> ReadShellLink(const std::string& path) {
    tk::win32::ComPtr<IShellLinkA> link;
    tk::win32::ComPtr<IPersistFile> file;
    // Each step runs only if the one before succeeded; IPersistFile::Load takes a wide path, hence
    // the Widen.
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  link.PutVoid())) ||
        FAILED(link.As(IID_IPersistFile, file)) ||
        FAILED(file->Load(tk::win32::Widen(path).c_str(), STGM_READ))) {
        return std::nullopt;
    }
    ShellLinkFields fields;
    fields.target = LinkText([&](char* text, int size) {
        WIN32_FIND_DATAA found = {};
        // SLGP_RAWPATH returns the path as stored, without expanding environment variables.
        return link->GetPath(text, size, &found, SLGP_RAWPATH);
    });
    fields.arguments =
        LinkText([&](char* text, int size) { return link->GetArguments(text, size); });
    fields.directory =
        LinkText([&](char* text, int size) { return link->GetWorkingDirectory(text, size); });
    fields.description =
        LinkText([&](char* text, int size) { return link->GetDescription(text, size); });
    fields.icon = LinkText([&](char* text, int size) {
        int index = 0;
        return link->GetIconLocation(text, size, &index);
    });
    link->GetShowCmd(&fields.show);
    link->GetHotkey(&fields.hotkey);
    return fields;
}

}  // namespace kit
