// Lines of a label laid out by its owner: the label draws them where they
// stand instead of setting its text itself. Plain C++.
#pragma once

#include "base/types.h"

#include <vector>

namespace skin {

struct LabelLine {
    Text text;
    float y = 0;  // top of the line, in pixels from the label's top
    Text tip;     // shown while the pointer rests on the line; empty: none
};

struct LabelLines {
    Text source;            // the label text these lines show
    float font_size = 0;    // points
    float line_height = 0;  // pixels from one line's top to the next
    std::vector<LabelLine> lines;
};

}  // namespace skin
