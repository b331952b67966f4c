/*
 * Maps a progress position to a filled length and to the label shown on the bar. The percentage
 * label is that same length taken over 100 units.
 */
#include "controls/crystal_bar_text.h"

#include <cstdint>
#include <string>

namespace controls {

int filled_length(int position, int low, int high, int extent) {
    if (extent <= 0) return 0;
    if (high <= low) return position > low ? extent : 0;
    if (position <= low) return 0;
    if (position >= high) return extent;
    // Every factor fits in 33 bits, so the product fits in 64.
    const std::int64_t done = static_cast<std::int64_t>(position) - low;
    const std::int64_t span = static_cast<std::int64_t>(high) - low;
    // Multiplying before dividing keeps the fraction: position 1 in 0..3 over 100 gives 100 / 3 =
    // 33, where dividing first would give 0.
    return static_cast<int>(done * extent / span);
}

Text crystal_bar_text(int text_style, const Text& content, int position, int low, int high) {
    const Text percent = std::to_string(filled_length(position, low, high, 100)) + "%";
    switch (text_style) {
    case 1: return content;
    case 2: return std::to_string(position);
    case 3: return percent;
    case 4: return content + std::to_string(position);
    case 5: return content + percent;
    default: return Text();
    }
}

}  // namespace controls
