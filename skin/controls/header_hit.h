// Which header item the mouse is on, as plain arithmetic over the items'
// horizontal extents.
#pragma once

#include <cstddef>
#include <vector>

namespace skin {

struct HeaderSpan {
    int left = 0;
    int right = 0;  // one past the last pixel
};

// The 5 pixels at either end of an item belong to the divider the user
// drags, so they make no item hot.
inline constexpr int kHeaderDividerGrip = 5;

// 1-based index of the first item whose extent, less the divider grips,
// holds x; 0 when none does.
inline int hit_header_item(const std::vector<HeaderSpan>& items, int x) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (x >= items[i].left + kHeaderDividerGrip && x < items[i].right - kHeaderDividerGrip) return int(i) + 1;
    return 0;
}

}  // namespace skin
