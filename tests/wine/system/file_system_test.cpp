// Folders and file writes: what ends up on disk, and that a failed write leaves the target and
// its folder exactly as they were.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/scoped_win.h"
#include "platform/win32/system_win.h"
#include "tests/wine/check.h"
#include "tests/wine/kit.h"
#include "tests/wine/system/scratch_folder.h"

namespace {

using kit::Exists;
using kit::IsFolder;
using kit::ReadAll;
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
    kit::Put(root / "kept.txt", "x");
    ::CreateDirectoryA((root / "已有").c_str(), nullptr);
    kit::Put(root / "已有\\旧.txt", "old");

    struct Row {
        const char* name;
        std::string path;
        bool result;
        bool exists_after;
    };
    const Row rows[] = {
        {"new folder, Chinese name", root / "碧绿草地", true, true},
        {"name with blanks", root / "Program Files x", true, true},
        {"existing folder is left alone and counts as made", root / "已有", true, true},
        {"one level only: parent missing", root / "缺少\\子", false, false},
        {"a file in the way", root / "kept.txt", false, false},
    };
    for (const Row& row : rows) {
        check::Case c(row.name);
        const tk::FileResult result = system.CreateDirectory(row.path);
        CHECK_EQ(result.ok, row.result);
        CHECK_EQ(result.error.empty(), row.result);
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
            CHECK(kit::Put(row.path, row.before));
        }
        const tk::FileResult result =
            system.WriteFile(row.path, Bytes(row.bytes), row.bytes.size());
        CHECK(result.ok);
        CHECK_EQ(result.error, std::string());
        bool readable = false;
        const std::string written = ReadAll(row.path, &readable);
        CHECK(readable);
        CHECK_EQ(written.size(), row.bytes.size());
        CHECK(written == row.bytes);
        CHECK_EQ(systest::CountMatching(row.path + ".*part"), 0);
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
        kit::Put(path, original);
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
        return ScopedHandle();
    };
    const auto held_open = [&](const std::string& path) {
        kit::Put(path, original);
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
        const tk::FileResult result =
            system.WriteFile(row.path, Bytes(replacement), replacement.size());
        holder.Reset();
        CHECK(!result.ok);
        CHECK(!result.error.empty());
        CHECK(!EndsWithBlank(result.error));
        CHECK_EQ(systest::CountMatching(row.path + ".*part"), 0);
        if (row.target_exists) {
            CHECK_EQ(ReadAll(row.path), original);
        }
    }
    CHECK(!Exists(root / "没有"));
    CHECK(IsFolder(root / "Data"));
}

// The temporary file is this write's own: whatever else lies beside the target under a name
// like it stays as it was, and its length never makes a target that fits fail.
void TestTemporaryName(Win32System& system) {
    ScratchFolder root("临时名");
    const std::string bytes = Pattern(100000, 5);
    // Paths are counted in characters; the scratch folder's name is ASCII but for its stem.
    const auto padded_to = [&](std::size_t characters) {
        const std::size_t stem = root.path().size() - 3;  // 临时名 is 6 bytes, 3 characters
        return root / std::string(characters - stem - 1, 'n');
    };
    struct Row {
        const char* name;
        std::string path;
        std::string beside;  // something in the way of a temporary name
        bool folder_beside;
        bool ok;
    };
    const Row rows[] = {
        {"a user's own <target>.part is kept", root / "kadu.exe", root / "kadu.exe.part", false,
         true},
        {"a folder named <target>.part", root / "whatsnew.txt", root / "whatsnew.txt.part", true,
         true},
        {"a target of 259 characters", padded_to(259), {}, false, true},
        {"a target of 300 characters is refused as too long", padded_to(300), {}, false, false},
    };
    for (const Row& row : rows) {
        check::Case c(row.name);
        if (row.folder_beside) {
            ::CreateDirectoryA(row.beside.c_str(), nullptr);
        } else if (!row.beside.empty()) {
            kit::Put(row.beside, "the user's");
        }
        const tk::FileResult result = system.WriteFile(row.path, Bytes(bytes), bytes.size());
        CHECK_EQ(result.ok, row.ok);
        if (row.ok) {
            CHECK(ReadAll(row.path) == bytes);
        } else {
            CHECK_EQ(result.error, tk::win32::SystemErrorText(ERROR_FILENAME_EXCED_RANGE));
        }
        if (row.folder_beside) {
            CHECK(IsFolder(row.beside));
        } else if (!row.beside.empty()) {
            CHECK_EQ(ReadAll(row.beside), std::string("the user's"));
        }
        CHECK_EQ(systest::CountMatching(row.path + ".*-*.part"), 0);
    }
}

// Two setups writing the same files at once: each replaces the target whole, and neither
// refuses, deletes or blames the other's temporary file. The one failure left is the target's
// own: Wine refuses a rename onto a file that the other is renaming onto at that moment.
constexpr int kConcurrentWrites = 15;

