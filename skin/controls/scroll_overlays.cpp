#include "skin/controls/scroll_overlays.h"

namespace skin {

HWND create_scroll_overlay(HWND, bool) { return nullptr; }
void place_scroll_overlays(HWND, std::optional<bool>) {}
void paint_vertical_bar(HWND, ScrollPart) {}
void paint_horizontal_bar(HWND, ScrollPart) {}
ScrollPart hit_scroll_part(HWND, POINT, bool) { return ScrollPart::none; }
void update_scroll_overlays(HWND) {}

}  // namespace skin
