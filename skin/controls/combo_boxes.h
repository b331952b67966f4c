// Combo boxes painted whole by the skin: frame, drop button and the text of
// drop-down lists; their edit is skinned as an edit.
#pragma once

#include <windows.h>

#include <cstddef>

namespace skin {

void skin_combos(std::size_t index, HWND parent);

}  // namespace skin
