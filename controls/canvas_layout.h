// The canvas panel's arithmetic, free of window code: where its layers go,
// how long each animation frame stays, and which timer ids are its own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace controls {

struct PanelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PanelRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// Edges that get the glow (bits) and the values that are drawn at all.
enum GlowEdge { kGlowTop = 1, kGlowBottom = 2, kGlowLeft = 4, kGlowRight = 8, kGlowAll = 15 };
bool glow_is_drawn(int edges);

// The area inside the glow strips of a W x H panel; the whole panel for
// nine-grid mode, no glow and any combination that is not drawn.
PanelRect inner_rect(int width, int height, int edge_size, int glow_edges, bool nine_grid_mode);

// Where a background picture of pw x ph goes in the inner rectangle:
// 0 top-left, 1 top-right when narrower, 2 centred on the inner size (the
// inner offset is not added), 3 stretched, 4 tiled (the whole inner area).
PanelRect place_background(int placement, const PanelRect& inner, int pw, int ph);

// GIF frame delays are in hundredths; 0 and 1 would make a near busy loop,
// so they count as 10, as browsers do.
int effective_delay(int hundredths);
// Milliseconds until the next tick for the frame `current` (1-based) of a
// delay list; the first delay when `current` is out of range, 100 ms for
// an empty list.
unsigned frame_interval_ms(const int* delays, std::size_t count, int current);

// Animation n's timer id carries n in its upper 16 bits and nothing below.
std::uintptr_t animation_timer_id(int index);
// The animation index a timer id names, 0 when the id is none of the
// panel's (lower bits set, index out of 1..count).
int animation_of_timer(std::uintptr_t id, std::size_t count);

// Command 5's answer and command 6's argument: height in the upper 16 bits.
std::intptr_t pack_size(int width, int height);
void unpack_size(std::intptr_t packed, int& width, int& height);

// The gradient line of gloss modes 1..6 over the path bounds; false for
// other modes.
struct GlossLine {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool linear_blend = false;
};
bool gloss_line(int mode, float x, float y, float w, float h, GlossLine& out);

}  // namespace controls
