#include "skin/controls/toolbars.h"

namespace skin {

void skin_toolbars(std::size_t, HWND) {}
bool skin_bar(HWND, std::optional<COLORREF>, COLORREF, int, int) { return false; }

}  // namespace skin
