/*
 * Rebuilds the text character by character into one line, with char_length giving the size of each
 * step and cut applying the byte limit at the end.
 */
#include "tools/kcreport/parsers/gbk_text.h"

namespace kcreport::gbk {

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
            // A blank is only noted here and written before the next character, so none gets in at
            // the start or end.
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
    // The cut can leave a blank last, so the trim follows it.
    line = cut(line, max_bytes);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

}  // namespace kcreport::gbk
