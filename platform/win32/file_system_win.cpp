// Folders and files. A file is written beside its target under a temporary name of this write's
// own and moved over the target only once every byte is written, and flushed to disk where it
// replaces an earlier file, so a failure part-way (a full disk, a target in use, a power loss)
// never leaves a half-written file where an installed one used to be.

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/win32/scoped_win.h"
#include "platform/win32/system_win.h"
#include "platform/win32/text_win.h"

namespace tk::win32 {
namespace {

// WriteFile takes a DWORD count; larger buffers go out in pieces of this size.
constexpr std::size_t kWriteChunk = 1u << 20;

// Names taken by others (a user's file, a folder, another setup's temporary file) are passed
// over; past this many the folder is not one a temporary file can go into.
constexpr int kTemporaryNameTries = 100;

FileResult Failure(DWORD code) { return {false, SystemErrorText(code)}; }

// The target as the ANSI calls resolve it (current directory, doubled backslashes, "." and
// ".."), prefixed with \\?\ so that the wide calls take it at any length: the temporary name
// is longer than the target's, and a target that fits must not fail because of it.
std::wstring ExtendedFullPath(const std::string& path) {
    const std::wstring wide = Widen(path);
    if (wide.empty()) {
        return {};
    }
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) {
            return {};
        }
        if (length < full.size()) {
            full.resize(length);
            break;
        }
        full.resize(length);
    }
    if (full.rfind(L"\\\\", 0) == 0) {
        return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share\...
    }
    return L"\\\\?\\" + full;
}

std::wstring Hex(unsigned long value) {
    wchar_t digits[16] = {};
    ::_snwprintf(digits, 15, L"%lx", value);
    return digits;
}

bool WriteAll(HANDLE file, const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min(size, kWriteChunk));
        DWORD written = 0;
        if (!::WriteFile(file, bytes, chunk, &written, nullptr)) {
            return false;
        }
        if (written != chunk) {
            // A short write without an error is how a full disk can show itself.
            ::SetLastError(ERROR_DISK_FULL);
            return false;
        }
        bytes += chunk;
        size -= chunk;
    }
    return true;
}

// A temporary file that belongs to this write alone: the process and a count make its name,
// and CREATE_NEW never opens what another made. Sets `name` to the file made.
ScopedHandle CreateTemporary(const std::wstring& target, std::wstring& name) {
    static std::atomic<unsigned long> count{0};
    const std::wstring stem = target + L"." + Hex(::GetCurrentProcessId()) + L"-";
    for (int tries = 0; tries < kTemporaryNameTries; ++tries) {
        name = stem + Hex(++count) + L".part";
        ScopedHandle file(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) {
            return file;
        }
        const DWORD error = ::GetLastError();
        // A folder of that name answers "access denied"; the target's own folder missing or
        // refusing answers the same for every name, and the target is then at fault.
        const DWORD in_the_way = ::GetFileAttributesW(name.c_str());
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS &&
            in_the_way == INVALID_FILE_ATTRIBUTES) {
            ::SetLastError(error);
            return {};
        }
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return {};
}

// Writes the whole temporary file and closes it; its content is on disk first when it is to
// replace an earlier file, since a rename can outlive a power loss that the data does not.
DWORD WriteTemporary(const std::wstring& target, std::wstring& temp, const std::uint8_t* bytes,
                     std::size_t size, bool replaces) {
    ScopedHandle file = CreateTemporary(target, temp);
    if (!file) {
        temp.clear();
        return ::GetLastError();
    }
    if (!WriteAll(file.get(), bytes, size) || (replaces && !::FlushFileBuffers(file.get()))) {
        return ::GetLastError();
    }
    return ERROR_SUCCESS;
}

}  // namespace

std::string SystemErrorText(DWORD code) {
    char buffer[1024] = {};
    const DWORD length =
        ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                         0, buffer, sizeof buffer, nullptr);
    std::string text(buffer, length);
    const auto end = text.find_last_not_of("\r\n \t");
    text.erase(end == std::string::npos ? 0 : end + 1);
    if (text.empty()) {
        return "错误 " + std::to_string(code);
    }
    return text;
}

FileResult Win32System::CreateDirectory(std::string_view path) {
    const std::string folder(path);
    if (::CreateDirectoryA(folder.c_str(), nullptr)) {
        return {true, {}};
    }
    const DWORD error = ::GetLastError();
    const DWORD attributes = ::GetFileAttributesA(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return {true, {}};  // made by an earlier installation
    }
    return Failure(error);
}

FileResult Win32System::WriteFile(std::string_view path, const std::uint8_t* bytes,
                                  std::size_t size) {
    if (path.empty()) {
        return Failure(ERROR_INVALID_NAME);
    }
    const std::string target(path);
    // The ANSI call decides whether the target's name fits, as it would for CreateFileA.
    const DWORD attributes = ::GetFileAttributesA(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES && ::GetLastError() == ERROR_FILENAME_EXCED_RANGE) {
        return Failure(ERROR_FILENAME_EXCED_RANGE);
    }
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    // Windows refuses to replace a read-only file, by CREATE_ALWAYS and by MoveFileEx alike;
    // Wine's MoveFileEx replaces it all the same. Asking first keeps one behaviour and spares
    // the write.
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return Failure(ERROR_ACCESS_DENIED);
    }
    const std::wstring full = ExtendedFullPath(target);
    if (full.empty()) {
        return Failure(::GetLastError() ? ::GetLastError() : ERROR_INVALID_NAME);
    }

    std::wstring temp;
    DWORD error = WriteTemporary(full, temp, bytes, size, exists);
    if (error == ERROR_SUCCESS &&
        !::MoveFileExW(temp.c_str(), full.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = ::GetLastError();
    }
    if (error != ERROR_SUCCESS) {
        if (!temp.empty()) {
            ::DeleteFileW(temp.c_str());
        }
        return Failure(error);
    }
    return {true, {}};
}

}  // namespace tk::win32
