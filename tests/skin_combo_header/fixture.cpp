/*
 * Gives each test one parent window, puts the controls in it, has the engine skin it, and reads
 * back what happened as logged messages and as pixels. A test creates its controls first, then
 * calls watch, then skin(), so that the engine's procedure lies over the logging one. The log is
 * one map for the whole process, keyed by window handle. The pixel readers go through record(), so
 * they need the index that skin() stores.
 */
#include "tests/skin_combo_header/fixture.h"

#include "skin/skin_window.h"
#include "tests/skin/support.h"

#include <commctrl.h>

#include <cstdlib>
#include <map>
#include <utility>

namespace combo_header_test {

namespace {

const char kPropOriginal[] = "Test_OwnProc";

std::map<HWND, std::vector<UINT>>& messages() {
    static std::map<HWND, std::vector<UINT>> seen;
    return seen;
}

// The displaced procedure is read from the window property before WM_NCDESTROY removes it, so that
// last message is still forwarded. CallWindowProcW is needed because the value SetWindowLongPtrW
// returned may be a handle that only CallWindowProc understands.
LRESULT CALLBACK logging_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    messages()[window].push_back(message);
    const WNDPROC original = reinterpret_cast<WNDPROC>(::GetPropA(window, kPropOriginal));
    if (message == WM_NCDESTROY) ::RemovePropA(window, kPropOriginal);
    return original ? ::CallWindowProcW(original, window, message, wparam, lparam)
                    : ::DefWindowProcW(window, message, wparam, lparam);
}

// GetWindowRect starts at the control's outer corner, borders included, while the composite is
// read in the top window's client coordinates. For a child made at (10, 40), the point (5, 3)
// becomes (15, 43).
POINT in_top_level(HWND control, HWND top, int x, int y) {
    RECT outer;
    ::GetWindowRect(control, &outer);
    POINT point = {outer.left + x, outer.top + y};
    ::ScreenToClient(top, &point);
    return point;
}

}  // namespace

void SkinnedControls::SetUp() {
    skin_test::start_engine();
    // Transparent mode with a visible wash, so the controls' own ground shows.
    skin::set_control_options(true, 160, 0);
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&classes);
    parent_ = skin_test::make_window();
    ASSERT_TRUE(parent_);
}

void SkinnedControls::TearDown() {
    if (::IsWindow(parent_)) ::DestroyWindow(parent_);
    skin_test::pump();
    // Destroying the window logs more messages, so the log is emptied only after it; Windows may
    // give the same handle to a later test's control.
    messages().clear();
    EXPECT_EQ(skin::engine().registry.count(), 0u) << "every record goes with its window";
}

HWND SkinnedControls::child(const char* window_class, DWORD style, int x, int y, int w, int h, const char* text,
                            HWND parent) {
    HWND made = ::CreateWindowExA(0, window_class, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                                  parent ? parent : parent_, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    EXPECT_TRUE(made) << window_class;
    return made;
}

std::size_t SkinnedControls::skin() {
    index_ = skin::skin_window(parent_);
    EXPECT_NE(index_, 0u);
    ::ShowWindow(parent_, SW_SHOWNOACTIVATE);
    ::UpdateWindow(parent_);
    skin_test::pump();
    return index_;
}

// Call it once per control: a second call would store logging_proc as its own original and recurse
// without end.
void SkinnedControls::watch(HWND control) {
    const LONG_PTR original =
        ::SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&logging_proc));
    ::SetPropA(control, kPropOriginal, reinterpret_cast<HANDLE>(original));
    messages()[control].clear();
}

std::vector<UINT> SkinnedControls::take_messages(HWND control) { return std::exchange(messages()[control], {}); }

bool SkinnedControls::received(const std::vector<UINT>& seen, UINT message) {
    for (UINT m : seen)
        if (m == message) return true;
    return false;
}

COLORREF SkinnedControls::frame_pixel(HWND control, int x, int y) const {
    const POINT at = in_top_level(control, parent_, x, y);
    return skin_test::pixel_of(record().dc_frame.get(), at.x, at.y);
}

COLORREF SkinnedControls::skin_pixel(HWND control, int x, int y) const {
    const POINT at = in_top_level(control, parent_, x, y);
    return skin_test::pixel_of(record().dc_background.get(), at.x, at.y);
}

COLORREF blend(COLORREF ground, COLORREF colour, int alpha) {
    // pixel_of gives 0x00RRGGBB; a COLORREF is 0x00BBGGRR.
    const int channels[3][2] = {
        {int((ground >> 16) & 0xFF), int(GetRValue(colour))},
        {int((ground >> 8) & 0xFF), int(GetGValue(colour))},
        {int(ground & 0xFF), int(GetBValue(colour))},
    };
    int mixed[3];
    // Adding 127 before the division rounds to the nearest value. Black at alpha 80 over white
    // gives (255 * 175 + 127) / 255 = 175 in each channel, so 0xAFAFAF.
    for (int i = 0; i < 3; ++i) mixed[i] = (channels[i][0] * (255 - alpha) + channels[i][1] * alpha + 127) / 255;
    return COLORREF((mixed[0] << 16) | (mixed[1] << 8) | mixed[2]);
}

::testing::AssertionResult close_to(COLORREF actual, COLORREF expected, int tolerance) {
    for (int shift : {0, 8, 16}) {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure()
                   << std::hex << "pixel 0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

int brightness(COLORREF pixel) { return int(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3; }

}  // namespace combo_header_test
