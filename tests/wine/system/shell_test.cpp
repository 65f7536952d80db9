// The special folders and shell links, read back through the shell's own interfaces.

#include <shlobj.h>

#include <optional>
#include <string>

#include "platform/win32/system_win.h"
#include "tests/wine/check.h"
#include "tests/wine/kit.h"
#include "tests/wine/system/scratch_folder.h"

namespace {

using kit::Exists;
using kit::IsFolder;
using systest::ScratchFolder;
using tk::win32::Win32System;

std::string FolderPathFromShell(int csidl) {
    char path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) {
        return {};
    }
    return path;
}

void TestSpecialFolders(Win32System& system) {
    struct Row {
        const char* name;
        int folder;
        int csidl;
    };
    const Row rows[] = {
        {"desktop", tk::kDesktopFolder, CSIDL_DESKTOPDIRECTORY},
        {"start menu", tk::kStartMenuFolder, CSIDL_STARTMENU},
    };
    for (const Row& row : rows) {
        check::Case c(row.name);
        const std::string path = system.SpecialFolderPath(row.folder);
        if (!CHECK(path.size() >= 2)) {
            continue;
        }
        CHECK_EQ(path.back(), '\\');
        CHECK(path[path.size() - 2] != '\\');
        CHECK(IsFolder(path));
        // The shell's other way of asking names the same folder.
        std::string shell = FolderPathFromShell(row.csidl);
        if (!shell.empty() && shell.back() != '\\') {
            shell += '\\';
        }
        CHECK_EQ(path, shell);
    }
    check::Case c("a number the program does not use");
    CHECK_EQ(system.SpecialFolderPath(2), std::string());
}

// The header of a shell link file is 0x4C bytes long and says so in its first DWORD.
constexpr std::size_t kLinkHeaderSize = 0x4C;
constexpr std::size_t kShowCommandOffset = 0x3C;

DWORD LittleEndianAt(const std::string& bytes, std::size_t offset) {
    DWORD value = 0;
    for (std::size_t i = 4; i-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    }
    return value;
}

int StoredShowCommand(const std::string& link_path) {
    const std::string bytes = kit::ReadAll(link_path);
    if (bytes.size() < kLinkHeaderSize || LittleEndianAt(bytes, 0) != kLinkHeaderSize) {
        return -1;
    }
    return static_cast<int>(LittleEndianAt(bytes, kShowCommandOffset));
}

void TestShortcuts(Win32System& system) {
    ScratchFolder root("快捷 方式");
    ::CreateDirectoryA((root / "Tesmira 软件").c_str(), nullptr);
    const std::string program = root / "Tesmira 软件\\kadu.exe";
    kit::Put(program, "MZ");
    ::CreateDirectoryA((root / "程序").c_str(), nullptr);

    struct Row {
        const char* name;
        std::string link;
        std::string target;
    };
    const Row rows[] = {
        {"link with a plain name", root / "Tesmira.lnk", program},
        {"link in a Chinese folder", root / "程序\\碧绿 草地.lnk", program},
        {"replaces an earlier link", root / "Tesmira.lnk", program},
    };
    for (const Row& row : rows) {
        check::Case c(row.name);
        CHECK(system.CreateShortcut(row.link, row.target));
        const std::optional<kit::ShellLinkFields> read = kit::ReadShellLink(row.link);
        CHECK(read.has_value());
        const kit::ShellLinkFields link = read.value_or(kit::ShellLinkFields{});
        CHECK_EQ(link.target, row.target);
        // The show command as the link file stores it (the header's field at 0x3C). Reading it
        // back through IShellLink does not tell: Wine's loader turns every stored value but
        // maximised and minimised into SW_SHOWNORMAL.
        CHECK_EQ(StoredShowCommand(row.link), SW_SHOW);
        CHECK(link.show == SW_SHOW || link.show == SW_SHOWNORMAL);
        CHECK_EQ(link.description, std::string());
        CHECK_EQ(link.arguments, std::string());
        CHECK_EQ(link.directory, std::string());
        CHECK_EQ(link.icon, std::string());
        CHECK_EQ(link.hotkey, 0);
    }

    check::Case c("folder of the link missing");
    CHECK(!system.CreateShortcut(root / "没有\\Tesmira.lnk", program));
    CHECK(!Exists(root / "没有"));
}

}  // namespace

int main() {
    const kit::OleApartment com;
    CHECK(com.ok());
    Win32System system;
    TestSpecialFolders(system);
    TestShortcuts(system);
    return check::Summary();
}
