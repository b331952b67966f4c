#include "skin/controls/progress_bars.h"

namespace skin {

void skin_progress_bars(std::size_t, HWND) {}

}  // namespace skin
