// A glossy look for a standard progress bar control: two-tone gradients for
// the trough and the bar, a rounded one-pixel frame and an optional centred
// text. The control stays a real progress bar; only its painting changes.
#pragma once

#include "base/types.h"
#include "controls/crystal_bar_text.h"

#include <windows.h>

namespace controls {

// Resources every crystal bar shares, created once at program start.
struct CrystalBarShared {
    HFONT font = nullptr;          // 12-pixel "宋体"
    COLORREF button_face = 0;      // COLOR_BTNFACE, painted into the cut corners
};
void set_crystal_bar_shared(const CrystalBarShared& shared);

// Paints a taken-over bar into any DC (also what WM_PRINTCLIENT does).
void paint_crystal_bar(HWND bar, HDC target, int width, int height);

class CrystalProgressBar {
public:
    CrystalProgressBar() = default;
    CrystalProgressBar(const CrystalProgressBar&) = delete;
    CrystalProgressBar& operator=(const CrystalProgressBar&) = delete;
    CrystalProgressBar(CrystalProgressBar&& other) noexcept : window_(other.window_) { other.window_ = nullptr; }
    CrystalProgressBar& operator=(CrystalProgressBar&& other) noexcept {
        window_ = other.window_;
        other.window_ = nullptr;
        return *this;
    }

    HWND create(HWND parent, int x, int y, int width, int height);
    void set_color_style(int style);
    int color_style() const;
    void set_text_style(int style, const Text& content);
    int attach(HWND existing);
    HWND handle() const { return window_; }
    bool is_created() const;
    // Missing coordinates (nullptr) keep the current position or size.
    void move(const int* x, const int* y, const int* width, const int* height, bool no_redraw);
    int width() const;
    int height() const;
    SIZE size() const;
    void show();
    void hide();
    void set_range(int minimum, int maximum);
    void set_position(int position);
    void range(int& minimum, int& maximum) const;
    int minimum() const;
    int maximum() const;
    int position() const;

private:
    HWND window_ = nullptr;
};

}  // namespace controls
