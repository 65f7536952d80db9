// The files the setup program carries, in the order they are written: payload/manifest.txt
// names them, the build embeds them, and each has its place in the run's pace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace install {

// The two files other steps name by their relative paths: the shortcuts' target and the
// finish page's program, and the change log.
inline constexpr std::string_view kProgramFile = "\\kadu.exe";
inline constexpr std::string_view kChangeLogFile = "\\whatsnew.txt";

struct CarriedFile {
    std::string_view subfolder;           // made just before this entry; empty for most
    std::string_view path;                // relative to the installation folder, begins with '\'
    std::span<const std::uint8_t> bytes;  // where they lie in the program's read-only data
    int progress;                         // the progress bar's position once the file is written
    int pauses;                           // 300 ms pauses after the progress update
};

std::span<const CarriedFile> CarriedFiles();

}  // namespace install
