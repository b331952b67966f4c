/*
 * Works out tab sides, page and joint rectangles, caption positions and icon greys from style bits
 * and sizes alone, without asking any window.
 */
#include "skin/controls/container_layout.h"

#include <algorithm>

namespace skin {

namespace {
const std::uint32_t kTabsVertical = 0x80;  // TCS_VERTICAL
const std::uint32_t kTabsOpposite = 0x02;  // TCS_BOTTOM, and TCS_RIGHT with TCS_VERTICAL
const std::uint32_t kCaptionLeft = 0x100;  // BS_LEFT
const std::uint32_t kCaptionCentre = 0x300;  // BS_CENTER = BS_LEFT | BS_RIGHT
}  // namespace

TabSide tab_side(std::uint32_t style) {
    const bool vertical = (style & kTabsVertical) != 0, opposite = (style & kTabsOpposite) != 0;
    if (vertical && opposite) return TabSide::right;
    if (opposite) return TabSide::bottom;
    if (vertical) return TabSide::left;
    return TabSide::top;
}

Box tab_page_box(TabSide side, const Box& client, int rows, int item_w, int item_h, bool has_tabs) {
    if (!has_tabs) return client;
    switch (side) {
    case TabSide::right: return Box{0, 0, client.right - rows * item_w - 1, client.bottom};
    case TabSide::bottom: return Box{0, 0, client.right, client.bottom - rows * item_h - 1};
    case TabSide::left: return Box{rows * item_w + 1, 0, client.right, client.bottom};
    case TabSide::top: break;
    }
    // Two rows of tabs 20 high in a 300 by 200 client area leave the page 0, 41, 300, 200. Nothing
    // is clamped, so many rows in a small control can give an empty box.
    return Box{0, rows * item_h + 1, client.right, client.bottom};
}

// One pixel is left at either end so the tab's side lines survive. A selected top tab at 2, 2, 60,
// 22 gives 3, 21, 59, 24.
Box tab_joint_box(TabSide side, const Box& s) {
    switch (side) {
    case TabSide::left: return Box{s.right - 1, s.top + 1, s.right + 2, s.bottom - 1};
    case TabSide::right: return Box{s.left - 1, s.top + 1, s.left + 2, s.bottom - 1};
    case TabSide::bottom: return Box{s.left + 1, s.top - 1, s.right - 1, s.top + 1};
    case TabSide::top: break;
    }
    return Box{s.left + 1, s.bottom - 1, s.right - 1, s.bottom + 2};
}

bool joint_takes_tint(TabSide side, std::uint32_t tint_colour, bool parent_is_container) {
    return has_tint(tint_colour) && (side == TabSide::top || side == TabSide::left) && !parent_is_container;
}

int group_caption_left(std::uint32_t style, int width, int caption_width, int margin) {
    // BS_CENTER contains the BS_LEFT bit, so it must be tested first and as a whole, or centred
    // captions would go left.
    if ((style & kCaptionCentre) == kCaptionCentre) return (width - caption_width) / 2;
    if (style & kCaptionLeft) return margin;
    return width - caption_width - margin;
}

Rgb grey_icon_pixel(const Rgb& pixel, bool indeterminate) {
    if (pixel.red == pixel.green && pixel.green == pixel.blue) return Rgb{};
    // For example 30, 90, 150 becomes 90, 90, 90, or 110, 90, 90 when indeterminate.
    const int mean = (pixel.red + pixel.green + pixel.blue) / 3;
    return Rgb{indeterminate ? std::min(255, mean + 20) : mean, mean, mean};
}

}  // namespace skin