// The two events of the concurrent writers, named after `base`: the child says it is ready,
// and then the parent gives the start to both.
std::string ReadyEvent(const std::string& base) { return base + "-ready"; }
std::string StartEvent(const std::string& base) { return base + "-start"; }

// Watchdogs on the other writer, far beyond its healthy times under emulation (half a second
// to be ready, a quarter to write). The parent's, for the child to be ready and for its end
// once the parent has written, end at once when the child ends; with the end of a child that
// outlives them they add up to 29 s, well inside the test's ctest TIMEOUT. The child's, for the
// start that the parent gives as soon as it sees the child ready, runs out first: a child that
// never sees the start ends by itself and says so.
constexpr DWORD kReadyWaitMs = 12000;
constexpr DWORD kEndWaitMs = 12000;
constexpr DWORD kStartWaitMs = 8000;
// The child's exit code when it never saw the start; more than any count of failures.
constexpr int kNeverStarted = 97;

// `ready` and `start` are given to the child only: it says it is ready once its bytes are made,
// then waits for the start.
int WriteRepeatedly(Win32System& system, const std::string& target, unsigned seed, HANDLE ready,
                    HANDLE start) {
    const std::string bytes = Pattern(3 * 1024 * 1024, seed);
    if (ready != nullptr) {
        ::SetEvent(ready);
        if (::WaitForSingleObject(start, kStartWaitMs) != WAIT_OBJECT_0) {
            return kNeverStarted;
        }
    }
    const std::string target_busy = tk::win32::SystemErrorText(ERROR_ACCESS_DENIED);
    int failures = 0;
    for (int i = 0; i < kConcurrentWrites; ++i) {
        const tk::FileResult result = system.WriteFile(target, Bytes(bytes), bytes.size());
        if (!result.ok && result.error != target_busy) {
            ++failures;
            std::printf("write %d of seed %u failed: %s\n", i, seed, result.error.c_str());
        }
    }
    return failures;
}

void TestConcurrentWriters(Win32System& system) {
    check::Case c("two writers of one target at once");
    ScratchFolder root("同时写");
    const std::string target = root / "Conet.data";
    const std::string events = "tesmira-writers-" + std::to_string(::GetCurrentProcessId());
    const ScopedHandle ready(::CreateEventA(nullptr, TRUE, FALSE, ReadyEvent(events).c_str()));
    const ScopedHandle start(::CreateEventA(nullptr, TRUE, FALSE, StartEvent(events).c_str()));

    const ScopedHandle child =
        kit::StartProcess("\"" + kit::ProgramPath() + "\" --writer \"" + target + "\" " + events);
    if (!CHECK(child.valid())) {
        return;
    }
    // However long the child takes to start, both write only once it waits for the start. A
    // child that ends before it is ready ends the wait too (and fails below); one that lives on
    // unready would never write with us, and is ended.
    const HANDLE either[] = {ready.get(), child.get()};
    const DWORD readiness = ::WaitForMultipleObjects(2, either, FALSE, kReadyWaitMs);
    CHECK_EQ(readiness, WAIT_OBJECT_0);
    if (readiness == WAIT_TIMEOUT) {
        ::TerminateProcess(child.get(), 1);
    }
    ::SetEvent(start.get());
    CHECK_EQ(WriteRepeatedly(system, target, 6, nullptr, nullptr), 0);
    // Its folder is removed at the end of the test: a child still writing is ended first.
    CHECK(kit::EndsWithin(child.get(), kEndWaitMs));
    DWORD child_failures = 99;
    ::GetExitCodeProcess(child.get(), &child_failures);
    CHECK_EQ(child_failures, 0ul);
    const std::string written = ReadAll(target);
    CHECK(written == Pattern(3 * 1024 * 1024, 6) || written == Pattern(3 * 1024 * 1024, 7));
    CHECK_EQ(systest::CountMatching(target + ".*part"), 0);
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

int main(int argc, char** argv) {
    Win32System system;
    if (argc == 4 && std::string(argv[1]) == "--writer") {
        const ScopedHandle ready(
            ::OpenEventA(EVENT_MODIFY_STATE, FALSE, ReadyEvent(argv[3]).c_str()));
        const ScopedHandle start(::OpenEventA(SYNCHRONIZE, FALSE, StartEvent(argv[3]).c_str()));
        if (!ready || !start) {
            return 98;
        }
        return WriteRepeatedly(system, argv[2], 7, ready.get(), start.get());
    }
    TestCreateDirectory(system);
    TestWriteSucceeds(system);
    TestWriteFails(system);
    TestTemporaryName(system);
    TestConcurrentWriters(system);
    TestErrorText();
    return check::Summary();
}
