// Push buttons, check boxes and radio buttons of a skinned window: push
// buttons become owner-drawn and fade into their hover look; check boxes
// and radio buttons are painted whole by the skin on every paint.
#pragma once

#include <windows.h>

#include <cstddef>

namespace skin {

// Installers over the direct children of `parent`, for the record `index`.
void skin_push_buttons(std::size_t index, HWND parent);
void skin_check_and_radio(std::size_t index, HWND parent);

// An owner-draw request that reached a skinned window or container (read
// from the message already): true when it was a skinned push button's and
// has been drawn.
bool draw_button_item(std::size_t index, const DRAWITEMSTRUCT& item);

}  // namespace skin
