// Putting a control's composed frame on the screen and into its owner's
// composite, leaving alone what the control draws itself: its client area
// and its scroll bars (which the simulated bars cover).
#pragma once

#include "base/win_handles.h"

#include <windows.h>

namespace skin {

// The colour that is never copied from a composed control image.
inline constexpr COLORREF kColourKey = 0xFF00FF;

// The control's client area inside its window rectangle, as the system
// places it.
RECT client_area_in_window(HWND control);
// The control's scroll bar inside its window rectangle; false when the
// control shows no such bar.
bool scroll_bar_in_window(HWND control, bool vertical, RECT& rect);
// The same in the coordinates of the control's parent.
bool scroll_bar_in_parent(HWND control, bool vertical, RECT& rect);

// `image` covers the control's whole window rectangle. Its client area and
// scroll bars are keyed out; the rest goes onto the window DC and into the
// composite.
void show_frame(HWND control, const win::BitmapDC& image);
// Copies `image` (the whole window rectangle) into the owner's composite,
// leaving out pixels of kColourKey and the control's visible children.
void mirror_keyed(HWND control, const win::BitmapDC& image);

}  // namespace skin
