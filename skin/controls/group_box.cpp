#include "skin/controls/group_box.h"

namespace skin {

void paint_group_box(std::size_t, std::size_t, HDC) {}

}  // namespace skin
