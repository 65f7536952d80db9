// Any byte string may reach a label as its font; reading it must never fault, and what the
// reader gives can always be written back as a record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/font_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view record(reinterpret_cast<const char*>(data), size);
    const tk::FontSpec font = tk::ParseFontRecord(record);
    if (tk::EncodeFontRecord(font).size() != 51 + font.face.size()) __builtin_trap();
    return 0;
}
