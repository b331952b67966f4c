/*
 * Gives the engine's tests a window whose procedure logs chosen messages, a one-time engine start,
 * a message pump and ways to read pixels back from device contexts. make_window registers the
 * class with own_proc, which adds names to the shared log that take_log empties. The close setting
 * is shared by every window of the class, so a test that changes it affects later windows until it
 * is set again. differs builds on Pixels, which copies each bitmap once.
 */
#include "tests/skin/support.h"

#include "resources/blobs.h"
#include "resources/resource_ids.h"
#include "skin/paint.h"

#include <utility>

namespace skin_test {

namespace {

const char kClassName[] = "HwSkinTestWindow";
bool g_destroy_on_close = true;

const char* name_of(UINT message) {
    switch (message) {
    case WM_CLOSE: return "WM_CLOSE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    case WM_SYSCOMMAND: return "WM_SYSCOMMAND";
    case WM_NCLBUTTONDOWN: return "WM_NCLBUTTONDOWN";
    case WM_APP: return "WM_APP";
    default: return nullptr;
    }
}

LRESULT CALLBACK own_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Logged before the close is decided, so a WM_CLOSE that keeps the window still shows in the
    // log.
    if (const char* name = name_of(message)) log().push_back(name);
    if (message == WM_CLOSE && !g_destroy_on_close) return 0;
    // The test windows never run a modal move loop.
    if (message == WM_NCLBUTTONDOWN) return 0;
    return ::DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

std::vector<std::string>& log() {
    static std::vector<std::string> messages;
    return messages;
}

std::vector<std::string> take_log() { return std::exchange(log(), {}); }

void set_destroy_on_close(bool destroy) { g_destroy_on_close = destroy; }

HWND make_window(DWORD style, int width, int height, const char* title) {
    WNDCLASSA window_class = {};
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = own_proc;
    window_class.hInstance = ::GetModuleHandleA(nullptr);
    window_class.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    window_class.lpszClassName = kClassName;
    ::RegisterClassA(&window_class);  // fails harmlessly from the second window on
    return ::CreateWindowExA(0, kClassName, title, style, 100, 100, width, height, nullptr, nullptr,
                             ::GetModuleHandleA(nullptr), nullptr);
}

void start_engine() {
    static bool started = false;
    if (started) return;
    // A failed start leaves the flag false, so the next call tries again. After a success, later
    // calls return early and do not restore the theme or the options.
    started = skin::engine_start(::GetModuleHandleA(nullptr));
    skin::set_theme(Text(), resources::blob(IDR_THEME_JPG).copy(), std::nullopt, 0x51AE51, 3);
    skin::set_control_options(true, 0, 0);
}

void pump() {
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
}

COLORREF pixel_of(HDC dc, int x, int y) {
    const COLORREF pixel = ::GetPixel(dc, x, y);
    // GetPixel answers 0x00BBGGRR; passing blue as RGB's first argument swaps the ends. Pure red,
    // 0x000000FF, becomes 0x00FF0000.
    return RGB(GetBValue(pixel), GetGValue(pixel), GetRValue(pixel));
}

bool differs(HDC a, HDC b, const RECT& area) {
    const Pixels first(a), second(b);
    // Points outside both pictures read as CLR_INVALID on both sides and count as equal.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (first.at(x, y) != second.at(x, y)) return true;
    return false;
}

Pixels::Pixels(HDC dc) {
    BITMAP source = {};
    ::GetObjectA(::GetCurrentObject(dc, OBJ_BITMAP), sizeof source, &source);
    width_ = source.bmWidth;
    height_ = source.bmHeight;
    if (width_ <= 0 || height_ <= 0) return;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top-down: row y at y * width
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    win::BitmapDC copy(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), width_, height_);
    if (!copy.get() || !::BitBlt(copy.get(), 0, 0, width_, height_, dc, 0, 0, SRCCOPY)) {
        // A zero size makes at() answer CLR_INVALID everywhere instead of indexing the empty
        // bits_.
        width_ = height_ = 0;
        return;
    }
    ::GdiFlush();
    const auto* first = static_cast<const DWORD*>(bits);
    // At 32 bits a pixel the rows have no padding, so the picture is one run of width * height
    // values.
    bits_.assign(first, first + std::size_t(width_) * std::size_t(height_));
}

}  // namespace skin_test
