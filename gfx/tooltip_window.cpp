/*
 * Drives one Win32 tooltip control by sending it messages. create() must come first; without a
 * window the other operations do nothing and report false or 0. Every tool message carries a
 * TOOLINFOW from tool_info(), in which the owner window and the id together name the tool. Mouse
 * input reaches the control either through its own subclass of the owner or through relay(), as
 * chosen in create().
 */
#include "gfx/tooltip_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <utility>

#include "base/gbk_wide.h"

namespace gfx {

namespace {
// The first TOOLINFOW layout, which every comctl32 version accepts; its size
// depends on the pointer size.
const UINT kToolInfoSize = TTTOOLINFOW_V1_SIZE;
}  // namespace

TooltipWindow::~TooltipWindow() { destroy(); }

TooltipWindow::TooltipWindow(TooltipWindow&& other) noexcept
    : window_(std::exchange(other.window_, nullptr)),
      owner_(std::exchange(other.owner_, nullptr)),
      relayed_(std::exchange(other.relayed_, false)) {}

TooltipWindow& TooltipWindow::operator=(TooltipWindow&& other) noexcept {
    // Assigning an object to itself must skip destroy(), which would take down the very window
    // being kept.
    if (this != &other) {
        destroy();
        window_ = std::exchange(other.window_, nullptr);
        owner_ = std::exchange(other.owner_, nullptr);
        relayed_ = std::exchange(other.relayed_, false);
    }
    return *this;
}

void TooltipWindow::destroy() {
    // window_ is cleared before DestroyWindow runs, so code reached by messages sent during
    // destruction already sees no window.
    if (window_) ::DestroyWindow(std::exchange(window_, nullptr));
    owner_ = nullptr;
}

// Any earlier tooltip goes first, together with its tools, so they must be added again after each
// call.
HWND TooltipWindow::create(HWND owner, bool balloon, bool relayed) {
    destroy();
    relayed_ = relayed;
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&init);
    owner_ = owner;
    DWORD style = TTS_ALWAYSTIP | (balloon ? TTS_BALLOON : 0);
    // The control is created without a parent or owner window, so the system does not remove it
    // along with owner_; destroy() has to.
    window_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, L"", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    // Without a maximum width the control shows its text on a single line; setting one turns on
    // wrapping and line breaks.
    if (window_) set_max_width(600);
    return window_;
}

// Stores the text pointer without copying, so the string must outlive the message that uses it.
TOOLINFOW TooltipWindow::tool_info(UINT_PTR id, const RECT& rect, LPWSTR text) const {
    TOOLINFOW info = {};
    info.cbSize = kToolInfoSize;
    // Only one source of mouse input is enabled; subclassing as well as relaying would deliver
    // each event twice.
    info.uFlags = relayed_ ? 0 : TTF_SUBCLASS;
    info.hwnd = owner_;
    info.uId = id;
    info.rect = rect;
    info.hinst = nullptr;
    info.lpszText = text;
    return info;
}

bool TooltipWindow::add_tool(const RECT& rect, bool rect_given, const Text& text, UINT_PTR id) {
    if (!window_) return false;
    RECT area = rect;
    // The client area is measured once, now. After the owner is resized, set_tool_rect() has to
    // supply the new one.
    if (!rect_given) ::GetClientRect(owner_, &area);
    std::wstring copy = gbk::to_wide(text);
    TOOLINFOW info = tool_info(id, area, &copy[0]);
    return ::SendMessageW(window_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

bool TooltipWindow::add_tool_rect(const RECT& rect, UINT_PTR id) {
    if (!window_) return false;
    TOOLINFOW info = tool_info(id, rect, LPSTR_TEXTCALLBACKW);
    return ::SendMessageW(window_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

void TooltipWindow::relay(UINT message, WPARAM wparam, LPARAM lparam) const {
    // Non-client messages such as WM_NCMOUSEMOVE lie below this range and are dropped too.
    if (!window_ || !relayed_ || message < WM_MOUSEFIRST || message > WM_MOUSELAST) return;
    MSG event = {};
    event.hwnd = owner_;
    event.message = message;
    event.wParam = wparam;
    event.lParam = lparam;
    event.time = ::GetMessageTime();
    const DWORD at = ::GetMessagePos();
    // The position packs two signed 16-bit screen coordinates. On a monitor left of the primary
    // one a low word of 0xFFF6 must read as -10, where LOWORD would give 65526.
    event.pt = POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    ::SendMessageW(window_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&event));
}

void TooltipWindow::set_back_color(COLORREF colour) {
    if (window_) ::SendMessageW(window_, TTM_SETTIPBKCOLOR, colour, 0);
}

void TooltipWindow::set_text_color(COLORREF colour) {
    if (window_) ::SendMessageW(window_, TTM_SETTIPTEXTCOLOR, colour, 0);
}

void TooltipWindow::set_max_width(int width) {
    if (window_) ::SendMessageW(window_, TTM_SETMAXTIPWIDTH, 0, width);
}

void TooltipWindow::del_tool(UINT_PTR id) {
    if (!window_) return;
    // The control finds the tool by owner and id alone, so the rectangle and text can stay empty.
    TOOLINFOW info = tool_info(id, RECT{}, nullptr);
    ::SendMessageW(window_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

int TooltipWindow::tool_count() const {
    return window_ ? static_cast<int>(::SendMessageW(window_, TTM_GETTOOLCOUNT, 0, 0)) : 0;
}

void TooltipWindow::set_tool_rect(UINT_PTR id, const RECT& rect) {
    if (!window_) return;
    TOOLINFOW info = tool_info(id, rect, nullptr);
    ::SendMessageW(window_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
}

void TooltipWindow::update_text(UINT_PTR id, const Text& text) {
    if (!window_) return;
    // lpszText is not const, so it needs a writable copy; the copy lives until SendMessageW
    // returns.
    std::wstring copy = gbk::to_wide(text);
    TOOLINFOW info = tool_info(id, RECT{}, &copy[0]);
    ::SendMessageW(window_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

}  // namespace gfx
