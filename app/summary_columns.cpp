#include "app/summary_columns.h"

#include "base/gbk_wide.h"
#include "base/ui_scale.h"
#include "app/summary_layout.h"
#include "gfx/graphics.h"
#include "skin/labels.h"
#include "skin/paint.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// Space kept free above the content panel's rounded bottom edge.
const int kPanelBottomMargin = 12;
const float kFloorPoints = 9;

// Measures as the engine's labels draw: the same face, on a memory image
// like the ones they are composed in.
class LabelTextMeasurer : public TextMeasurer {
public:
    LabelTextMeasurer() : image_(skin::new_memory_dc(1, 1)) {
        if (image_) graphics_.from_dc(image_.get());
    }
    float line_height(float points) override {
        style_.size = points;
        return skin::line_height(graphics_, style_);
    }
    float width(const Text& text, float points) override {
        style_.size = points;
        return skin::text_width(graphics_, text, style_);
    }

private:
    win::BitmapDC image_;
    gfx::Graphics graphics_;
    skin::TextStyle style_;
};

// The window's rectangle in its parent's client coordinates.
RECT rect_in_parent(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Widens a right-aligned column to the left, as far as its text needs.
void widen_leftwards(HWND window, int width) {
    const RECT rect = rect_in_parent(window);
    if (rect.right - rect.left >= width) return;
    ::SetWindowPos(window, nullptr, rect.right - width, rect.top, width, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void set_height(HWND window, int height) {
    const RECT rect = rect_in_parent(window);
    if (rect.bottom - rect.top == height) return;
    ::SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, height,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void show_in_one_line(HWND label, const Text& text, int points, int floor_points) {
    RECT client{};
    ::GetClientRect(label, &client);
    LabelTextMeasurer measure;
    skin::LabelOptions size;
    size.font_size = int(points_to_fit(text, float(client.right), float(points), float(floor_points), measure));
    skin::style_label(label, size);
    ::SetWindowTextW(label, gbk::to_wide(text).c_str());
}

bool fits_in_one_line(HWND label, const Text& text, int points) {
    RECT client{};
    ::GetClientRect(label, &client);
    LabelTextMeasurer measure;
    return measure.width(text, float(points)) <= float(client.right);
}

void show_line_with_tip(HWND label, const Text& text, const Text& tip, int points) {
    RECT client{};
    ::GetClientRect(label, &client);
    LabelTextMeasurer measure;
    const float line_height = std::ceil(measure.line_height(float(points)));
    const float top = std::floor(std::max(0.0f, (float(client.bottom) - line_height) / 2));
    skin::set_label_lines(label, {text, float(points), line_height, {{text, top, tip}}});
    ::SetWindowTextW(label, gbk::to_wide(text).c_str());
}

void show_summary_columns(HWND value_label, HWND caption_label, const Text& values, const Text& captions,
                          float points) {
    const RECT value_rect = rect_in_parent(value_label);
    RECT panel{};
    ::GetClientRect(::GetParent(value_label), &panel);
    SummaryArea area;
    area.value_width = float(value_rect.right - value_rect.left);
    area.height = float(value_rect.bottom - value_rect.top);
    area.extended_height = float(panel.bottom - ui::px(kPanelBottomMargin) - value_rect.top);
    area.points = points;
    area.floor_points = kFloorPoints;

    LabelTextMeasurer measure;
    const std::vector<SummaryEntry> entries = summary_entries(values, captions);
    const SummaryLayout layout = lay_out_summary(entries, area, measure);
    // The captions' column is placed for the design's font; a wider face or
    // a larger size widens it to the left rather than cutting its captions.
    widen_leftwards(caption_label, int(std::ceil(widest_caption(entries, layout.points, measure))));
    const int height = int(std::ceil(std::max(layout.height, area.height)));
    set_height(value_label, height);
    set_height(caption_label, height);
    // The lines go in first, so the new texts are drawn laid out at once.
    skin::set_label_lines(value_label, {values, layout.points, layout.line_height, layout.values});
    skin::set_label_lines(caption_label, {captions, layout.points, layout.line_height, layout.captions});
    ::SetWindowTextW(value_label, gbk::to_wide(values).c_str());
    ::SetWindowTextW(caption_label, gbk::to_wide(captions).c_str());
}

}  // namespace app
