// Containers: tab controls, group boxes, toolbars with windows on them and
// canvas panels. The container's procedure paints tab controls and group
// boxes over the skin, answers its children's colour messages and
// refreshes them after their notifications.
#pragma once

#include <windows.h>

#include <cstddef>

namespace skin {

// Registers the container in its top-level window's record and skins its
// children; the container's index in the record's `tabs`, 0 when the window
// lies in no skinned window. A second call changes nothing.
std::size_t skin_container(HWND window, bool paint_enabled = true, COLORREF tint_colour = 0, int tint_alpha = 255,
                           bool framed = false);
// The page rectangle of a tab control: its client area less the tab rows.
RECT tab_page_rect(HWND tab_control);
// Undoes the container's subclassing and drops its entry.
void remove_container(std::size_t record, std::size_t container);

}  // namespace skin
