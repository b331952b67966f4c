#include "skin/controls/containers.h"

namespace skin {

std::size_t skin_container(HWND, bool, COLORREF, int, bool) { return 0; }
RECT tab_page_rect(HWND tab_control) {
    RECT client = {};
    ::GetClientRect(tab_control, &client);
    return client;
}
void remove_container(std::size_t, std::size_t) {}

}  // namespace skin
