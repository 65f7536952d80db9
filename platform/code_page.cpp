#include "platform/code_page.h"

namespace tk {

std::size_t LastBackslash(std::string_view text) {
    std::size_t last = std::string_view::npos;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // A lead byte takes the next byte as its trail whatever that byte is; only a lead byte
        // that ends the text stands alone.
        if (IsLeadByte(byte) && i + 1 < text.size()) {
            i += 2;
            continue;
        }
        if (byte == '\\') last = i;
        ++i;
    }
    return last;
}

bool EndsWithBackslash(std::string_view text) {
    return !text.empty() && LastBackslash(text) == text.size() - 1;
}

}  // namespace tk
