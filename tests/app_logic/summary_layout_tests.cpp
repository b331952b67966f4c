/*
 * Checks how the summary of a hardware report is laid out in a fixed area: font size, gaps between
 * entries, wrapping, cutting, and the text given for copying. A made-up report goes through
 * summarize() and app::summary_entries(), and the entries then go to app::lay_out_summary() with
 * an area and a FakeMeasurer, which replaces real fonts with arithmetic. One parameterized test
 * checks rules that must hold for six reports under both metrics. The others pin exact sizes and
 * positions, or call the wrapping, fitting and pairing helpers directly. The tests share only
 * constants, so their order does not matter.
 */
#include "app/summary_layout.h"

#include "app/detection/summary.h"
#include "tests/app_logic/summary_fixtures.h"
#include "base/gbk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using namespace summary_fixtures;

// Font metrics in the manner of the two fonts the program meets: a
// double-byte character is one em wide, an ASCII one a fraction of it.
struct Metrics {
    // Becomes part of the test names, so it may hold only letters, digits and underscores.
    const char* name;
    float ascii_width;  // in ems
    float line_factor;  // line height in ems
};
// At 14 points a line is 18.67 * 1.1 = 20.5 px here, rounded up to 21, and 25 px with the metrics
// below. So 280 px hold thirteen lines with these and eleven with those.
const Metrics kWindowsSongti{"songti", 0.5f, 1.1f};
const Metrics kWineSubstitute{"wine", 0.58f, 1.29f};

// Widths follow from character counts and point size alone, so the expected numbers below can be
// worked out by hand and do not depend on installed fonts.
class FakeMeasurer : public app::TextMeasurer {
public:
    explicit FakeMeasurer(Metrics metrics) : metrics_(metrics) {}
    float line_height(float points) override { return em(points) * metrics_.line_factor; }
    float width(const Text& text, float points) override {
        float width = 0;
        // Steps by whole characters, so a trail byte is not counted as a character of its own. A
        // lead byte without a valid trail has length 1 and gets the ASCII width.
        for (std::size_t i = 0; i < text.size(); i += gbk::char_length(text, i))
            width += gbk::char_length(text, i) == 2 ? em(points) : em(points) * metrics_.ascii_width;
        return width;
    }

private:
    // Points to pixels at 96 dpi: 9 points give 12 px, 14 points 18.67 px. Not rounded here; the
    // tests round line heights up themselves.
    static float em(float points) { return points * 96 / 72; }
    Metrics metrics_;
};

// The result look's columns: 508 px of values, 280 px high, room down to
// the content panel's bottom.
app::SummaryArea result_look() {
    // The font sizes keep their defaults; the tests below count on 14 points to start with and 9
    // as the floor.
    app::SummaryArea area;
    area.value_width = 508;
    area.height = 280;
    area.extended_height = 322;
    return area;
}

