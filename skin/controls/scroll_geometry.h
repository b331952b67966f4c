// The plain geometry of the simulated scroll bars and the border styles a
// simple combo box's list loses: numbers in, numbers out, so it is tested
// without windows.
#pragma once

#include "skin/window_layout.h"

namespace skin {

// Thumb, first arrow and second arrow of a simulated bar `width` x `height`
// in the bar's own coordinates. The thumb runs from `thumb_start` to
// `thumb_end` along the bar (as the system reports it) and is empty when
// the bar is unavailable or has no thumb. The arrows are `arrow_length`
// long whatever the system's arrow size (15 at 96 DPI), one pixel in from
// the bar's ends.
struct ScrollBarLayout {
    RectI thumb, first, second;
};
inline constexpr int kScrollArrowLength = 15;
ScrollBarLayout scroll_bar_layout(bool vertical, int width, int height, int thumb_start, int thumb_end,
                                  bool available, int arrow_length = kScrollArrowLength);

// 1 thumb, 3 first arrow, 4 second arrow, 0 none; the thumb is tested first.
int scroll_part_at(const ScrollBarLayout& layout, int x, int y);

// A list drawn inside its combo box has no frame of its own: WS_BORDER goes,
// and each extended edge group in turn when all of its bits are set.
struct WindowStyles {
    unsigned long style = 0;
    unsigned long ex_style = 0;
    bool operator==(const WindowStyles& other) const {
        return style == other.style && ex_style == other.ex_style;
    }
};
WindowStyles without_border_styles(WindowStyles styles);

}  // namespace skin
