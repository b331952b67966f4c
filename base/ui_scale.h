// The display's scale: everything the skin draws is laid out in 96-DPI
// pixels ("logical" pixels) and multiplied by one factor taken at start.
//
// The factor is DPI / 96, or less where a window of the program's size would
// not fit the work area at that factor (never below 1). Fonts are sized in
// pixels from their point sizes by the same factor, so the texts keep their
// place in the skin even where the factor was lowered to fit.
//
// Rounding: a length scales to floor(v * s + 0.5); a rectangle scales its
// edges (not its width), so pieces that meet at 96 DPI still meet.
// Plain C++: no Windows headers.
#pragma once

namespace ui {

struct Point {
    int x = 0, y = 0;
};
struct Size {
    int width = 0, height = 0;
};
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// Set once at start by the program (tests set their own); 1 until then.
void set_scale(double factor);
double scale();

// A length in logical pixels at the scale (or at `factor`).
int px(int logical);
int px(int logical, double factor);
float pxf(float logical);
// A point size as a pixel size (96 DPI: 4/3 px per point) at the scale.
float font_pixels(float points);
// A rectangle given as left, top, width, height: its edges scaled.
Box scaled_box(int left, int top, int width, int height);
Box scaled_box(int left, int top, int width, int height, double factor);
// The factor for a DPI (1 below 96).
double factor_for_dpi(int dpi);
// The largest factor not above the DPI's at which `logical` fits `area`;
// never below 1.
double fitting_scale(int dpi, Size logical, Size area);
// The window `window` moved (not resized) to lie inside `area` as far as it
// can: a window larger than the area keeps its top left corner in it.
Point place_in_area(const Box& window, const Box& area);

}  // namespace ui
