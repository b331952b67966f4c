#include "skin/message_box.h"

namespace skin {

int message_box(HWND owner, const Text& text, const Text& caption, UINT style) {
    return ::MessageBoxA(owner, text.c_str(), caption.c_str(), style);
}

}  // namespace skin
