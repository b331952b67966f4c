#include "skin/controls/trackbars.h"

namespace skin {

void skin_trackbars(std::size_t, HWND) {}

}  // namespace skin
