#include "install/carried_files.h"

#include <array>

#include "payload/carried_blobs.h"

namespace install {
namespace {

std::span<const std::uint8_t> Blob(std::size_t index) {
    const CarriedBlob& blob = carried_blobs[index];
    return {blob.begin, blob.end};
}

// The build embeds the payload folder's files in this same order (payload/manifest.txt) and
// checks each one's length.
const std::array<CarriedFile, 14> kCarriedFiles = {{
    {"", kProgramFile, Blob(0), 10, 1},
    {"", kChangeLogFile, Blob(1), 15, 1},
    {"\\Data", "\\Data\\Conet.data", Blob(2), 25, 1},
    {"", "\\Data\\Dict.data", Blob(3), 35, 1},
    {"", "\\Data\\EnWords.data", Blob(4), 45, 1},
    {"", "\\Data\\Idioms.data", Blob(5), 55, 1},
    {"\\Skin", "\\Skin\\碧绿草地.xqv", Blob(6), 60, 1},
    {"", "\\Skin\\点点星光.xqv", Blob(7), 65, 1},
    {"", "\\Skin\\粉红爱心.xqv", Blob(8), 70, 1},
    {"", "\\Skin\\洁白小花.xqv", Blob(9), 75, 1},
    {"", "\\Skin\\金黄麦叶.xqv", Blob(10), 80, 1},
    {"", "\\Skin\\蓝天白云.xqv", Blob(11), 85, 1},
    {"", "\\Skin\\绚蓝符键.xqv", Blob(12), 90, 1},
    {"", "\\Skin\\恭贺新春.xqv", Blob(13), 95, 2},
}};

}  // namespace

std::span<const CarriedFile> CarriedFiles() { return kCarriedFiles; }

}  // namespace install
