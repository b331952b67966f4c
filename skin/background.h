// What lies behind a skinned control: the piece of the window's rendered
// skin under it (or of an enclosing picture host), and the composite image
// every control mirrors its look into, so that it repaints with one copy.
#pragma once

#include "base/win_handles.h"

#include <windows.h>

namespace skin {

// A memory DC the size of `rect` (in the window's own client coordinates)
// holding the background under it, with the tint of the container it lies on
// (or its own, for a container); empty when the window lies in no skinned
// window and no picture host. With `inset` and `corner` a plain container's
// own tint keeps to a rounded rectangle that far inside the part.
win::BitmapDC compose_background(HWND window, const RECT& rect, int inset = -1, int corner = -1);
// The same background written into an existing image of the window's
// client area, at the part's own position; false when there is none.
bool compose_background_into(HWND window, HDC dc, const RECT& rect);
// Copies a finished image of the window's client area (or whole window
// rectangle) into its owner's composite. The owner is the skinned window
// the control lies in, whichever keys (the toolbars' "Kj_" or "Hw_") name it.
void mirror_to_composite(HWND window, HDC image, bool use_toolbar_ids, bool use_window_rect);
// Repaints the window's client area from its owner's composite; `paint_dc`
// (a BeginPaint DC) stays the caller's.
void restore_from_composite(HWND window, bool use_toolbar_ids, bool exclude_skinned_only, HDC paint_dc);
// The background under a child, washed, as a bitmap for a pattern brush.
win::unique_hbitmap background_bitmap(HWND child);
// A child moved: its container takes a fresh background next time.
void mark_parent_moved(HWND window);
// True for a window whose children draw over its picture (its "Wxk_Zpf" is
// 1). Only canvas panels make such windows: while none lives, no property
// is read (a trip to the server under Wine, and paints ask for every
// ancestor of every control).
bool is_picture_host(HWND window);
// Offset of the client area inside the window rectangle.
POINT client_origin(HWND window, int scroll_bar_thickness = -1);

}  // namespace skin
