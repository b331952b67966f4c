// Geometry of the drop-shadow window: where it lies, which strips of it get
// the blurred shadow, the outline that is blurred and how small the blur
// bitmap is. Plain arithmetic, no Windows headers, so it is unit-tested on
// its own.
#pragma once

#include <vector>

namespace skin {

struct IntRect { int x = 0, y = 0, width = 0, height = 0; };
struct IntSize { int width = 0, height = 0; };

// Side bits of the shadow's sides value.
inline constexpr int kShadowTop = 1, kShadowBottom = 2, kShadowLeft = 4, kShadowRight = 8;
inline constexpr int kShadowAllSides = 15;      // all four sides, cut out around the owner's shape
inline constexpr int kShadowSquareAround = 16;  // all around, square corners, no cut-out

// The shadow window's rectangle for an owner window rectangle (screen
// coordinates): grown by size on every side. A negative size counts as 0, so
// the shadow never becomes smaller than its owner.
IntRect shadow_rect(const IntRect& owner, int size);

// The strips (x, y, w, h) the blurred shadow is drawn into for a sides value
// other than 15 and 16, in the order top, bottom, left, right, one for each
// chosen side (bit 1 top, 2 bottom, 4 left, 8 right; other bits are ignored).
// Each corner square is covered by exactly one strip when both of its sides
// are chosen and by none otherwise; no two strips overlap. Widths and heights
// that would come out negative on a tiny window are 0.
std::vector<IntRect> side_strips(int sides, int size, int width, int height);

// The outline that is drawn with the wide pen and then blurred, for a shadow
// window of client size width x height.
struct ShadowOutline {
    IntRect rect;
    bool rounded = false;  // a rounded rectangle of radius 1, else a plain rectangle
};
ShadowOutline shadow_outline(int sides, int size, int width, int height, bool owner_has_caption_bar);

// Whether the soft (blurred) shadow is drawn at all: a shadow of size 0 or
// below has no band around the owner to blur into, and its blur size would
// divide by zero.
bool has_soft_shadow(int size, int width, int height);

// The small bitmap the outline is scaled down into for the blur:
// floor(w / (0.6 x size)) by floor(h / (0.6 x size)), each at least 1.
// {0, 0} exactly when has_soft_shadow is false (nothing is blurred then).
IntSize blur_size(int width, int height, int size);

// The area under the owner that a shadow image may clear first: the shadow's
// client rectangle shrunk by size + 3 on each side (never negative).
IntRect clear_under_rect(int size, int width, int height);

// Where a shadow image of extent `image_extent` starts along one axis of a
// window of extent `window_extent`. Placement 1: at `value`. Otherwise
// anchored: a value of 0 or above counts from the left (top), a negative one
// from the right (bottom), the image's far edge then lying -value pixels
// inside the window's far edge.
int image_position(int value, int image_extent, int window_extent, int placement);

}  // namespace skin
