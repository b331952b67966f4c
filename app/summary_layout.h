// How the summary's two columns fit the result look: every entry on screen,
// each caption beside the first line of its value. Plain C++: the text is
// measured through TextMeasurer, so it holds for whatever font the system
// gives, and tests measure with fakes.
#pragma once

#include "base/types.h"
#include "skin/label_lines.h"

#include <vector>

namespace app {

// One entry of the summary as its two label texts hold it.
struct SummaryEntry {
    Text caption;  // "处理器："
    Text value;
};

// The entries of the caption and value texts, which separate entries with
// a blank line (CRLF CRLF). Entries pair up in order.
std::vector<SummaryEntry> summary_entries(const Text& values, const Text& captions);

// What Ctrl+C puts on the clipboard: the recommendation, the Windows 11
// line when there is one, then one line per entry, caption and value, CRLF
// between lines.
Text summary_copy_text(const Text& recommendation, const Text& windows11_line, const Text& values,
                       const Text& captions);

// Text measured in the summary's font at a size in points.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Pixels from one line's top to the next.
    virtual float line_height(float points) = 0;
    // Pixels a single line of text takes.
    virtual float width(const Text& text, float points) = 0;
};

struct SummaryArea {
    float value_width = 0;      // the value column
    float height = 0;           // the columns' height as placed
    float extended_height = 0;  // the most they may grow to, down to the panel's bottom
    float points = 14;          // the columns' font size
    float floor_points = 9;     // the smallest size still read with ease
};

struct SummaryLayout {
    float points = 0;
    float line_height = 0;
    float height = 0;  // the columns' height this layout needs
    std::vector<skin::LabelLine> captions;
    std::vector<skin::LabelLine> values;  // a value cut short carries its whole text as its lines' tip
    bool cut = false;                     // some value did not fit in full
};

// The largest size, from `points` down in whole points to `floor_points`,
// at which the line fits `width`; the floor when none does.
float points_to_fit(const Text& line, float width, float points, float floor_points, TextMeasurer& measure);

// The value broken into lines no wider than `width`: after blanks, between
// double-byte characters, and inside a word only when nothing else fits.
std::vector<Text> wrap_value(const Text& value, float width, float points, TextMeasurer& measure);

// Lays the entries out, first choice first: the full blank line between
// entries at the columns' own size; the gap closed as far as needed; the
// columns grown into the extended height; the font size stepped down to
// the floor, trying the same at each size; and last the longest values cut
// to fewer lines, ending in "…".
SummaryLayout lay_out_summary(const std::vector<SummaryEntry>& entries, const SummaryArea& area,
                              TextMeasurer& measure);

// The width the caption column needs to show its widest caption whole, at
// the columns' size.
float widest_caption(const std::vector<SummaryEntry>& entries, float points, TextMeasurer& measure);

}  // namespace app
