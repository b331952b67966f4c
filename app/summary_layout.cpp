#include "app/summary_layout.h"

#include "base/gbk.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace app {

namespace {

const char kEntryBreak[] = "\r\n\r\n";
const char kEllipsis[] = "…";

std::vector<Text> split_entries(const Text& text) {
    std::vector<Text> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(kEntryBreak, start);
        pieces.push_back(text.substr(start, found == Text::npos ? Text::npos : found - start));
        if (found == Text::npos) return pieces;
        start = found + std::strlen(kEntryBreak);
    }
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

Text trim_trailing_blanks(Text text) {
    while (!text.empty() && is_blank(text.back())) text.pop_back();
    return text;
}

// Characters a line should not start with: closing punctuation.
bool closes(const Text& text, std::size_t pos) {
    static const char* const kClosing[] = {"，", "。", "、", "）", "：", "；", "！", "？", "…"};
    if (text[pos] != '\0' && std::strchr(",.;:!?)]}%", text[pos])) return true;
    for (const char* mark : kClosing)
        if (text.compare(pos, std::strlen(mark), mark) == 0) return true;
    return false;
}

// The byte offsets where the text's characters end.
std::vector<std::size_t> character_ends(const Text& text) {
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < text.size(); i = ends.back()) ends.push_back(i + gbk::char_length(text, i));
    return ends;
}

// A blank between a number and the double-byte unit after it ("64 位").
bool joins_number_and_unit(const Text& text, std::size_t blank) {
    return blank > 0 && std::isdigit(static_cast<unsigned char>(text[blank - 1])) && blank + 1 < text.size() &&
           gbk::char_length(text, blank + 1) == 2;
}

// Whether a line may end after character k and the next begin there.
bool may_break_after(const Text& text, const std::vector<std::size_t>& ends, std::size_t k) {
    const std::size_t at = ends[k];
    if (at >= text.size() || closes(text, at)) return false;
    if ((is_blank(text[at - 1]) && joins_number_and_unit(text, at - 1)) ||
        (is_blank(text[at]) && joins_number_and_unit(text, at)))
        return false;
    const std::size_t begin = k == 0 ? 0 : ends[k - 1];
    const bool wide_before = ends[k] - begin == 2;
    const bool wide_after = gbk::char_length(text, at) == 2;
    return is_blank(text[at - 1]) || is_blank(text[at]) || wide_before || wide_after;
}

// The line cut to fit with "…" after it.
Text with_ellipsis(Text line, float width, float points, TextMeasurer& measure) {
    line = trim_trailing_blanks(line);
    while (!line.empty() && measure.width(line + kEllipsis, points) > width) {
        const std::vector<std::size_t> ends = character_ends(line);
        line = trim_trailing_blanks(line.substr(0, ends.size() < 2 ? 0 : ends[ends.size() - 2]));
    }
    return line + kEllipsis;
}

struct Placement {
    float points;
    float line_height;
    float room;         // what the columns may take
    float least_height; // the columns never get shorter than placed
};

SummaryLayout place(const std::vector<SummaryEntry>& entries, const std::vector<std::vector<Text>>& wrapped,
                    const std::vector<bool>& cut, const Placement& at) {
    SummaryLayout layout;
    layout.points = at.points;
    layout.line_height = at.line_height;
    std::size_t lines = 0;
    for (const std::vector<Text>& value : wrapped) lines += value.size();
    const float text_height = float(lines) * at.line_height;
    // What is left becomes the gap between entries, up to a blank line; in
    // whole pixels, like the line height, so every line starts on a pixel.
    const float gap =
        entries.size() < 2
            ? 0
            : std::floor(std::clamp((at.room - text_height) / float(entries.size() - 1), 0.0f, at.line_height));
    float y = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        layout.captions.push_back({entries[i].caption, y, {}});
        for (const Text& line : wrapped[i]) {
            layout.values.push_back({line, y, cut[i] ? entries[i].value : Text()});
            y += at.line_height;
        }
        y += gap;
        layout.cut = layout.cut || cut[i];
    }
    layout.height = std::max(at.least_height, text_height + gap * float(entries.size() - 1));
    return layout;
}

}  // namespace

