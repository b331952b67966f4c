#include "skin/controls/edits.h"

namespace skin {

void skin_edits(std::size_t, HWND) {}
bool skin_edit(std::size_t, HWND) { return false; }
void erase_edit_background(HWND, HDC, bool, std::optional<int>) {}

}  // namespace skin
