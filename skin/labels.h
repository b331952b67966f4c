// Labels handed to the engine: it draws their text in a chosen font, colour
// and alignment over the window's background.
#pragma once

#include <windows.h>

namespace skin {

// Optional values: nullptr keeps the default (or, for style_label, the
// stored value).
struct LabelStyle {
    const int* font_size = nullptr;       // pixels
    const COLORREF* text_colour = nullptr;
    const int* align = nullptr;           // 0 near, 1 centre, 2 far
    const bool* wrap = nullptr;           // long lines wrap instead of ending in an ellipsis
};

int add_label(HWND label);
int style_label(HWND label, const LabelStyle& style);

}  // namespace skin
