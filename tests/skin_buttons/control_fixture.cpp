/*
 * Builds the window and controls that the control tests work on, and reads back messages and
 * pixels. A test adds controls, may call log_messages on them, and then calls skin(), which stores
 * the record index that record() and the composite readers depend on. logging_proc notes each
 * message under its window handle and passes it to the procedure it replaced, kept as a window
 * property. TearDown destroys the window and checks that no record outlives it.
 */
#include "tests/skin_buttons/control_fixture.h"

#include "skin/skin_window.h"

#include <commctrl.h>

#include <map>

namespace control_test {

namespace {

const char kPropOwnProc[] = "HwTest_OwnProc";

// Entries are not erased when a window goes, so a handle that Windows reuses would find the old
// log; log_messages clears it first.
std::map<HWND, std::vector<UINT>>& logs() {
    static std::map<HWND, std::vector<UINT>> all;
    return all;
}

LRESULT CALLBACK logging_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    logs()[window].push_back(message);
    const WNDPROC own = reinterpret_cast<WNDPROC>(::GetPropA(window, kPropOwnProc));
    // The last message a window gets. The procedure was read above, so it can still be called
    // after the property is gone.
    if (message == WM_NCDESTROY) ::RemovePropA(window, kPropOwnProc);
    return own ? ::CallWindowProcW(own, window, message, wparam, lparam)
               : ::DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

void log_messages(HWND control) {
    logs()[control].clear();
    // The value returned may be a handle and not a plain address, so it is only ever called
    // through CallWindowProcW.
    const LONG_PTR own = ::SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(logging_proc));
    ::SetPropA(control, kPropOwnProc, reinterpret_cast<HANDLE>(own));
}

std::vector<UINT> take_messages(HWND control) {
    std::vector<UINT> taken;
    taken.swap(logs()[control]);
    return taken;
}

bool received(const std::vector<UINT>& messages, UINT message) {
    for (UINT seen : messages)
        if (seen == message) return true;
    return false;
}

std::vector<COLORREF> pixels(HDC dc, const RECT& area) {
    std::vector<COLORREF> out;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) out.push_back(::GetPixel(dc, x, y));
    return out;
}

void ControlTest::SetUp() {
    skin_test::start_engine();
    skin::set_control_options(true, 0, 0);
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS};
    ::InitCommonControlsEx(&classes);
}

void ControlTest::TearDown() {
    // A test may have destroyed the window already.
    if (top_ && ::IsWindow(top_)) ::DestroyWindow(top_);
    skin_test::pump();
    skin::set_control_options(true, 0, 0);
    EXPECT_EQ(skin::engine().registry.count(), 0u) << "every record goes with its window";
}

HWND ControlTest::top() {
    if (!top_) top_ = skin_test::make_window(WS_POPUP, 400, 300);
    return top_;
}

HWND ControlTest::add(const char* window_class, DWORD style, int x, int y, int width, int height, const char* text) {
    return ::CreateWindowExA(0, window_class, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, top(),
                             nullptr, ::GetModuleHandleA(nullptr), nullptr);
}

std::size_t ControlTest::skin() {
    // The index is stored before the window is shown, so record() works once painting has begun.
    index_ = skin::skin_window(top());
    ::ShowWindow(top(), SW_SHOWNOACTIVATE);
    ::UpdateWindow(top());
    skin_test::pump();
    return index_;
}

RECT ControlTest::in_window(HWND control, RECT area) const {
    RECT outer;
    ::GetWindowRect(control, &outer);
    ::MapWindowPoints(nullptr, top_, reinterpret_cast<POINT*>(&outer), 2);
    // right and bottom carry width and height here, not edges. For a control at (20, 60), the area
    // {0, 0, 14, 20} becomes {20, 60, 34, 80}.
    if (area.right == 0) area = RECT{0, 0, outer.right - outer.left, outer.bottom - outer.top};
    return RECT{outer.left + area.left, outer.top + area.top, outer.left + area.left + area.right,
                outer.top + area.top + area.bottom};
}

std::vector<COLORREF> ControlTest::composite(HWND control, RECT area) {
    return pixels(record().dc_frame.get(), in_window(control, area));
}

std::vector<COLORREF> ControlTest::background(HWND control, RECT area) {
    return pixels(record().dc_background.get(), in_window(control, area));
}

COLORREF ControlTest::composite_pixel(HWND control, int x, int y) {
    // A one by one area always yields one value, so front() has something to return.
    return composite(control, RECT{x, y, 1, 1}).front();
}

COLORREF ControlTest::background_pixel(HWND control, int x, int y) {
    return background(control, RECT{x, y, 1, 1}).front();
}

void ControlTest::paint_over(HWND control, COLORREF colour) {
    const RECT area = in_window(control, {});
    win::unique_hbrush brush(::CreateSolidBrush(colour));
    ::FillRect(record().dc_frame.get(), &area, brush.get());
}

COLORREF ControlTest::screen_pixel(HWND control, int x, int y) {
    win::WindowDC dc(control);
    return ::GetPixel(dc.get(), x, y);
}

void ControlTest::redraw(HWND control) {
    ::RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

std::size_t ControlTest::list_position(HWND control) {
    // A control without the property gives 0, which no listed control has, as positions start at
    // 1.
    return reinterpret_cast<std::size_t>(::GetPropA(control, skin::kPropIndex));
}

std::size_t ControlTest::owner_index(HWND control) {
    return reinterpret_cast<std::size_t>(::GetPropA(control, skin::kPropOwner));
}

}  // namespace control_test