// Every value, its lines glued back together without their blanks.
Text without_blanks(Text text) {
    // Wrapping drops the blank it breaks at, so glued lines can only be compared with the value
    // once blanks are gone from both. Removing single bytes is harmless to GBK text: trail bytes
    // start at 0x40, above the blank's 0x20.
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

struct LayoutCase {
    const char* name;
    Report report;
    // Entries expected in the summary, not keys in the report: seven_entries() has nine keys and
    // gives seven entries.
    std::size_t entries;
};

class SummaryLayoutFixtures
    : public ::testing::TestWithParam<std::tuple<LayoutCase, Metrics>> {};

TEST_P(SummaryLayoutFixtures, EveryEntryShowsBesideItsCaptionInsideTheColumns) {
    const LayoutCase& fixture = std::get<0>(GetParam());
    FakeMeasurer measure(std::get<1>(GetParam()));
    const detection::ReportSummary summary = summarize(fixture.report);
    const std::vector<app::SummaryEntry> entries = app::summary_entries(summary.values, summary.captions);
    // Stops the test here on a mismatch, since the loop below indexes captions by entry.
    ASSERT_EQ(entries.size(), fixture.entries);
    const app::SummaryArea area = result_look();
    const app::SummaryLayout layout = app::lay_out_summary(entries, area, measure);

    EXPECT_GE(layout.points, area.floor_points);
    EXPECT_LE(layout.points, area.points);
    EXPECT_FLOAT_EQ(layout.line_height, std::ceil(measure.line_height(layout.points)));
    EXPECT_GE(layout.height, area.height);
    EXPECT_LE(layout.height, area.extended_height);
    ASSERT_EQ(layout.captions.size(), entries.size());

    // Runs on through all value lines across the entries; each entry takes up where the one before
    // it stopped.
    std::size_t line = 0;
    float previous_bottom = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].caption);
        EXPECT_EQ(layout.captions[i].text, entries[i].caption);
        ASSERT_LT(line, layout.values.size());
        EXPECT_EQ(layout.captions[i].y, layout.values[line].y) << "caption beside its value's first line";
        Text joined;
        bool cut = false;
        const std::size_t first = line;
        // An entry owns its first line and those after it that lie below its own caption and above
        // the next one. The last entry has no next caption and takes the rest.
        for (; line < layout.values.size() && (line == first || layout.values[line].y > layout.captions[i].y) &&
               (i + 1 == entries.size() || layout.values[line].y < layout.captions[i + 1].y);
             ++line) {
            const skin::LabelLine& value = layout.values[line];
            EXPECT_GE(value.y, previous_bottom) << "lines overlap";
            EXPECT_LE(value.y + layout.line_height, layout.height + 0.01f) << "below the columns";
            EXPECT_LE(measure.width(value.text, layout.points), area.value_width) << value.text;
            previous_bottom = value.y + layout.line_height;
            joined += value.text;
            // Overwritten on each pass, so the entry's last line decides: a cut value carries its
            // tip there, beside the ellipsis.
            cut = !value.tip.empty();
        }
        if (cut) {
            EXPECT_TRUE(layout.cut);
            EXPECT_EQ(layout.values[line - 1].tip, entries[i].value);
            const Text ellipsis = "…";
            EXPECT_EQ(joined.substr(joined.size() - ellipsis.size()), ellipsis);
        } else {
            EXPECT_EQ(without_blanks(joined), without_blanks(entries[i].value)) << "a value lost text";
        }
    }
    // A line left over would belong to no entry.
    EXPECT_EQ(line, layout.values.size());

    // The largest size that fits was taken: one point more would not have
    // fitted even the extended height.
    if (layout.points < area.points) {
        // Counts lines without gaps, because the gap between entries may close completely before
        // the font shrinks. Wrapping is done anew at the larger size, where a value may need more
        // lines.
        std::size_t lines = 0;
        for (const app::SummaryEntry& entry : entries)
            lines += app::wrap_value(entry.value, area.value_width, layout.points + 1, measure).size();
        EXPECT_GT(float(lines) * std::ceil(measure.line_height(layout.points + 1)), area.extended_height);
    }
    // The columns grow only for a summary that does not fit their height.
    if (layout.height > area.height) {
        std::size_t lines = 0;
        for (const app::SummaryEntry& entry : entries)
            lines += app::wrap_value(entry.value, area.value_width, layout.points, measure).size();
        EXPECT_GT(float(lines) * layout.line_height, area.height);
    }
}

// Built during static initialization from kLongSlots and kLongDisk. Those are ready by then
// because the included header defines them earlier in this translation unit.
const LayoutCase kFixtures[] = {
    {"seven", seven_entries(), 7},
    {"seven_long", with_long_values(seven_entries()), 7},
    {"nine", nine_entries(), 9},
    {"nine_long", with_long_values(nine_entries()), 9},
    {"twelve", twelve_entries(), 12},
    {"twelve_long", with_long_values(twelve_entries()), 12},
};

