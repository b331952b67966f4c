/*
 * Builds the skinned window that the container tests work on and records what reaches a control's
 * own procedure. The logger is swapped in as the window's procedure and keeps the one it replaced
 * in a window property, so each message is first written to a log shared by all windows and then
 * handed on. SetUp starts the engine before it makes and skins the window, and TearDown destroys
 * the window before it empties the log. Pixels are read from the record's two window-wide
 * pictures, not from the screen.
 */
#include "tests/skin_containers/fixture.h"

#include "skin/skin_window.h"

#include <commctrl.h>

#include <map>

namespace container_test {

namespace {

const char kOriginalProc[] = "HwTestOriginalProc";

std::map<HWND, std::vector<Logged>>& logs() {
    static std::map<HWND, std::vector<Logged>> all;
    return all;
}

LRESULT CALLBACK logger(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    logs()[window].push_back(Logged{message, wparam, lparam});
    // Read before the property is removed below, so that WM_NCDESTROY itself still reaches the
    // original procedure.
    const auto original = reinterpret_cast<WNDPROC>(::GetPropA(window, kOriginalProc));
    if (message == WM_NCDESTROY) ::RemovePropA(window, kOriginalProc);
    return original ? ::CallWindowProcW(original, window, message, wparam, lparam)
                    : ::DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CALLBACK panel_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return ::DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

void log_messages(HWND window) {
    const LONG_PTR original = ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&logger));
    ::SetPropA(window, kOriginalProc, reinterpret_cast<HANDLE>(original));
}

WNDPROC logging_proc() { return &logger; }

// Asking for a window without entries creates an empty list. The reference is good only until
// clear_logs, and its elements may move when the window gets another message.
const std::vector<Logged>& logged(HWND window) { return logs()[window]; }

bool saw(HWND window, UINT message) {
    for (const Logged& entry : logged(window))
        if (entry.message == message) return true;
    return false;
}

void clear_logs() { logs().clear(); }

HWND make_panel(HWND parent, int x, int y, int w, int h, DWORD style) {
    WNDCLASSW window_class = {};
    window_class.lpfnWndProc = panel_proc;
    window_class.hInstance = ::GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"HwContainerTestPanel";
    ::RegisterClassW(&window_class);  // fails harmlessly from the second panel on
    return ::CreateWindowExW(0, L"HwContainerTestPanel", L"", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                             nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

void SkinnedParent::SetUp() {
    skin_test::start_engine();
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
    ::InitCommonControlsEx(&controls);
    // Handles can be used again by the system, so entries left from an earlier window could pass
    // for this one's.
    clear_logs();
    window_ = skin_test::make_window(WS_POPUP, 500, 400);
    index_ = skin::skin_window(window_);
    ASSERT_NE(index_, 0u);
}

void SkinnedParent::TearDown() {
    ::DestroyWindow(window_);
    // Destroying the window logs messages too, so the logs are emptied only after the queue has
    // been drained.
    skin_test::pump();
    clear_logs();
}

void SkinnedParent::show() {
    ::ShowWindow(window_, SW_SHOW);
    ::UpdateWindow(window_);
    skin_test::pump();
}

COLORREF SkinnedParent::composite_at(HWND child, int x, int y) {
    POINT at = {x, y};
    ::MapWindowPoints(child, window_, &at, 1);
    // The composite is in the skinned window's coordinates: point (100, 5) of a child at (20, 40)
    // is read at (120, 45).
    return ::GetPixel(record().dc_frame.get(), at.x, at.y);
}

COLORREF SkinnedParent::skin_at(HWND child, int x, int y) {
    POINT at = {x, y};
    ::MapWindowPoints(child, window_, &at, 1);
    // The same spot in the bare skin. Where it equals composite_at, nothing visible was drawn over
    // the skin.
    return ::GetPixel(record().dc_background.get(), at.x, at.y);
}

HWND SkinnedParent::child(const char* window_class, const char* text, DWORD style, int x, int y, int w, int h,
                          HWND parent) {
    return ::CreateWindowExA(0, window_class, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                             parent ? parent : window_, nullptr, ::GetModuleHandleA(nullptr), nullptr);
}

}  // namespace container_test
