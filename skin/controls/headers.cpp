#include "skin/controls/headers.h"

namespace skin {

void skin_headers(std::size_t, HWND) {}

}  // namespace skin
