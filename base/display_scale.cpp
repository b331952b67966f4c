#include "base/display_scale.h"

#include "base/dynamic_api.h"
#include "base/win_handles.h"

#include <windows.h>

namespace win {

int system_dpi() {
    HDC screen = ::GetDC(nullptr);
    if (!screen) return 96;
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

double take_display_scale(ui::Size logical_window) {
    // Vista and later; XP hands every program the real DPI anyway.
    using SetProcessDpiAware = BOOL(WINAPI*)();
    if (auto make_aware = module_function<SetProcessDpiAware>(::GetModuleHandleW(L"user32.dll"), "SetProcessDPIAware"))
        make_aware();
    RECT work{};
    ui::Size area;
    if (::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) area = {work.right - work.left, work.bottom - work.top};
    const double factor = ui::fitting_scale(system_dpi(), logical_window, area);
    ui::set_scale(factor);
    return factor;
}

}  // namespace win
