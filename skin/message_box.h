// The program's message box: texts, caption, style and result of MessageBox.
#pragma once

#include "base/types.h"

#include <windows.h>

namespace skin {

int message_box(HWND owner, const Text& text, const Text& caption, UINT style);

}  // namespace skin
