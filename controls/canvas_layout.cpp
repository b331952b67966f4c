/*
 * Does the canvas panel's layout, timing and gradient sums from the arguments alone, with no state
 * kept between calls. Two pairs must stay each other's inverse: animation_timer_id with
 * animation_of_timer, and pack_size with unpack_size.
 */
#include "controls/canvas_layout.h"

namespace controls {

bool glow_is_drawn(int edges) {
    return edges == kGlowTop || edges == kGlowBottom || edges == kGlowLeft || edges == kGlowRight ||
           edges == kGlowAll;
}

PanelRect inner_rect(int width, int height, int edge_size, int glow_edges, bool nine_grid_mode) {
    const int e = edge_size;
    if (nine_grid_mode) return {0, 0, width, height};
    switch (glow_edges) {
    // Both sides lose a strip: with e = 6, a 100 x 50 panel leaves {6, 6, 88, 38}.
    case kGlowAll: return {e, e, width - 2 * e, height - 2 * e};
    case kGlowTop: return {0, e, width, height - e};
    case kGlowBottom: return {0, 0, width, height - e};
    case kGlowLeft: return {e, 0, width - e, height};
    case kGlowRight: return {0, 0, width - e, height};
    default: return {0, 0, width, height};
    }
}

PanelRect place_background(int placement, const PanelRect& inner, int pw, int ph) {
    switch (placement) {
    case 1: return {pw < inner.w ? inner.x + inner.w - pw : inner.x, inner.y, pw, ph};
    case 2: return {(inner.w - pw) / 2, (inner.h - ph) / 2, pw, ph};
    case 3:
    case 4: return inner;
    default: return {inner.x, inner.y, pw, ph};
    }
}

int effective_delay(int hundredths) { return hundredths < 2 ? 10 : hundredths; }

unsigned frame_interval_ms(const int* delays, std::size_t count, int current) {
    if (!delays || count == 0) return 100;
    // Turns the 1-based current into an offset. With delays {5, 0} and current 2, the delay 0
    // counts as 10 and the answer is 100 ms.
    const std::size_t at = current >= 1 && static_cast<std::size_t>(current) <= count ? current - 1 : 0;
    return static_cast<unsigned>(effective_delay(delays[at])) * 10u;
}

std::uintptr_t animation_timer_id(int index) { return static_cast<std::uintptr_t>(index) << 16; }

int animation_of_timer(std::uintptr_t id, std::size_t count) {
    if (id & 0xFFFF) return 0;
    const std::uintptr_t index = id >> 16;
    return index >= 1 && index <= count ? static_cast<int>(index) : 0;
}

std::intptr_t pack_size(int width, int height) {
    // A product rather than a shift, so a negative height is well defined; 200 x 100 packs to
    // 6553800.
    return static_cast<std::intptr_t>(height) * 65536 + width;
}

void unpack_size(std::intptr_t packed, int& width, int& height) {
    width = static_cast<int>(packed & 0xFFFF);
    // The 16-bit cast brings back a negative height, while width reads as 0 to 65535.
    height = static_cast<std::int16_t>((packed >> 16) & 0xFFFF);
}

bool gloss_line(int mode, float x, float y, float w, float h, GlossLine& out) {
    switch (mode) {
    case 1: out = {0, y, 0, y + h, false}; return true;
    case 2: out = {0, y + h, 0, y, false}; return true;
    case 3: out = {x, 0, x + w, 0, false}; return true;
    case 4: out = {x + w, 0, x, 0, false}; return true;
    case 5: out = {x, 0, x + w, 0, true}; return true;
    case 6: out = {0, y, 0, y + h, true}; return true;
    default: return false;
    }
}

}  // namespace controls