// Six reports times two metrics make twelve tests, with names such as "nine_long_wine".
INSTANTIATE_TEST_SUITE_P(Reports, SummaryLayoutFixtures,
                         ::testing::Combine(::testing::ValuesIn(kFixtures),
                                            ::testing::Values(kWindowsSongti, kWineSubstitute)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

std::vector<app::SummaryEntry> entries_of(const Report& report) {
    const detection::ReportSummary summary = summarize(report);
    return app::summary_entries(summary.values, summary.captions);
}

TEST(SummaryLayout, ASummaryThatFitsKeepsItsSizeAndClosesTheBlankLineOnlyAsFarAsNeeded) {
    FakeMeasurer measure(kWineSubstitute);
    const float line = std::ceil(measure.line_height(14));  // 25 px
    Report report = {{"计算机|操作系统", "Windows XP"}, {"主板|处理器名称", "Pentium 4"},
                     {"主板|主板名称", "P4P800"},     {"显示设备|3D 加速器1", "GeForce FX 5200"},
                     {"显示设备|显示器1", "CRT"}};
    // Five entries and the memory line: eleven lines with the blank ones.
    app::SummaryLayout layout = app::lay_out_summary(entries_of(report), result_look(), measure);
    EXPECT_EQ(layout.points, 14);
    EXPECT_FALSE(layout.cut);
    EXPECT_EQ(layout.height, 280);
    // Eleven lines of 25 px take 275 of the 280 px, so the gap stays a full line and captions
    // stand 50 px apart.
    EXPECT_EQ(layout.captions[1].y - layout.captions[0].y, 2 * line);

    // A seventh entry: a full blank line fits no more, the gap takes what is left.
    report["存储设备|硬盘驱动器1"] = "ST3160815AS";
    layout = app::lay_out_summary(entries_of(report), result_look(), measure);
    EXPECT_EQ(layout.points, 14);
    // Thirteen lines would need 325 px. Seven lines of text take 175, and the remaining 105 px
    // over six gaps give 17.5, rounded down to 17. The step is 42 px and the last line ends at 6 *
    // 42 + 25 = 277; rounding up would end it at 283, past the columns.
    EXPECT_EQ(layout.captions[1].y - layout.captions[0].y, line + std::floor((280 - 7 * line) / 6));
    EXPECT_LE(layout.values.back().y + line, 280);
}

TEST(SummaryLayout, NineEntriesOnWineKeepTheirSizeWithTheGapClosed) {
    FakeMeasurer measure(kWineSubstitute);
    const app::SummaryLayout layout = app::lay_out_summary(entries_of(nine_entries()), result_look(), measure);
    EXPECT_EQ(layout.points, 14) << "the font shrinks only once the gap is gone";
    EXPECT_EQ(layout.height, 280);
    EXPECT_LE(layout.values.back().y + layout.line_height, 280);
}

TEST(SummaryLayout, ValuesThatCannotFitAtTheFloorAreCutWithTheirWholeTextAsTip) {
    FakeMeasurer measure(kWineSubstitute);
    Report report = twelve_entries();
    // Adds about 2,600 px of text at 9 points to each of the five disks, at least six lines
    // apiece. The extended height of 322 px holds only twenty lines of 16 px, so even the floor
    // size cannot show it all.
    for (auto& [key, value] : report)
        if (key.rfind("存储设备", 0) == 0) value += kLongDisk + kLongDisk + kLongDisk;
    const std::vector<app::SummaryEntry> entries = entries_of(report);
    const app::SummaryLayout layout = app::lay_out_summary(entries, result_look(), measure);
    EXPECT_EQ(layout.points, 9);
    EXPECT_TRUE(layout.cut);
    EXPECT_LE(layout.height, 322);
    EXPECT_LE(layout.values.back().y + layout.line_height, layout.height + 0.01f);
    std::size_t tipped = 0;
    for (const skin::LabelLine& line : layout.values)
        if (!line.tip.empty()) ++tipped;
    EXPECT_GT(tipped, 0u);
    // Short values stay whole.
    EXPECT_EQ(layout.values.front().text, entries.front().value);
    EXPECT_TRUE(layout.values.front().tip.empty());
}

struct WrapCase {
    const char* name;
    Text value;
    float width;  // px at 9 pt with the Windows metrics: ASCII 6 px, double-byte 12 px
    std::vector<Text> lines;
};

class WrapValue : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapValue, BreaksWhereTextMayBreak) {
    FakeMeasurer measure(kWindowsSongti);
    EXPECT_EQ(app::wrap_value(GetParam().value, GetParam().width, 9, measure), GetParam().lines);
}

// Some cases turn on a single character. "Pack 1 (64" is exactly 60 px and would fit, yet "(64"
// moves down to stay with its unit. "一二三" is 36 of 40 px, but the comma after it may not begin a
// line, so "三" moves down with it. Breaking " ABCDEFGHIJ" at its blank would leave an empty first
// line, so the word itself is split.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapValue,
    ::testing::Values(
        WrapCase{"fits", "Intel HD 2500", 200, {"Intel HD 2500"}},
        WrapCase{"at_blanks", "ASUS P8H61-M LE R2.0", 80, {"ASUS P8H61-M", "LE R2.0"}},
        WrapCase{"between_wide_characters", "内存设备插槽一二三四", 50, {"内存设备", "插槽一二", "三四"}},
        WrapCase{"wide_after_ascii", "SATA端口一二", 55, {"SATA端口", "一二"}},
        WrapCase{"inside_a_word_only_when_nothing_else_fits", "ABCDEFGHIJKL", 36, {"ABCDEF", "GHIJKL"}},
        WrapCase{"numbers_keep_their_unit", "Pack 1 (64 位)", 60, {"Pack 1", "(64 位)"}},
        WrapCase{"closing_marks_stay_on_their_line", "一二三，四五", 40, {"一二", "三，四", "五"}},
        WrapCase{"line_breaks_inside_a_value_are_blanks", "A\r\nB", 200, {"A  B"}},
        WrapCase{"blank_board", " ", 200, {" "}},
        WrapCase{"a_leading_blank_makes_no_empty_line", " ABCDEFGHIJ", 36, {" ABCDE", "FGHIJ"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PointsToFit, StepsDownOnlyAsFarAsTheLineNeedsAndStopsAtTheFloor) {
    FakeMeasurer measure(kWindowsSongti);
    // 15 double-byte and 18 ASCII characters: 704 px at 22 points.
    const Text recommendation = "检测结果：建议装(Win7 64位系统 或 Win8 64位系统)";
    EXPECT_EQ(app::points_to_fit(recommendation, 800, 22, 14, measure), 22);
    // The text is 24 ems wide: 20 points would need 640 px, 19 need 608.
    EXPECT_EQ(app::points_to_fit(recommendation, 609, 22, 14, measure), 19);  // 608 px
    // At 14 points the text is still 448 px wide; the floor is returned although the line does not
    // fit.
    EXPECT_EQ(app::points_to_fit(recommendation, 100, 22, 14, measure), 14);
}

TEST(SummaryEntries, PairCaptionsWithValuesAndCopyAsLines) {
    // An empty line separates entries in both texts, and they pair by position. The lone blank is
    // the value of the third caption; were it dropped, the memory line would move up beside the
    // board's caption.
    const Text values = "OS\r\n\r\nCPU\r\n\r\n \r\n\r\n4 GB (M1 2GB ，M2 2GB )";
    const Text captions = "操作系统：\r\n\r\n处理器：\r\n\r\n主板：\r\n\r\n内存：";
    const std::vector<app::SummaryEntry> entries = app::summary_entries(values, captions);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[2].caption, "主板：");
    EXPECT_EQ(entries[2].value, " ");
    EXPECT_EQ(entries[3].value, "4 GB (M1 2GB ，M2 2GB )");
    // The copied text has one line per entry without the empty lines between them, and no line
    // break at the end. An empty second argument adds no line.
    EXPECT_EQ(app::summary_copy_text("检测结果：建议装(WinXP 家用版系统)", "", values, captions),
              "检测结果：建议装(WinXP 家用版系统)\r\n操作系统：OS\r\n处理器：CPU\r\n主板： \r\n"
              "内存：4 GB (M1 2GB ，M2 2GB )");
    // The Windows 11 line, when shown, comes right after the recommendation.
    EXPECT_EQ(app::summary_copy_text("检测结果：建议装(WinXP 家用版系统)", "Windows 11：不满足（TPM 2.0）", values,
                                     captions),
              "检测结果：建议装(WinXP 家用版系统)\r\nWindows 11：不满足（TPM 2.0）\r\n操作系统：OS\r\n处理器：CPU\r\n"
              "主板： \r\n内存：4 GB (M1 2GB ，M2 2GB )");
}

}  // namespace

namespace {

TEST(SummaryLayout, TheCaptionColumnIsAsWideAsItsWidestCaption) {
    FakeMeasurer measure(kWineSubstitute);
    const auto entries = entries_of(twelve_entries());
    // "操作系统：" is five double-byte characters, the widest caption.
    EXPECT_FLOAT_EQ(5 * 14 * 96 / 72.0f, app::widest_caption(entries, 14, measure));
    EXPECT_FLOAT_EQ(5 * 9 * 96 / 72.0f, app::widest_caption(entries, 9, measure)) << "at the size the layout chose";
    // No entries give a width of zero.
    EXPECT_EQ(0, app::widest_caption({}, 14, measure));
}

}  // namespace