std::vector<SummaryEntry> summary_entries(const Text& values, const Text& captions) {
    const std::vector<Text> value_pieces = split_entries(values);
    const std::vector<Text> caption_pieces = split_entries(captions);
    std::vector<SummaryEntry> entries(std::max(value_pieces.size(), caption_pieces.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i < caption_pieces.size()) entries[i].caption = caption_pieces[i];
        if (i < value_pieces.size()) entries[i].value = value_pieces[i];
    }
    // Texts that end in a blank line leave an empty last piece.
    if (!entries.empty() && entries.back().caption.empty() && entries.back().value.empty()) entries.pop_back();
    return entries;
}

float widest_caption(const std::vector<SummaryEntry>& entries, float points, TextMeasurer& measure) {
    float widest = 0;
    for (const SummaryEntry& entry : entries) widest = std::max(widest, measure.width(entry.caption, points));
    return widest;
}

Text summary_copy_text(const Text& recommendation, const Text& windows11_line, const Text& values,
                       const Text& captions) {
    Text text = recommendation;
    if (!windows11_line.empty()) text += "\r\n" + windows11_line;
    for (const SummaryEntry& entry : summary_entries(values, captions)) text += "\r\n" + entry.caption + entry.value;
    return text;
}

float points_to_fit(const Text& line, float width, float points, float floor_points, TextMeasurer& measure) {
    while (points - 1 >= floor_points && measure.width(line, points) > width) points -= 1;
    return points;
}

std::vector<Text> wrap_value(const Text& raw, float width, float points, TextMeasurer& measure) {
    // A value is one line of the report; stray line breaks would throw the
    // columns out of step.
    Text value = raw;
    std::replace_if(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    std::vector<Text> lines;
    Text rest = value;
    while (!rest.empty()) {
        if (measure.width(rest, points) <= width) {
            lines.push_back(rest);
            break;
        }
        const std::vector<std::size_t> ends = character_ends(rest);
        // The most characters that fit (at least one, so the text moves on);
        // the whole rest is known not to fit.
        std::size_t low = 0, high = ends.size() - 1;
        while (low + 1 < high) {
            const std::size_t middle = (low + high) / 2;
            (measure.width(rest.substr(0, ends[middle]), points) <= width ? low : high) = middle;
        }
        std::size_t fit = low;
        if (fit > 0 || measure.width(rest.substr(0, ends[0]), points) <= width) {
            for (std::size_t k = fit + 1; k-- > 0;)
                if (may_break_after(rest, ends, k) && !trim_trailing_blanks(rest.substr(0, ends[k])).empty()) {
                    fit = k;
                    break;
                }
        }
        lines.push_back(trim_trailing_blanks(rest.substr(0, ends[fit])));
        const std::size_t next = rest.find_first_not_of(" \t", ends[fit]);
        rest.erase(0, next == Text::npos ? rest.size() : next);
    }
    if (lines.empty()) lines.push_back(value);
    return lines;
}

SummaryLayout lay_out_summary(const std::vector<SummaryEntry>& entries, const SummaryArea& area,
                              TextMeasurer& measure) {
    std::vector<std::vector<Text>> wrapped(entries.size());
    std::vector<bool> cut(entries.size(), false);
    auto wrap_all = [&](float points) {
        std::size_t lines = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            wrapped[i] = wrap_value(entries[i].value, area.value_width, points, measure);
            lines += wrapped[i].size();
        }
        return lines;
    };

    const float most = std::max(area.height, area.extended_height);
    float points = area.points;
    float line_height = 0;
    std::size_t lines = 0;
    for (;; points -= 1) {
        line_height = std::ceil(measure.line_height(points));
        lines = wrap_all(points);
        const float text_height = float(lines) * line_height;
        if (text_height <= area.height)
            return place(entries, wrapped, cut, {points, line_height, area.height, area.height});
        // The free space below is better used than a smaller font.
        if (text_height <= most) return place(entries, wrapped, cut, {points, line_height, most, area.height});
        if (points - 1 < area.floor_points) break;
    }

    // Still too long: the values with the most lines give one up each in
    // turn (every entry keeps its first line); a value cut short ends in "…".
    const std::size_t room = line_height > 0 ? std::size_t(most / line_height) : lines;
    while (lines > room) {
        auto longest = std::max_element(wrapped.begin(), wrapped.end(),
                                        [](const auto& a, const auto& b) { return a.size() < b.size(); });
        if (longest == wrapped.end() || longest->size() < 2) break;
        longest->pop_back();
        cut[std::size_t(longest - wrapped.begin())] = true;
        --lines;
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (cut[i]) wrapped[i].back() = with_ellipsis(wrapped[i].back(), area.value_width, points, measure);
    return place(entries, wrapped, cut, {points, line_height, most, area.height});
}

}  // namespace app
