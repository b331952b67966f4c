// Drawing boards of the form: plain child windows that show a picture.
#pragma once

#include "base/types.h"

#include <windows.h>

namespace app {

extern const wchar_t kDrawingBoardClass[];

bool register_drawing_board_class(HINSTANCE instance);

// The board shows this picture (bytes of a PNG, JPEG or GIF) stretched over
// its client area. UI thread only.
void set_board_picture(HWND board, const ResourceBlob& picture);

// Pressing the left button on the board drags its top-level window.
void set_board_drags_window(HWND board);

}  // namespace app
