#include "skin/controls/transparent_children.h"

#include "base/window_subclass.h"
#include "gfx/brushes.h"
#include "gfx/graphics.h"
#include "skin/background.h"
#include "skin/engine.h"

namespace skin {

namespace {

const COLORREF kDisabledTextColour = 0x606060;

INT_PTR property_value(HWND window, const char* key) { return reinterpret_cast<INT_PTR>(::GetPropA(window, key)); }

// The child's own wash over the skin, if it has one: none by default.
void wash(HWND child, HDC dc, int width, int height) {
    COLORREF colour;
    int alpha;
    if (property_value(child, "Zqk_Szqk") == 1) {
        colour = COLORREF(property_value(child, "Zqk_bjs"));
        alpha = int(property_value(child, "Zqk_bjstmd"));
    } else {
        colour = COLORREF(property_value(child, "Kj_bjys"));
        alpha = int(property_value(child, "Kj_bjystmd"));
    }
    if (alpha <= 0) return;
    gfx::Graphics graphics;
    gfx::SolidBrush brush;
    if (graphics.from_dc(dc) && brush.create(to_argb(colour, alpha))) graphics.fill_rectangle_i(brush, 0, 0, width, height);
}

LRESULT CALLBACK transparent_child_handler(HWND child, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_ERASEBKGND && engine().control_alpha_set && wparam) {
        HDC dc = reinterpret_cast<HDC>(wparam);
        ::SetBkMode(dc, TRANSPARENT);
        RECT client;
        ::GetClientRect(child, &client);
        if (win::BitmapDC behind = compose_background(child, client)) {
            wash(child, behind.get(), client.right, client.bottom);
            ::BitBlt(dc, 0, 0, client.right, client.bottom, behind.get(), 0, 0, SRCCOPY);
            return 1;
        }
    }
    return win::call_previous(child, transparent_child_handler, message, wparam, lparam);
}

bool takes(HWND child) {
    if (!(::GetWindowLongPtrA(child, GWL_EXSTYLE) & WS_EX_TRANSPARENT)) return false;
    char class_name[32] = {};
    ::GetClassNameA(child, class_name, sizeof class_name);
    return ::lstrcmpiA(class_name, "Edit") != 0 && ::lstrcmpiA(class_name, "RichEdit20A") != 0;
}

}  // namespace

void skin_transparent_children(std::size_t index, HWND parent) {
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!takes(child) || !win::install_subclass<transparent_child_handler>(child, kPropPreviousProc)) continue;
        ::SetPropA(child, kPropIndex, nullptr);
        ::SetPropA(child, kPropOwner, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(index)));
        ::SetPropA(child, kPropTextColour, nullptr);
        ::SetPropA(child, kPropDisabledTextColour, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(kDisabledTextColour)));
    }
}

}  // namespace skin
