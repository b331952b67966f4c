// The crystal bar's arithmetic and text, without window code: how much of
// the bar a position fills and what its text styles show.
#pragma once

#include "base/types.h"

namespace controls {

// How many of `extent` units (pixels, or 100 for a percentage) the position
// fills: (p - low) * extent / (high - low), rounded down, clamped to
// 0..extent. Exact integer arithmetic, wide enough for any int range, so
// every build shows the same figure. An empty or inverted range counts as
// full for any position above low.
int filled_length(int position, int low, int high, int extent);

// The text a text style shows for a position (empty for none):
// 1 the content, 2 the position, 3 the percentage, 4 content + position,
// 5 content + percentage.
Text crystal_bar_text(int text_style, const Text& content, int position, int low, int high);

}  // namespace controls
