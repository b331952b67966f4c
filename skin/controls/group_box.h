// Group boxes: two thin rounded frames with the caption cut into the top
// edge, drawn by their container procedure over the skin background.
#pragma once

#include <windows.h>

#include <cstddef>

namespace skin {

// Paints the group box `container` of the record into `dc`, which holds
// its background already.
void paint_group_box(std::size_t record, std::size_t container, HDC dc);
// Where a skinned group box's caption goes, in its client coordinates; an
// empty rectangle for any other window.
RECT group_caption_rect(HWND group_box);

}  // namespace skin
