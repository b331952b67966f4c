// Small drawing steps the button, trackbar, progress and up-down painters
// repeat: a path filled with one colour or a two-colour gradient, a path
// outlined with a thin pen, the engine's font at a pixel size. Each makes
// and frees its own toolkit objects; a failed GDI+ call just draws nothing.
#pragma once

#include "gfx/graphics.h"
#include "skin/background.h"
#include "skin/controls/control_common.h"
#include "skin/controls/pixel_font.h"
#include "skin/paint.h"
#include "skin/rounded_rect.h"
#include "skin/window_layout.h"

namespace skin::strokes {

// Colour 0x00BBGGRR with an alpha, as the toolkit takes it.
inline gfx::ARGB colour(COLORREF value, int alpha) { return to_argb(value, alpha); }

inline void fill(gfx::Graphics& graphics, const gfx::GraphicsPath& path, gfx::ARGB argb) {
    gfx::SolidBrush brush;
    if (brush.create(argb)) graphics.fill_path(brush, path);
}

// A linear gradient from `from` at `start` to `to` at `end`.
inline void fill_gradient(gfx::Graphics& graphics, const gfx::GraphicsPath& path, gfx::PointF start, gfx::PointF end,
                          gfx::ARGB from, gfx::ARGB to) {
    // GDI+ refuses a gradient whose two points coincide.
    if (start.x == end.x && start.y == end.y) end.y += 1;
    gfx::LinearGradientBrush brush;
    if (brush.create(start, end, from, to)) graphics.fill_path(brush, path);
}

inline void outline(gfx::Graphics& graphics, const gfx::GraphicsPath& path, gfx::ARGB argb, float width = 1) {
    gfx::Pen pen;
    if (pen.create(argb, width)) graphics.draw_path(pen, path);
}

// The engine's rounded rectangle as a fresh path; empty when it cannot be made.
inline gfx::GraphicsPath rounded(float x, float y, float w, float h, int corner) {
    gfx::GraphicsPath path;
    if (!rounded_rect_path(path, x, y, w, h, corner)) path.delete_();
    return path;
}

// Where a painter's picture goes: the control's part of its window's
// composite, then the target DC at (0, 0).
inline void finish(HWND control, HDC image, HDC target, int width, int height, bool whole_window) {
    mirror_to_composite(control, image, false, whole_window);
    if (target) ::BitBlt(target, 0, 0, width, height, image, 0, 0, SRCCOPY);
}

}  // namespace skin::strokes
