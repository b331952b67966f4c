// Containers: tab controls, group boxes, toolbars with windows on them and
// canvas panels. The container's procedure paints tab controls and group
// boxes over the skin, answers its children's colour messages and
// refreshes them after their notifications.
#pragma once

#include "skin/controls/container_layout.h"

#include <windows.h>

#include <cstddef>

namespace skin {

// Registers the container in its top-level window's record, skins its
// children and puts the container procedure on it; the container's index in
// the record's `tabs`, 0 when the window lies in no skinned window or cannot
// be taken. A second call changes nothing and gives the same index. Tab
// controls and group boxes ("Button" with the 0x4 style bit) always paint
// themselves.
std::size_t skin_container(HWND window, bool paint_enabled = true, COLORREF tint_colour = 0, int tint_alpha = 255,
                           bool framed = false);
// Undoes the container's subclassing (it keeps passing every message on
// while another procedure sits above it) and drops its entry; the entries
// after it close up.
void remove_container(std::size_t record, std::size_t container);

// The page rectangle of a tab control: its client area less the tab rows
// (the whole client area while it has no tabs or no selected tab).
RECT tab_page_rect(HWND tab_control);

// A full repaint of the container: background, its own drawing, composite,
// screen.
void paint_container(std::size_t record, std::size_t container);
// The tab painters, drawing into `dc`, which holds the background already.
void paint_tab_control(HWND window, HDC dc);

}  // namespace skin
