#include "skin/controls/combo_boxes.h"

namespace skin {

void skin_combos(std::size_t, HWND) {}

}  // namespace skin
