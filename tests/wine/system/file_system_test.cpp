// Folders and file writes: what ends up on disk, and that a failed write leaves the target and
// its folder exactly as they were.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/scoped_win.h"
#include "platform/win32/system_win.h"
#include "tests/wine/check.h"
#include "tests/wine/system/scratch_folder.h"

namespace {

using systest::Exists;
using systest::IsFolder;
using systest::ReadAll;
using systest::ScratchFolder;
using tk::win32::ScopedHandle;
using tk::win32::Win32System;

std::string Pattern(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    std::uint32_t state = seed;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

const std::uint8_t* Bytes(const std::string& text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

bool EndsWithBlank(const std::string& text) {
    return !text.empty() && std::string("\r\n \t").find(text.back()) != std::string::npos;
}

void TestCreateDirectory(Win32System& system) {
    ScratchFolder root("建目录");
    systest::Put(root / "kept.txt", "x");
    ::CreateDirectoryA((root / "已有").c_str(), nullptr);
    systest::Put(root / "已有\\旧.txt", "old");

    struct Row {
        const char* name;
        std::string path;
        bool result;
        bool exists_after;
    };
    const Row rows[] = {
        {"new folder, Chinese name", root / "碧绿草地", true, true},
        {"name with blanks", root / "Program Files x", true, true},
        {"existing folder is left alone", root / "已有", false, true},
        {"one level only: parent missing", root / "缺少\\子", false, false},
        {"a file in the way", root / "kept.txt", false, false},
    };
    for (const Row& row : rows) {
        check::Case c(row.name);
        CHECK_EQ(system.CreateDirectory(row.path), row.result);
        CHECK_EQ(IsFolder(row.path), row.exists_after);
    }
    CHECK(!Exists(root / "缺少"));
    CHECK_EQ(ReadAll(root / "已有\\旧.txt"), std::string("old"));
    CHECK_EQ(ReadAll(root / "kept.txt"), std::string("x"));
}

void TestWriteSucceeds(Win32System& system) {
    ScratchFolder root("写文件");
    ::CreateDirectoryA((root / "软件").c_str(), nullptr);

    struct Row {
        const char* name;
        std::string path;
        bool existed;  // the target holds `before` when the write starts
        std::string before;
        std::string bytes;
    };
    const Row rows[] = {
        {"new file, Chinese name, 5 MB",
         root / "软件\\碧绿草地.xqv",
         false,
         {},
         Pattern(5 * 1024 * 1024 + 17, 1)},
        {"replaces a longer file", root / "软件\\替换.dat", true, Pattern(3 * 1024 * 1024, 2),
         "short"},
        {"replaces a shorter file", root / "grow.txt", true, "ab", Pattern(70000, 3)},
        {"empty contents", root / "空.txt", true, "not empty", {}},
        {"name with blanks", root / "Read Me.txt", false, {}, "text\r\n"},
    };
    for (const Row& row : rows) {
        check::Case c(row.name);
        if (row.existed) {
            CHECK(systest::Put(row.path, row.before));
        }
        const tk::WriteResult result =
            system.WriteFile(row.path, Bytes(row.bytes), row.bytes.size());
        CHECK(result.ok);
        CHECK_EQ(result.error, std::string());
        bool readable = false;
        const std::string written = ReadAll(row.path, &readable);
        CHECK(readable);
        CHECK_EQ(written.size(), row.bytes.size());
        CHECK(written == row.bytes);
        CHECK(!Exists(row.path + ".part"));
        // Nothing of a temporary file's making may stick to the result.
        const DWORD attributes = ::GetFileAttributesA(row.path.c_str());
        CHECK((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                             FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_DIRECTORY)) == 0);
    }
}

void TestWriteFails(Win32System& system) {
    ScratchFolder root("写失败");
    const std::string original = "the installed bytes";
    const std::string replacement = Pattern(2 * 1024 * 1024, 4);

    // Each row prepares its target and may hold something open for the duration of the write.
    struct Row {
        const char* name;
        std::string path;
        std::function<ScopedHandle(const std::string&)> prepare;
        bool target_exists;
    };
    const auto read_only = [&](const std::string& path) {
        systest::Put(path, original);
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
        return ScopedHandle();
    };
    const auto held_open = [&](const std::string& path) {
        systest::Put(path, original);
        return ScopedHandle(
            ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    };
    const auto nothing = [](const std::string&) { return ScopedHandle(); };
    const auto folder = [](const std::string& path) {
        ::CreateDirectoryA(path.c_str(), nullptr);
        return ScopedHandle();
    };
    const Row rows[] = {
        {"read-only target", root / "只读.xqv", read_only, true},
        {"target open without sharing", root / "占用.exe", held_open, true},
        {"folder missing", root / "没有\\kadu.exe", nothing, false},
        {"target is a folder", root / "Data", folder, false},
        {"empty path", std::string(), nothing, false},
    };
    for (const Row& row : rows) {
        check::Case c(row.name);
        ScopedHandle holder = row.prepare(row.path);
        const tk::WriteResult result =
            system.WriteFile(row.path, Bytes(replacement), replacement.size());
        holder.Reset();
        CHECK(!result.ok);
        CHECK(!result.error.empty());
        CHECK(!EndsWithBlank(result.error));
        CHECK(!Exists(row.path + ".part"));
        if (row.target_exists) {
            CHECK_EQ(ReadAll(row.path), original);
        }
    }
    CHECK(!Exists(root / "没有"));
    CHECK(IsFolder(root / "Data"));
}

void TestErrorText() {
    struct Row {
        const char* name;
        DWORD code;
        std::string expected;  // empty: any system text
    };
    const Row rows[] = {
        {"system text", ERROR_ACCESS_DENIED, {}},
        {"system text", ERROR_SHARING_VIOLATION, {}},
        {"no system text", 0x2000ABCD, "错误 536914893"},
    };
    for (const Row& row : rows) {
        check::Case c(row.name);
        const std::string text = tk::win32::SystemErrorText(row.code);
        CHECK(!text.empty());
        CHECK(!EndsWithBlank(text));
        if (!row.expected.empty()) {
            CHECK_EQ(text, row.expected);
        } else {
            CHECK(text.rfind("错误 ", 0) != 0);
        }
    }
}

}  // namespace

int main() {
    Win32System system;
    TestCreateDirectory(system);
    TestWriteSucceeds(system);
    TestWriteFails(system);
    TestErrorText();
    return check::Summary();
}
