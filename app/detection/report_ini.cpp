#include "app/detection/report_ini.h"

#include "base/gbk.h"

namespace detection {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

char fold(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Equal without regard to the case of ASCII letters; a double-byte
// character compares as its two bytes, so its trail byte is never folded.
bool same_name(std::string_view a, const Text& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < b.size();) {
        const std::size_t length = gbk::char_length(b, i);
        if (length == 2) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
        } else if (fold(a[i]) != fold(b[i])) {
            return false;
        }
        i += length;
    }
    return true;
}

// The first (or last) character of the line that is `wanted`: a trail
// byte that happens to equal it is no such character.
std::size_t find_char(std::string_view line, char wanted, bool last) {
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < line.size(); i += gbk::char_length(line, i)) {
        if (line[i] != wanted) continue;
        found = i;
        if (!last) break;
    }
    return found;
}

}  // namespace

ReportIni::ReportIni(std::string_view bytes) : bytes_(bytes) {
    std::string_view rest = bytes_;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = trimmed(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty()) continue;
        if (line.front() == '[') {
            const std::size_t close = find_char(line, ']', true);
            if (close != std::string_view::npos) {
                sections_.push_back({trimmed(line.substr(1, close - 1)), {}});
                continue;
            }
        }
        // Lines before the first section belong to none.
        if (sections_.empty()) continue;
        const std::size_t equals = find_char(line, '=', false);
        if (equals == std::string_view::npos) {
            sections_.back().entries.push_back({line, std::string_view()});
        } else {
            sections_.back().entries.push_back({trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1))});
        }
    }
}

Text ReportIni::value(const Text& section, const Text& key) const {
    for (const Section& s : sections_) {
        if (!same_name(s.name, section)) continue;
        for (const Entry& entry : s.entries) {
            if (!same_name(entry.name, key)) continue;
            std::string_view value = entry.value;
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            return gbk::cut(Text(value), kLongestReportValue);
        }
        return Text();  // only the first section of a name counts
    }
    return Text();
}

}  // namespace detection
