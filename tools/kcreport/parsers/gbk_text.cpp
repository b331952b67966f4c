#include "tools/kcreport/parsers/gbk_text.h"

namespace kcreport::gbk {
namespace {

bool is_lead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool is_trail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

}  // namespace

std::size_t char_length(const std::string& text, std::size_t pos) {
    if (pos + 1 < text.size() && is_lead(static_cast<unsigned char>(text[pos])) &&
        is_trail(static_cast<unsigned char>(text[pos + 1]))) {
        return 2;
    }
    return 1;
}

std::string cut(const std::string& text, std::size_t max_bytes) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t length = char_length(text, pos);
        if (pos + length > max_bytes) break;
        pos += length;
    }
    return text.substr(0, pos);
}

std::string clean_value(const std::string& text, std::size_t max_bytes) {
    std::string line;
    line.reserve(text.size());
    bool pending_blank = false;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t length = char_length(text, pos);
        unsigned char c = static_cast<unsigned char>(text[pos]);
        bool blank = length == 1 && (c <= ' ' || c == 0x7F);
        // A lead byte without its trail byte (or 0xFF) is no character of the code page.
        bool broken = length == 1 && c >= 0x81;
        if (blank) {
            pending_blank = !line.empty();
        } else {
            if (pending_blank) line.push_back(' ');
            pending_blank = false;
            if (broken) {
                line.push_back('?');
            } else {
                line.append(text, pos, length);
            }
        }
        pos += length;
    }
    line = cut(line, max_bytes);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

}  // namespace kcreport::gbk
