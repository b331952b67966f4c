// One common-controls tooltip window that gives an owner window's tools
// their hover texts. Destroys its window when it goes; move-only.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "base/types.h"

namespace gfx {

class TooltipWindow {
public:
    TooltipWindow() = default;
    ~TooltipWindow();
    TooltipWindow(const TooltipWindow&) = delete;
    TooltipWindow& operator=(const TooltipWindow&) = delete;
    TooltipWindow(TooltipWindow&& other) noexcept;
    TooltipWindow& operator=(TooltipWindow&& other) noexcept;

    // Creates the tooltip (a balloon when asked) for the owner's tools;
    // returns its window, null on failure. A tooltip subclasses its owner
    // to watch the mouse, unless `relayed`: then the owner's procedure hands
    // it the mouse messages through relay(). The owner's own procedure does
    // that for free, where the tooltip's subclass costs every message to
    // the owner some property reads.
    HWND create(HWND owner, bool balloon = false, bool relayed = false);
    // Shows the tooltip the owner's mouse message; others are ignored.
    void relay(UINT message, WPARAM wparam, LPARAM lparam) const;
    // rect_given false: the owner's client rectangle.
    bool add_tool(const RECT& rect, bool rect_given, const Text& text, UINT_PTR id);
    // The tooltip asks the owner window for the text (TTN_GETDISPINFOW)
    // each time it shows.
    bool add_tool_rect(const RECT& rect, UINT_PTR id);
    void set_back_color(COLORREF colour);
    void set_text_color(COLORREF colour);
    void set_max_width(int width);
    void del_tool(UINT_PTR id);
    int tool_count() const;
    void set_tool_rect(UINT_PTR id, const RECT& rect);
    void update_text(UINT_PTR id, const Text& text);
    HWND get_window() const { return window_; }
    HWND owner() const { return owner_; }
    void destroy();

private:
    TOOLINFOW tool_info(UINT_PTR id, const RECT& rect, LPWSTR text) const;

    HWND window_ = nullptr;
    HWND owner_ = nullptr;
    bool relayed_ = false;
};

}  // namespace gfx
