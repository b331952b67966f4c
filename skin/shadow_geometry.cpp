#include "skin/shadow_geometry.h"

#include <algorithm>
#include <cmath>

namespace skin {

namespace {

int non_negative(int v) { return std::max(v, 0); }

// Rounds to the nearest integer, halves away from zero.
int round_int(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

IntRect shadow_rect(const IntRect& owner, int size) {
    const int s = non_negative(size);
    return {owner.x - s, owner.y - s, owner.width + 2 * s, owner.height + 2 * s};
}

std::vector<IntRect> side_strips(int sides, int size, int width, int height) {
    const int s = non_negative(size), w = width, h = height;
    const bool top = sides & kShadowTop, bottom = sides & kShadowBottom;
    const bool left = sides & kShadowLeft, right = sides & kShadowRight;
    // A strip whose top neighbour is not chosen starts 5 pixels lower so that
    // its end does not meet the missing side as a hard corner.
    const int drop = 5;

    std::vector<IntRect> strips;
    auto add = [&](int x, int y, int sw, int sh) { strips.push_back({x, y, non_negative(sw), non_negative(sh)}); };
    // The top strip takes the top-right corner, the bottom strip the
    // bottom-right one, the left strip both left corners.
    if (top) add(s, 0, right ? w - s : w - 2 * s, s);
    if (bottom) add(s, h - s, right ? w - s : w - 2 * s, s);
    if (left) {
        const int y = top ? 0 : s + drop;
        const int end = bottom ? h : h - s;
        add(0, y, s, end - y);
    }
    if (right) {
        const int y = top ? s : s + drop;
        add(w - s, y, s, h - s - y);
    }
    return strips;
}

ShadowOutline shadow_outline(int sides, int size, int width, int height, bool owner_has_caption_bar) {
    const int s = non_negative(size);
    if (sides == kShadowSquareAround) return {{0, 0, width, height}, true};
    const int w = width - 2 * s - 4;
    const int h = height - 2 * s - 2 - round_int(0.15 * s);
    // A captioned (skinned) owner has rounded corners and a deeper top band.
    if (owner_has_caption_bar) return {{s + 3, s + round_int(0.18 * s), w, h}, true};
    return {{s + 2, s + round_int(0.15 * s), w, h}, false};
}

bool has_soft_shadow(int size, int width, int height) { return size > 0 && width > 0 && height > 0; }

IntSize blur_size(int width, int height, int size) {
    if (!has_soft_shadow(size, width, height)) return {};
    const double divisor = 0.6 * size;
    auto scaled = [&](int v) { return std::max(1, static_cast<int>(std::floor(v / divisor))); };
    return {scaled(width), scaled(height)};
}

IntRect clear_under_rect(int size, int width, int height) {
    const int inset = non_negative(size) + 3;
    return {inset, inset, non_negative(width - 2 * inset), non_negative(height - 2 * inset)};
}

int image_position(int value, int image_extent, int window_extent, int placement) {
    if (placement == 1 || value >= 0) return value;
    return window_extent - image_extent + value;
}

}  // namespace skin
