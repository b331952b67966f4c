// The geometry and pixel rules of containers, group boxes and toolbars as
// plain logic: which side a tab control's tabs are on, where its page and
// the joint under the selected tab lie, where a group box's caption goes,
// and how a disabled toolbar icon turns grey. The painters feed in what the
// controls report and draw what comes out.
#pragma once

#include <cstdint>

namespace skin {

// A rectangle as Windows gives it: left, top, right, bottom.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const Box& other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

enum class TabSide { top = 0, left = 1, right = 2, bottom = 3 };

// TCS_VERTICAL (0x80) with TCS_RIGHT/TCS_BOTTOM (0x2) puts the tabs on the
// right; 0x2 alone at the bottom; 0x80 alone on the left.
TabSide tab_side(std::uint32_t style);

// The page of a tab control: its client area less `rows` rows of tabs
// `item_w` wide or `item_h` high on `side`. Without tabs the page is the
// whole client area.
Box tab_page_box(TabSide side, const Box& client, int rows, int item_w, int item_h, bool has_tabs);

// Where the selected tab `selected` meets the page: the strip of the page
// frame the painter replaces by the background, so tab and page read as one.
Box tab_joint_box(TabSide side, const Box& selected);

// Whether the joint takes the tab control's own tint: only tabs on top or
// on the left, only a tinted control, and only when the control does not lie
// on another container of the same window (whose tint is behind it then).
bool joint_takes_tint(TabSide side, std::uint32_t tint_colour, bool parent_is_container);

// A tint colour counts when it is a colour at all: 0 and -1 mean none.
inline bool has_tint(std::uint32_t colour) { return static_cast<std::int32_t>(colour) > 0; }

// Left edge of a group box caption `caption_width` wide in a box `width`
// wide: centred for BS_CENTER (0x300), `margin` (10 at 96 DPI) from the
// left for BS_LEFT (0x100) alone, else `margin` from the right.
int group_caption_left(std::uint32_t style, int width, int caption_width, int margin = 10);

// One pixel of a disabled toolbar icon. Black and grey pixels become black,
// which is the colour the icon is copied with as transparent; any other
// pixel becomes the grey of its mean, with red raised by 20 (at most 255)
// for an indeterminate button.
struct Rgb {
    int red = 0, green = 0, blue = 0;
    bool operator==(const Rgb& other) const {
        return red == other.red && green == other.green && blue == other.blue;
    }
};
Rgb grey_icon_pixel(const Rgb& pixel, bool indeterminate);

}  // namespace skin
