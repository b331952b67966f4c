#include "skin/controls/updowns.h"

namespace skin {

void skin_updowns(std::size_t, HWND) {}

}  // namespace skin
