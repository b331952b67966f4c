#include "skin/controls/buttons.h"

namespace skin {

void skin_push_buttons(std::size_t, HWND) {}
void skin_check_and_radio(std::size_t, HWND) {}
bool draw_button_item(std::size_t, const DRAWITEMSTRUCT&) { return false; }

}  // namespace skin
