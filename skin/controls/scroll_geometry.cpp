/*
 * Turns a simulated bar's size and thumb range into part rectangles, finds the part that holds a
 * point, and strips border bits from window styles. Nothing is stored between calls.
 */
#include "skin/controls/scroll_geometry.h"

#include <initializer_list>

namespace skin {

ScrollBarLayout scroll_bar_layout(bool vertical, int width, int height, int thumb_start, int thumb_end,
                                  bool available, int arrow_length) {
    const int kArrowLength = arrow_length, kSecondArrowInset = arrow_length + 2;
    ScrollBarLayout layout;
    // One pixel comes off the thumb's end, so a length of 0 or 1 leaves it empty; 20 to 50 in a 17
    // wide vertical bar gives {1, 20, 14, 29}.
    const int length = thumb_end - thumb_start;
    if (vertical) {
        if (available && length > 1) layout.thumb = {1, thumb_start, width - 3, length - 1};
        layout.first = {1, 1, width - 3, kArrowLength};
        // With height 200 and arrow length 15 the inset is 17, so the arrow starts at 183 and ends
        // before 198.
        layout.second = {1, height - kSecondArrowInset, width - 3, kArrowLength};
    } else {
        if (available && length > 1) layout.thumb = {thumb_start, 1, length - 1, height - 3};
        layout.first = {1, 1, kArrowLength, height - 3};
        layout.second = {width - kSecondArrowInset, 1, kArrowLength, height - 3};
    }
    return layout;
}

int scroll_part_at(const ScrollBarLayout& layout, int x, int y) {
    if (layout.thumb.contains(x, y)) return 1;
    if (layout.first.contains(x, y)) return 3;
    if (layout.second.contains(x, y)) return 4;
    return 0;
}

WindowStyles without_border_styles(WindowStyles styles) {
    styles.style &= ~0x800000UL;  // WS_BORDER
    // Window edge, both edges, client edge, modal frame, and the palette
    // window's edge bits, in this order.
    for (unsigned long group : {0x100UL, 0x300UL, 0x200UL, 0x1UL, 0x188UL})
        if ((styles.ex_style & group) == group) styles.ex_style &= ~group;
    return styles;
}

}  // namespace skin
