// Text onto the clipboard in the two forms programs read.
#pragma once

#include "base/types.h"

#include <windows.h>

namespace app {

// Puts the text (code page 936) on the clipboard as CF_UNICODETEXT and as
// CF_TEXT. False when the clipboard could not be opened or filled.
bool put_text_on_clipboard(HWND owner, const Text& text);

}  // namespace app
