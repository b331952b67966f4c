// The summary's columns as the result look draws them, measured in the
// system's own font: one band of caption ink per entry, all of it inside
// the labels, the texts themselves untouched.
#include "app/summary_columns.h"

#include "app/summary_layout.h"
#include "skin/engine.h"
#include "skin/labels.h"
#include "skin/skin_window.h"
#include "tests/app_logic/summary_fixtures.h"
#include "tests/skin/support.h"

#include <gtest/gtest.h>

#include <windowsx.h>

#include <vector>

namespace {

using namespace summary_fixtures;

// The result look's geometry: the content panel and the two labels on it.
const int kPanelX = 3, kPanelY = 110, kPanelW = 794, kPanelH = 432;
const int kLabelTop = 98, kLabelH = 280;
const int kCaptionX = 139, kCaptionW = 88;
const int kValueX = 240, kValueW = 508;
const int kBottomMargin = 12;

struct Band {
    int top, bottom;  // rows, bottom exclusive
};

struct ColumnsCase {
    const char* name;
    Report report;
    std::size_t entries;
};

class ResultLook : public ::testing::Test {
protected:
    void SetUp() override {
        skin_test::start_engine();
        window_ = skin_test::make_window(WS_POPUP, 800, 570);
        ASSERT_TRUE(skin::skin_window(window_));
        panel_ = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, kPanelX, kPanelY,
                                   kPanelW, kPanelH, window_, nullptr, nullptr, nullptr);
        captions_ = make_label(kCaptionX, kCaptionW);
        values_ = make_label(kValueX, kValueW);
        skin::LabelOptions style;
        style.font_size = 14;
        style.text_colour = 0x5E473E;
        ASSERT_EQ(skin::add_label(values_), 1);
        ASSERT_EQ(skin::add_label(captions_), 1);
        skin::style_label(values_, style);
        style.align = 2;
        skin::style_label(captions_, style);
        ::ShowWindow(window_, SW_SHOW);
        skin_test::pump();
    }
    void TearDown() override {
        ::DestroyWindow(window_);
        skin_test::pump();
    }
    HWND make_label(int x, int width) {
        return ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, x, kLabelTop, width,
                                 kLabelH, panel_, nullptr, nullptr, nullptr);
    }
    skin::WindowSkinRecord& record() { return skin::record_at(skin::record_of(window_)); }
    int label_height(HWND label) {
        RECT rect;
        ::GetClientRect(label, &rect);
        return rect.bottom;
    }
    // Rows of a label (in the window's composite) with ink on them, grouped
    // into bands of consecutive rows. Rows below the label are read too, so
    // ink that ran out of it shows.
    std::vector<Band> ink_bands(int label_x, int width, int rows) {
        std::vector<Band> bands;
        const int left = kPanelX + label_x, top = kPanelY + kLabelTop;
        const skin_test::Pixels frame(record().dc_frame.get()), skin(record().dc_background.get());
        for (int row = 0; row < rows; ++row) {
            bool ink = false;
            for (int x = left; x < left + width && !ink; ++x) ink = frame.at(x, top + row) != skin.at(x, top + row);
            if (!ink) continue;
            if (!bands.empty() && bands.back().bottom == row)
                bands.back().bottom = row + 1;
            else
                bands.push_back({row, row + 1});
        }
        return bands;
    }
    HWND window_ = nullptr, panel_ = nullptr, captions_ = nullptr, values_ = nullptr;
};

class SummaryColumns : public ResultLook, public ::testing::WithParamInterface<ColumnsCase> {};

TEST_P(SummaryColumns, EveryEntryHasItsCaptionBandInsideTheLabels) {
    const detection::ReportSummary summary = summarize(GetParam().report);
    app::show_summary_columns(values_, captions_, summary.values, summary.captions, 14);
    skin_test::pump();

    // The texts are the summary's own, byte for byte.
    EXPECT_EQ(skin::window_text(values_), summary.values);
    EXPECT_EQ(skin::window_text(captions_), summary.captions);

    const int height = label_height(captions_);
    EXPECT_EQ(label_height(values_), height);
    EXPECT_GE(height, kLabelH);
    EXPECT_LE(kLabelTop + height, kPanelH - kBottomMargin) << "the labels stay inside the content panel";

    const int rows_to_read = kPanelH - kLabelTop;
    const std::vector<Band> captions = ink_bands(kCaptionX, kCaptionW, rows_to_read);
    ASSERT_EQ(captions.size(), GetParam().entries) << "one band of caption ink per entry";
    EXPECT_LE(captions.back().bottom, height) << "the last caption inside its label";
    const std::vector<Band> values = ink_bands(kValueX, kValueW, rows_to_read);
    ASSERT_FALSE(values.empty());
    EXPECT_GE(values.size(), captions.size());
    EXPECT_LE(values.back().bottom, height) << "the last value line inside its label";
    // Each caption shares rows with a line of its value.
    for (const Band& caption : captions) {
        bool beside = false;
        for (const Band& value : values) beside = beside || (value.top < caption.bottom && caption.top < value.bottom);
        EXPECT_TRUE(beside) << "caption at row " << caption.top << " has no value beside it";
    }
}

INSTANTIATE_TEST_SUITE_P(Reports, SummaryColumns,
                         ::testing::Values(ColumnsCase{"seven", seven_entries(), 7},
                                           ColumnsCase{"nine", nine_entries(), 9},
                                           ColumnsCase{"nine_long", with_long_values(nine_entries()), 9},
                                           ColumnsCase{"twelve_long", with_long_values(twelve_entries()), 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// A value too long for any layout ends in "…" and shows whole in a tip,
// which needs the pointer over its lines; elsewhere the label lets the
// pointer through to what is under it.
TEST_F(ResultLook, AValueCutShortShowsWholeInATipOverItsLines) {
    Report report = twelve_entries();
    for (auto& [key, value] : report)
        if (key.rfind("存储设备", 0) == 0) value += kLongDisk + kLongDisk + kLongDisk;
    const detection::ReportSummary summary = summarize(report);
    app::show_summary_columns(values_, captions_, summary.values, summary.captions, 14);
    skin_test::pump();

    const skin::LabelEntry* entry = nullptr;
    for (const skin::LabelEntry& label : record().labels)
        if (label.hwnd == values_) entry = &label;
    ASSERT_TRUE(entry && entry->lines);
    const skin::LabelLine* cut = nullptr;
    for (const skin::LabelLine& line : entry->lines->lines)
        if (!line.tip.empty() && !cut) cut = &line;
    ASSERT_TRUE(cut) << "nothing was cut";
    ASSERT_TRUE(entry->tips);
    EXPECT_GT(entry->tips->tool_count(), 0);

    auto hit_test = [&](int y) {
        POINT point{10, y};
        ::ClientToScreen(values_, &point);
        return ::SendMessageA(values_, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    };
    EXPECT_EQ(hit_test(int(cut->y) + 2), HTCLIENT);
    EXPECT_EQ(hit_test(2), HTTRANSPARENT) << "the first line is whole and has no tip";
}

}  // namespace
