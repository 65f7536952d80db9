// Folders and files. A file is written beside its target under a temporary name and moved over
// the target only once every byte is on disk, so a failure part-way (a full disk, a target in
// use) never leaves a half-written file where an installed one used to be.

#include <algorithm>
#include <string>

#include "platform/win32/scoped_win.h"
#include "platform/win32/system_win.h"

namespace tk::win32 {
namespace {

// WriteFile takes a DWORD count; larger buffers go out in pieces of this size.
constexpr std::size_t kWriteChunk = 1u << 20;

constexpr const char* kTempSuffix = ".part";

WriteResult Failure(DWORD code) { return {false, SystemErrorText(code)}; }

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

// Writes the whole temporary file; on failure it is closed and the error code kept.
DWORD WriteTemporary(const std::string& temp, const std::uint8_t* bytes, std::size_t size) {
    ScopedHandle file(::CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return ::GetLastError();
    }
    if (!WriteAll(file.get(), bytes, size)) {
        return ::GetLastError();
    }
    return ERROR_SUCCESS;
}

// Windows refuses to replace a read-only file, by CREATE_ALWAYS and by MoveFileEx alike; Wine's
// MoveFileEx replaces it all the same. Asking first keeps one behaviour and spares the write.
bool IsReadOnlyFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
           !(attributes & FILE_ATTRIBUTE_DIRECTORY);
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

bool Win32System::CreateDirectory(std::string_view path) {
    const std::string folder(path);
    return ::CreateDirectoryA(folder.c_str(), nullptr) != FALSE;
}

WriteResult Win32System::WriteFile(std::string_view path, const std::uint8_t* bytes,
                                   std::size_t size) {
    if (path.empty()) {
        return Failure(ERROR_INVALID_NAME);
    }
    const std::string target(path);
    if (IsReadOnlyFile(target)) {
        return Failure(ERROR_ACCESS_DENIED);
    }
    const std::string temp = target + kTempSuffix;

    DWORD error = WriteTemporary(temp, bytes, size);
    if (error == ERROR_SUCCESS &&
        !::MoveFileExA(temp.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = ::GetLastError();
    }
    if (error != ERROR_SUCCESS) {
        ::DeleteFileA(temp.c_str());
        return Failure(error);
    }
    return {true, {}};
}

}  // namespace tk::win32
