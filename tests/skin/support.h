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

// The picture of a memory DC's bitmap, copied at once: a check that reads
// many pixels reads them here, where GetPixel would cost a call into the
// system for each.
class Pixels {
public:
    explicit Pixels(HDC dc);
    // As GetPixel answers it: 0x00BBGGRR, CLR_INVALID outside the picture.
    COLORREF at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
        const DWORD bgra = bits_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
        return RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF);
    }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_ = 0, height_ = 0;
    std::vector<DWORD> bits_;
};

}  // namespace skin_test
