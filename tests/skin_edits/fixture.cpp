/*
 * Builds a skinned popup for each test and records what reaches the controls inside it. child()
 * puts log_proc on a new control and keeps the control's own procedure in a window property;
 * skinning done later sits on top, so from then on log_proc runs for what the engine passes down.
 * The entries go into one process-wide list that saw() searches and forget() empties. The pixel
 * helpers translate a point in a control to the skinned window and read the record's DCs there.
 */
#include "tests/skin_edits/fixture.h"

#include "skin/skin_window.h"
#include "tests/skin/support.h"

#include <commctrl.h>

namespace edits_test {

namespace {

const char kPropOriginal[] = "Test_OwnProc";

LRESULT CALLBACK log_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Logged before the call, so a message that sets off others stands ahead of them.
    seen().push_back(Seen{window, message, wparam});
    WNDPROC own = reinterpret_cast<WNDPROC>(::GetPropA(window, kPropOriginal));
    const LRESULT result = ::CallWindowProcW(own, window, message, wparam, lparam);
    // WM_NCDESTROY is the last message a window receives, so the property can go once the own
    // procedure has handled it; any sooner and later messages would have nowhere to go.
    if (message == WM_NCDESTROY) ::RemovePropA(window, kPropOriginal);
    return result;
}

POINT corner_in_window(HWND control, HWND top) {
    RECT rect;
    ::GetWindowRect(control, &rect);
    POINT corner = {rect.left, rect.top};
    ::ScreenToClient(top, &corner);
    return corner;
}

}  // namespace

std::vector<Seen>& seen() {
    static std::vector<Seen> messages;
    return messages;
}

void forget() { seen().clear(); }

bool saw(HWND window, UINT message) {
    for (const Seen& entry : seen())
        if (entry.window == window && entry.message == message) return true;
    return false;
}

WNDPROC logging_procedure() { return log_proc; }

void set_transparent_mode(bool on) {
    if (on)
        skin::set_control_options(true, 0, 0);
    else
        skin::set_control_options(true);
}

void SkinnedParent::SetUp() {
    skin_test::start_engine();
    INITCOMMONCONTROLSEX classes = {sizeof classes,
                                    ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_INTERNET_CLASSES |
                                        ICC_DATE_CLASSES};
    ::InitCommonControlsEx(&classes);
    // These settings are process-wide, so each test starts from known values whatever ran before.
    set_transparent_mode(true);
    skin::engine().list_option = 0;
    window_ = skin_test::make_window(WS_POPUP, 420, 320);
    index_ = skin::skin_window(window_);
    // 0 means no record; a fatal failure here keeps the test body from running.
    ASSERT_NE(index_, 0u);
    ::ShowWindow(window_, SW_SHOW);
    ::UpdateWindow(window_);
    skin_test::pump();
    forget();
}

void SkinnedParent::TearDown() {
    // Some tests destroy the window themselves.
    if (::IsWindow(window_)) ::DestroyWindow(window_);
    skin_test::pump();
    set_transparent_mode(true);
    skin::engine().list_option = 0;
    EXPECT_EQ(skin::engine().registry.count(), 0u) << "every record goes with its window";
}

HWND SkinnedParent::child(const char* window_class, DWORD style, DWORD ex_style, int x, int y, int w, int h,
                          const char* text) {
    HWND made = ::CreateWindowExA(ex_style, window_class, text, WS_CHILD | style, x, y, w, h, window_, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
    EXPECT_TRUE(made) << window_class;
    if (!made) return nullptr;
    ::SetPropA(made, kPropOriginal,
               reinterpret_cast<HANDLE>(::SetWindowLongPtrW(made, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(log_proc))));
    return made;
}

COLORREF SkinnedParent::frame_pixel(HWND control, int x, int y) {
    const POINT at = corner_in_window(control, window_);
    return skin_test::pixel_of(record().dc_frame.get(), at.x + x, at.y + y);
}

COLORREF SkinnedParent::background_pixel(HWND control, int x, int y) {
    const POINT at = corner_in_window(control, window_);
    return skin_test::pixel_of(record().dc_background.get(), at.x + x, at.y + y);
}

COLORREF SkinnedParent::screen_pixel(HWND control, int x, int y) {
    // Takes the whole window and not just the client area, so x and y start at the same corner as
    // in frame_pixel() and can reach the border.
    win::WholeWindowDC dc(control);
    return skin_test::pixel_of(dc.get(), x, y);
}

std::vector<COLORREF> SkinnedParent::frame_pixels(HWND window) {
    RECT rect;
    ::GetWindowRect(window, &rect);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < rect.bottom - rect.top; ++y)
        for (int x = 0; x < rect.right - rect.left; ++x) pixels.push_back(frame_pixel(window, x, y));
    return pixels;
}

void SkinnedParent::repaint(HWND control) {
    ::RedrawWindow(control, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void SkinnedParent::set_wash(HWND control, COLORREF colour) {
    ::SetPropA(control, "Kj_bjys", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(colour)));
    ::SetPropA(control, "Kj_bjystmd", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(255)));
}

INT_PTR SkinnedParent::property(HWND window, const char* key) {
    return reinterpret_cast<INT_PTR>(::GetPropA(window, key));
}

}  // namespace edits_test
