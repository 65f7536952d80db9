// A private folder for one test program, removed with everything in it when the program ends,
// and the count of the files a pattern matches. Tests of several programs run at the
// same time, so each folder carries the process id.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

namespace systest {

struct FindCloser {
    void operator()(HANDLE search) const { ::FindClose(search); }
};
using ScopedFind = std::unique_ptr<void, FindCloser>;

// How many files or folders match a wildcard pattern.
inline int CountMatching(const std::string& pattern) {
    WIN32_FIND_DATAA found;
    const HANDLE first = ::FindFirstFileA(pattern.c_str(), &found);
    if (first == INVALID_HANDLE_VALUE) {
        return 0;
    }
    const ScopedFind search(first);
    int count = 0;
    do {
        ++count;
    } while (::FindNextFileA(search.get(), &found));
    return count;
}

inline void RemoveTree(const std::string& path) {
    WIN32_FIND_DATAA found;
    const HANDLE first = ::FindFirstFileA((path + "\\*").c_str(), &found);
    if (first != INVALID_HANDLE_VALUE) {
        const ScopedFind search(first);
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") {
                continue;
            }
            const std::string child = path + "\\" + name;
            ::SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                ::DeleteFileA(child.c_str());
            }
        } while (::FindNextFileA(search.get(), &found));
    }
    ::RemoveDirectoryA(path.c_str());
}

class ScratchFolder {
  public:
    // Under `parent`, or under the temporary folder when none is given.
    explicit ScratchFolder(const std::string& stem, std::string parent = {}) {
        if (parent.empty()) {
            char temp[MAX_PATH] = {};
            ::GetTempPathA(MAX_PATH, temp);
            parent = temp;
        }
        if (!parent.empty() && parent.back() == '\\') {
            parent.pop_back();
        }
        path_ = parent + "\\" + stem + " " + std::to_string(::GetCurrentProcessId());
        RemoveTree(path_);
        ::CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~ScratchFolder() { RemoveTree(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

  private:
    std::string path_;
};

}  // namespace systest
