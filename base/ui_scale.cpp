/*
 * Converts logical lengths to device pixels with one process-wide factor; the overloads without a
 * factor read it at each call, so sizes computed before set_scale keep the old scale.
 */
#include "base/ui_scale.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
double g_scale = 1.0;  // the one display scale of the process, set at start
}

// NaN fails the comparison and so also becomes 1.
void set_scale(double factor) { g_scale = factor >= 1.0 ? factor : 1.0; }
double scale() { return g_scale; }

// Halves round up for negatives too: at 1.5, 1 gives 2 and -1 gives -1.
int px(int logical, double factor) { return static_cast<int>(std::floor(logical * factor + 0.5)); }
int px(int logical) { return px(logical, g_scale); }
float pxf(float logical) { return static_cast<float>(logical * g_scale); }
float font_pixels(float points) { return static_cast<float>(points * 96.0 / 72.0 * g_scale); }

// At 1.5, left 1 and width 1 give edges 2 and 3, one pixel wide, though px(1) is 2.
Box scaled_box(int left, int top, int width, int height, double factor) {
    return {px(left, factor), px(top, factor), px(left + width, factor), px(top + height, factor)};
}
Box scaled_box(int left, int top, int width, int height) { return scaled_box(left, top, width, height, g_scale); }

double factor_for_dpi(int dpi) { return dpi > 96 ? dpi / 96.0 : 1.0; }

// At 144 DPI, 900x600 in 1200x1000 lowers 1.5 to 1.333. An empty size keeps the DPI's factor and
// avoids dividing by zero.
double fitting_scale(int dpi, Size logical, Size area) {
    double factor = factor_for_dpi(dpi);
    if (logical.width <= 0 || logical.height <= 0 || area.width <= 0 || area.height <= 0) return factor;
    const double fit = std::min(double(area.width) / logical.width, double(area.height) / logical.height);
    // A thousandth under the exact fit, so rounding never makes the window
    // a pixel larger than the area.
    if (fit < factor) factor = std::max(1.0, std::floor(fit * 1000.0) / 1000.0);
    return factor;
}

Point place_in_area(const Box& window, const Box& area) {
    Point at{window.left, window.top};
    at.x = std::min(at.x, area.right - window.width());
    at.y = std::min(at.y, area.bottom - window.height());
    // Must follow the right and bottom limits to win over them: a window 800 wide at 0 in an area
    // 0 to 600 goes to -200, then back to 0.
    at.x = std::max(at.x, area.left);
    at.y = std::max(at.y, area.top);
    return at;
}

}  // namespace ui
