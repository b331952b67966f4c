// Header controls, alone or inside a list view, painted item by item.
#pragma once

#include <windows.h>

#include <cstddef>

namespace skin {

void skin_headers(std::size_t index, HWND parent);

}  // namespace skin
