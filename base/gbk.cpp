#include "base/gbk.h"

namespace gbk {

std::size_t char_length(std::string_view text, std::size_t pos) {
    if (pos + 1 < text.size() && is_lead_byte(static_cast<unsigned char>(text[pos])) &&
        is_trail_byte(static_cast<unsigned char>(text[pos + 1]))) {
        return 2;
    }
    return 1;
}

std::string cut(const std::string& text, std::size_t max_bytes) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t length = char_length(text, pos);
        if (pos + length > max_bytes) break;
        pos += length;
    }
    return text.substr(0, pos);
}

}  // namespace gbk
