#include "skin/controls/list_family.h"

namespace skin {

void skin_list_family(std::size_t, HWND) {}
win::BitmapDC list_background_dc(HWND) { return win::BitmapDC(); }

}  // namespace skin
