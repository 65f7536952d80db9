#include "install/carried_files.h"

#include <array>

#include "payload/carried_blobs.h"
#include "platform/code_page.h"

namespace install {
namespace {

struct Pace {
    int progress;  // the progress bar's position once the file is written
    int pauses;    // 300 ms pauses after it
};

// The run's pace, file by file in the order of payload/manifest.txt.
constexpr Pace kPaces[] = {
    {10, 1}, {15, 1}, {25, 1}, {35, 1}, {45, 1}, {55, 1}, {60, 1},
    {65, 1}, {70, 1}, {75, 1}, {80, 1}, {85, 1}, {90, 1}, {95, 2},
};
static_assert(std::size(kPaces) == kCarriedFileCount,
              "each file of payload/manifest.txt needs its pace here");

// The folder a relative path lies in ("\Data" for "\Data\Dict.data"), empty for the
// installation folder itself.
std::string_view FolderOf(std::string_view path) {
    const std::size_t cut = tk::LastBackslash(path);
    return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut);
}

// The build embeds the files in manifest order and checks each one's length. A folder is made
// just before the first of its files; the manifest keeps each folder's files together.
std::array<CarriedFile, kCarriedFileCount> Table() {
    std::array<CarriedFile, kCarriedFileCount> files{};
    std::string_view previous_folder;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string_view path = kCarriedFilePaths[i];
        const std::string_view folder = FolderOf(path);
        const CarriedBlob& blob = carried_blobs[i];
        files[i] = {folder != previous_folder ? folder : std::string_view(),
                    path,
                    {blob.begin, blob.end},
                    kPaces[i].progress,
                    kPaces[i].pauses};
        previous_folder = folder;
    }
    return files;
}

const std::array<CarriedFile, kCarriedFileCount> kCarriedFiles = Table();

}  // namespace

std::span<const CarriedFile> CarriedFiles() { return kCarriedFiles; }

}  // namespace install
