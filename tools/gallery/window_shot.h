// A window's pixels as a BMP file, read from the window's own DC: within
// the window's process this is what the window has drawn so far, even
// while its thread is busy and the screen has not caught up.
#pragma once

#include <windows.h>

namespace gallery {

// The whole window (its window DC) as a 24-bit BMP file; false on failure.
bool write_window_bitmap(HWND window, const char* path);

}  // namespace gallery
