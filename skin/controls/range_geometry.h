// Where the skinned trackbar, progress bar and up-down put their parts, as
// plain arithmetic on the numbers the controls report: the painters only
// draw what these answer.
#pragma once

#include "base/ui_scale.h"

#include <cstdint>

namespace skin {

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

struct Edges {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The filled part of a progress bar `width` x `height`: from the left, or
// from the bottom when vertical, in proportion to pos within low..high.
// Empty at the range's start and for an empty range.
inline Box progress_fill(bool vertical, int width, int height, std::int64_t pos, std::int64_t low,
                         std::int64_t high) {
    if (high <= low || pos <= low) return Box{};
    if (pos > high) pos = high;
    const std::int64_t span = high - low;
    if (vertical) {
        const int filled = int((pos - low) * height / span);
        return Box{0, height - filled, width, filled};
    }
    return Box{0, 0, int((pos - low) * width / span), height};
}

// The half of an up-down a point lies in: 0 the upper (left) half, 1 the
// lower (right) one. Halves are the size divided by 2, truncated, so in a
// 15-pixel-high up-down y = 7 is still upper and y = 8 lower.
inline int updown_half(bool horizontal, int width, int height, int x, int y) {
    return horizontal ? (x > width / 2 ? 1 : 0) : (y > height / 2 ? 1 : 0);
}

// What a trackbar reports, in its own coordinates. A vertical trackbar
// reports its channel with the axes exchanged: left and right bound its
// vertical extent, top and bottom the horizontal one.
struct TrackbarState {
    bool vertical = false;
    int tick_side = 1;  // 2: ticks on both sides
    bool hot = false;
    int pos = 0, min = 0, max = 0;
    Edges channel, thumb;
    bool selection_range = false;
    int selection_start = 0, selection_end = 0;
    double scale = 1;  // the skin's own lengths (channel, thumb, lines) at this factor
};

struct TrackbarLayout {
    Box channel;     // the bar, 4 pixels thick at 96 DPI
    Box selection;   // empty: none
    Box value_line;  // from the channel's start to the thumb's middle
    int thumb_x = 0, thumb_y = 0, thumb_diameter = 0;
};

inline constexpr int kThumbDiameter = 6;
inline constexpr int kHotThumbDiameter = 12;
inline constexpr int kChannelThickness = 4;

inline TrackbarLayout trackbar_layout(const TrackbarState& s) {
    TrackbarLayout layout;
    const Edges& ch = s.channel;
    const Edges& th = s.thumb;
    auto px = [&](int logical) { return ui::px(logical, s.scale); };
    const int thickness = px(kChannelThickness), line_thickness = px(2), inset = px(1);
    const int c = (ch.bottom - ch.top - thickness) / 2;
    const int length = ch.right - ch.left;
    // Channel cross position and the start along it, the same for both
    // orientations; vertical ones swap x and y at the end.
    const int across = ch.top + c;
    auto place = [&](int along_start, int across_start, int along, int thickness) {
        return s.vertical ? Box{across_start, along_start, thickness, along}
                          : Box{along_start, across_start, along, thickness};
    };
    layout.channel = place(ch.left, across, length, thickness);

    if (s.selection_range && s.max != s.min) {
        // In proportion to the range, measured from its start.
        const std::int64_t span = std::int64_t(s.max) - s.min;
        const int along = int((std::int64_t(s.selection_end) - s.selection_start) * length / span);
        const int offset = int((std::int64_t(s.selection_start) - s.min) * length / span);
        layout.selection = place(ch.left + offset + inset, across + inset, along - inset - px(2), line_thickness);
    }

    const int rest = px(kThumbDiameter);
    int line = s.vertical ? th.top - ch.left - inset + (th.bottom - th.top - rest) / 2
                          : th.left - ch.left - inset + (th.right - th.left - rest) / 2;
    if (s.pos == s.max) line += px(10);
    layout.value_line = place(ch.left + inset, across + inset, line - inset, line_thickness);

    const int d = s.hot ? px(kHotThumbDiameter) : rest;
    layout.thumb_diameter = d;
    const int thumb_start = s.vertical ? th.top : th.left;
    const int thumb_end = s.vertical ? th.bottom : th.right;
    int along = thumb_start + (thumb_end - thumb_start - d) / 2;
    if (thumb_end >= ch.right) along = ch.right - d + 1;
    if (ch.left >= thumb_start) along = ch.left;
    const int cross = across - d / 2 + thickness / 2 + (!s.vertical && s.tick_side == 2 ? inset : 0);
    layout.thumb_x = s.vertical ? cross : along;
    layout.thumb_y = s.vertical ? along : cross;
    return layout;
}

}  // namespace skin
