// Windows for the engine's tests: plain top-level windows whose own
// procedure notes the messages of interest, and readers of the record's
// images.
#pragma once

#include "base/types.h"
#include "skin/engine.h"

#include <windows.h>

#include <string>
#include <vector>

namespace skin_test {

// Messages the windows' own procedure saw, in order, by name.
std::vector<std::string>& log();
std::vector<std::string> take_log();
// What the window's own procedure answers WM_CLOSE with: destroy (the
// system's default) or keep the window.
void set_destroy_on_close(bool destroy);

// A plain popup window, 300 x 200 unless told, at (100, 100).
HWND make_window(DWORD style = WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, int width = 300, int height = 200,
                 const char* title = "");
// Runs the engine once for the whole test program.
void start_engine();
// Handles what is queued for the thread.
void pump();

// One pixel of a record image, as 0x00RRGGBB.
COLORREF pixel_of(HDC dc, int x, int y);
// True when the two rectangles of the DCs hold different pixels.
bool differs(HDC a, HDC b, const RECT& area);

}  // namespace skin_test
