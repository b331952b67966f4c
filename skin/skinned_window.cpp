/*
 * Runs a skinned window after its record exists: the subclass handler sees a message first, finds
 * the record by handle, updates its state and then either answers or passes the message on.
 * Pictures are kept in layers: dc_background is what the window shows, and a single button, pane
 * or title is redrawn there and then copied to the composite and the screen. A full composition
 * happens when needs_full_paint is set or no background exists yet. Callbacks and modal loops can
 * end the skin, so record references must be looked up again after them. Taking the subclass off
 * ends in end_skin, which removes the record.
 */
#include "skin/skinned_window.h"

#include "base/ui_scale.h"
#include "base/window_subclass.h"
#include "controls/canvas_registry.h"
#include "gfx/brushes.h"
#include "gfx/path.h"
#include "skin/background.h"
#include "skin/controls/buttons.h"
#include "skin/controls/child_messages.h"
#include "skin/controls/control_common.h"
#include "skin/engine.h"
#include "skin/paint.h"
#include "skin/popup_menu.h"
#include "skin/rounded_rect.h"
#include "skin/shadow.h"

#include <windowsx.h>

#include <algorithm>
#include <mutex>

namespace skin {

namespace {

// Declared early because pass_on names the handler to find the procedure that comes before it in
// the chain.
LRESULT CALLBACK skinned_window_handler(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Hands the message to the procedure that was in place before the handler. The window may be gone
// when this returns.
LRESULT pass_on(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return win::call_previous(window, skinned_window_handler, message, wparam, lparam);
}

// Status-pane requests from other threads, handed over by a message that
// carries only a request number: a number no request has is ignored.
struct PaneRequest {
    // Numbers start at 1 and are the only thing the message carries.
    unsigned id = 0;
    HWND window = nullptr;
    int pane = 0;
    Text text;
    // Keeps "no icon given" apart from "an empty icon given": the first leaves the pane's icon
    // alone, the second replaces it with nothing.
    bool has_icon = false;
    ByteBuffer icon;
    // Empty leaves the pane's colour as it is.
    std::optional<COLORREF> colour;
};
// Shared between the asking threads and the window threads; the lock guards both the counter and
// the list.
struct PaneRequests {
    std::mutex lock;
    unsigned next_id = 1;
    std::vector<PaneRequest> pending;
};
// Built on first use; the language makes that initialisation happen once even when several threads
// arrive together.
PaneRequests& pane_requests() {
    static PaneRequests requests;
    return requests;
}
// The system hands out the number for this name at run time, the same one for each later
// registration in the session. It is 0 when registration fails, which the handler tests for.
UINT status_pane_message() {
    static const UINT message = ::RegisterWindowMessageW(L"HwSkinStatusPane");
    return message;
}

// Writes a changed copy back to the structure a message points to. With a bad address
// WriteProcessMemory fails and returns, where a plain assignment would raise an access violation.
template <class Record>
void copy_to_message(const Record& record, LPARAM lparam) {
    ::WriteProcessMemory(::GetCurrentProcess(), reinterpret_cast<void*>(lparam), &record, sizeof record, nullptr);
}

// A window belongs to the thread that created it, and its record is changed on that thread.
bool on_window_thread(HWND window) {
    return ::GetWindowThreadProcessId(window, nullptr) == ::GetCurrentThreadId();
}

// Copies a part of dc_background to the composite and to the window.
void show_part(WindowSkinRecord& record, const RECT& part) {
    const int w = part.right - part.left, h = part.bottom - part.top;
    if (w <= 0 || h <= 0 || !record.dc_background) return;
    // The composite gets the part too; otherwise it would still hold the old picture and could
    // bring it back when the window is restored from it.
    if (record.dc_frame)
        ::BitBlt(record.dc_frame.get(), part.left, part.top, w, h, record.dc_background.get(), part.left, part.top,
                 SRCCOPY);
    ChildClippedDC screen(record.hwnd);
    if (screen) ::BitBlt(screen.get(), part.left, part.top, w, h, record.dc_background.get(), part.left, part.top, SRCCOPY);
}

// The area a button paints, which is one logical pixel left of its layout rectangle and one below
// the strip's top. At scale 1 a 30 by 20 button with rect.x 700 and strip.y 0 gives 699, 1, 729,
// 21. Painting and showing both use it, so they cover the same pixels. Buttons count from 1.
RECT face_rect(const WindowSkinRecord& record, int button) {
    const CaptionButton& b = record.caption_buttons[std::size_t(button) - 1];
    const int x = int(b.rect.x) - ui::px(1), y = record.strip.y + ui::px(1);
    return RECT{x, y, x + b.width, y + b.height};
}

// Draws one caption button alone, straight to the screen.
void redraw_caption_button(WindowSkinRecord& record, int button, ButtonState state, int alpha) {
    // Numbers out of range are ignored, and so is a request that comes before there is a
    // background to draw on.
    if (button < 1 || std::size_t(button) > record.caption_buttons.size() || !record.dc_background) return;
    {
        // The block ends the Graphics object before show_part reads the same DC with GDI.
        gfx::Graphics graphics;
        if (!graphics.from_dc(record.dc_background.get())) return;
        paint_caption_button(record, button, graphics, state, alpha);
    }
    show_part(record, face_rect(record, button));
}

// The pane must exist in the layout, not just in the item list, since its rectangle comes from
// there.
void redraw_status_pane(WindowSkinRecord& record, int pane) {
    if (pane < 1 || std::size_t(pane) > record.status.panes.size() || !record.dc_background) return;
    {
        gfx::Graphics graphics;
        if (!graphics.from_dc(record.dc_background.get())) return;
        paint_status_pane(record, graphics, pane);
    }
    const RectI& r = record.status.panes[std::size_t(pane) - 1];
    show_part(record, RECT{r.x, r.y, r.x + r.width, r.y + r.height});
}

// The part of the caption that holds icon and title, left of the button strip. At scale 1 with a
// margin of 4, a client width of 800 and a strip of 120, the width is 800 - 120 - 10 - 8 = 662, so
// the area is 10, 5, 672, 47. In a narrow window the width stops at 0.
RECT title_area(const WindowSkinRecord& record) {
    const int e = engine().frame_margin;
    const int width = record.client_w - record.strip.width - ui::px(10) - 2 * e;
    return RECT{e + ui::px(6), e + ui::px(1), e + ui::px(6) + std::max(0, width), e + ui::px(1 + 42)};
}

// Must run on the window's thread. The text is replaced in any case, while a null icon and an
// empty colour keep what the pane had. Returns 0 for a window without a record or a pane number
// outside 1 to the item count.
int replace_status_pane(HWND window, int pane, const Text& text, const ByteBuffer* icon,
                        std::optional<COLORREF> colour) {
    const std::size_t index = record_of(window);
    if (!index) return 0;
    WindowSkinRecord& record = record_at(index);
    if (pane < 1 || std::size_t(pane) > record.status_items.size()) return 0;
    StatusItem& item = record.status_items[std::size_t(pane) - 1];
    item.text = text;
    if (icon) item.icon = *icon;
    if (colour) item.colour = *colour;
    redraw_status_pane(record, pane);
    return 1;
}

// The receiving end of set_status_pane, on the window's thread. The request is moved out of the
// list under the lock and carried out after the lock is released, so other threads can queue
// requests while the pane is painted.
LRESULT carry_out_pane_request(HWND window, unsigned id) {
    PaneRequest request;
    {
        PaneRequests& requests = pane_requests();
        std::lock_guard<std::mutex> guard(requests.lock);
        // Number and window must both match, so a number sent to the wrong window finds nothing
        // and the answer is 0.
        auto found = std::find_if(requests.pending.begin(), requests.pending.end(),
                                  [&](const PaneRequest& r) { return r.id == id && r.window == window; });
        if (found == requests.pending.end()) return 0;
        request = std::move(*found);
        requests.pending.erase(found);
    }
    return replace_status_pane(window, request.pane, request.text, request.has_icon ? &request.icon : nullptr,
                               request.colour);
}

void set_cursor(Cursor cursor) {
    LPCWSTR id = nullptr;
    switch (cursor) {
    case Cursor::size_we: id = IDC_SIZEWE; break;
    case Cursor::size_ns: id = IDC_SIZENS; break;
    case Cursor::size_nwse: id = IDC_SIZENWSE; break;
    case Cursor::size_nesw: id = IDC_SIZENESW; break;
    // Leaves the cursor that is already set.
    case Cursor::none: return;
    }
    ::SetCursor(::LoadCursorW(nullptr, id));
}

// A maximised window has no shadow: asking to show it then hides it instead. The shadow is shown
// without being activated, so the focus stays where it is.
void show_shadow(WindowSkinRecord& record, bool show) {
    HWND shadow = record.shadow_hwnd();
    if (!shadow) return;
    if (show && !record.maximised) {
        ::ShowWindow(shadow, SW_SHOWNA);
        record.shadow->place(true);
    } else {
        ::ShowWindow(shadow, SW_HIDE);
    }
}

LRESULT on_close(HWND window, std::size_t index, WPARAM wparam, LPARAM lparam) {
    WindowSkinRecord& record = record_at(index);
    // A callback has to return 1 to let the window close; with another answer the message ends
    // here and nothing has changed yet.
    if (record.on_close && record.on_close() != 1) return 0;
    // The effect is played before the previous procedure decides; if it
    // keeps the window, the window gets its look and shadow back.
    const LONG_PTR ex_style = ::GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (HWND shadow = record.shadow_hwnd()) ::ShowWindow(shadow, SW_HIDE);
    play_close_effect(window, record.close_effect);
    const LRESULT result = pass_on(window, WM_CLOSE, wparam, lparam);
    // The saved extended style takes off the WS_EX_LAYERED that the effect added. The record is
    // looked up again because the previous procedure may have ended the skin while keeping the
    // window.
    if (::IsWindow(window)) {
        ::SetWindowLongPtrW(window, GWL_EXSTYLE, ex_style);
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE);
        if (const std::size_t again = record_of(window))
            if (::IsWindowVisible(window)) show_shadow(record_at(again), true);
    } else if (const std::size_t gone = find_window_record(window)) {
        // The window is gone but its record still stands, so the shadow is let go here.
        record_at(gone).shadow.reset();
    }
    return result;
}

void on_mouse_move(HWND window, WindowSkinRecord& record, int x, int y) {
    // WM_MOUSEHOVER sets the flag. Until then a move asks again for a hover after 1 ms and for the
    // leave; afterwards moves ask for nothing.
    if (!record.fade.tracking) {
        TRACKMOUSEEVENT track = {sizeof track, TME_HOVER | TME_LEAVE, window, 1};
        ::TrackMouseEvent(&track);
    }
    if (!record.caption_bar) return;
    const bool in_strip = in_button_strip_for_hover(record.strip, x, y);
    const int button = caption_button_at(record.strip, x, y);
    // One value for the whole engine, not for the window. WM_LBUTTONUP reads it to decide which
    // button was clicked.
    engine().hover_button = button;
    const FadeMove move = fade_on_mouse_move(record.fade, button, in_strip);
    // Setting a timer whose id is already running restarts it, so repeated moves never leave two
    // fades ticking.
    if (move.start_timer) ::SetTimer(window, fade_timer_id(window), 20, nullptr);
    // Puts the composed caption and the plain glyph back on the button the pointer left.
    if (move.redraw_normal) redraw_caption_button(record, move.redraw_normal, ButtonState::normal, 0);
    if (!record.maximised && record.resizable) set_cursor(resize_cursor_at(x, y, record.client_w, record.client_h));
}

// One button can fade in while another fades out, so both are drawn in the hover look with their
// own strength. Drawing comes before the timer is stopped, which lets the last step reach the
// screen.
void on_fade_tick(HWND window, WindowSkinRecord& record) {
    const FadeTick tick = advance_fade(record.fade);
    if (tick.in_button) redraw_caption_button(record, tick.in_button, ButtonState::hover, tick.in_alpha);
    if (tick.out_button) redraw_caption_button(record, tick.out_button, ButtonState::hover, tick.out_alpha);
    if (tick.stop_timer) ::KillTimer(window, fade_timer_id(window));
}

// A press that moves or resizes the window; true when one ran.
bool start_move_or_resize(HWND window, WindowSkinRecord& record, int x, int y) {
    // The order of the tests decides what a press means: button strip and status bar are left to
    // others, then the edges resize, and what remains moves the window.
    if (!record.caption_bar) return false;
    const int w = record.client_w, h = record.client_h;
    const ButtonStrip& strip = record.strip;
    // Starts three logical pixels down, so the rows above the buttons still work as a resizing
    // edge.
    if (x >= strip.x && x <= strip.x + strip.width && y >= ui::px(3) && y <= strip.height) return false;
    const int edge = ui::px(5);
    // Keeps the outer five pixels of the bar for resizing. At scale 1, in an 800 by 600 client
    // area with a 24 pixel bar, x from 5 to 795 and y from 576 to 595 belong to the panes.
    if (record.has_status_bar() && x >= edge && x <= w - edge && y >= h - record.status_height && y <= h - edge)
        return false;
    if (record.resizable) {
        if (const int zone = resize_zone_at(x, y, w, h)) {
            set_cursor(cursor_of_zone(zone));
            // The next send runs the sizing loop and returns when the user lets go, so the flag
            // must be set before it. The low four bits of the command carry the edge: zone 8 gives
            // 0xF008.
            record.needs_full_paint = true;
            ::SendMessageW(window, WM_SYSCOMMAND, SC_SIZE + zone, 0);
            return true;
        }
    }
    POINT point = {x, y};
    // The function returns the window itself when no child lies at the point. A press on a child
    // therefore does not drag the window. HTCAPTION makes Windows treat the press as one on a real
    // caption.
    if (::ChildWindowFromPoint(window, point) == window) {
        ::SendMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return true;
    }
    return false;
}

void on_left_button_down(HWND window, std::size_t index, int x, int y) {
    // Drops a running fade-in, which would otherwise draw its hover look over the pressed one at
    // the next tick.
    record_at(index).fade.in = {};
    if (record_at(index).caption_bar) {
        if (!record_at(index).maximised && !record_at(index).minimised) start_move_or_resize(window, record_at(index), x, y);
        // The move loop may have let anything happen to the window meanwhile.
        const std::size_t again = record_of(window);
        if (!again) return;
        WindowSkinRecord& record = record_at(again);
        // Tested with the position of the press, after a possible move loop. It also resets the
        // value to what lies under this press, so an older hover cannot be taken for a click.
        engine().hover_button = caption_button_at(record.strip, x, y);
        if (engine().hover_button) redraw_caption_button(record, engine().hover_button, ButtonState::pressed, 0);
        index = again;
    }
    WindowSkinRecord& record = record_at(index);
    // Panes count from 1; 0 means the press hit none.
    if (const int pane = status_pane_at(record.status, record.status_height, x, y))
        if (record.on_pane_click) record.on_pane_click(pane);
}

// Composes the window anew or copies the finished picture, depending on the record's flags. The
// previous procedure does not see WM_PAINT.
LRESULT on_paint(HWND window, std::size_t index) {
    WindowSkinRecord& record = record_at(index);
    bool composed = false;
    {
        win::PaintDC paint(window);
        // A minimised window has nothing to show, so the request is just taken off.
        if (record.minimised) {
            record.needs_full_paint = false;
        } else if (record.needs_full_paint || !record.dc_background) {
            compose_window(index, paint.get(), true);
            composed = true;
            if (record.refresh_lists) record.refresh_lists = false;
        } else {
            ChildClippedDC screen(window, paint.get());
            if (screen)
                ::BitBlt(screen.get(), 0, 0, record.dc_background.width(), record.dc_background.height(),
                         record.dc_background.get(), 0, 0, SRCCOPY);
            record.needs_full_paint = false;
        }
    }
    // A new composition makes the composite current again, so the next WM_ERASEBKGND that asks for
    // a full paint may restore from it once.
    if (composed) {
        record.background_erased = false;
        record.painted = false;
    }
    // PaintDC has ended at this point and the update region is dealt with, so the default
    // procedure finds nothing left to draw.
    return ::DefWindowProcW(window, WM_PAINT, 0, 0);
}

void on_window_pos_changed(HWND window, WindowSkinRecord& record) {
    RECT client;
    ::GetClientRect(window, &client);
    // A client area as large as the primary screen is taken as maximised and cut down to the size
    // of the work area. On a 1920 by 1080 screen with a 40 pixel taskbar at the bottom, the window
    // becomes 1920 by 1040. SetWindowPos brings this function in again, but then the height no
    // longer matches.
    if (record.max_button && client.right == ::GetSystemMetrics(SM_CXSCREEN) &&
        client.bottom == ::GetSystemMetrics(SM_CYSCREEN)) {
        record.maximised = true;
        RECT work;
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        const int ww = work.right - work.left, wh = work.bottom - work.top;
        // Only when the size differs: with the work area as big as the screen
        // this would otherwise repeat on every position change.
        RECT place;
        ::GetWindowRect(window, &place);
        if (place.right - place.left != ww || place.bottom - place.top != wh)
            ::SetWindowPos(window, nullptr, 0, 0, ww, wh, SWP_NOZORDER | SWP_NOOWNERZORDER);
        ::GetClientRect(window, &client);
    }
    // Laid out last, from the client size read after a possible shrink, so buttons, tooltips and
    // panes fit the final window.
    layout_caption(record, client.right);
    if (record.has_status_bar()) layout_status(record, client.right, client.bottom);
}

// A case that breaks lets the message go on to the previous procedure after the record is updated;
// a case that returns keeps the message to itself. Cases that run callbacks or loops must not use
// the record afterwards without a new lookup.
LRESULT CALLBACK skinned_window_handler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Stays in force until the handler returns, so it also spans the previous procedure's work.
    const PaintScope scope(paints_on(message));
    // By handle in the registry, not by "Hw_lbID": no trip to the server per message.
    const std::size_t index = find_window_record(window);
    // Without a record there is no skin state to keep, and the message goes on unchanged.
    if (!index) return pass_on(window, message, wparam, lparam);
    WindowSkinRecord& record = record_at(index);
    if (record.tooltips) record.tooltips->relay(message, wparam, lparam);
    // Meaningful for mouse messages only. The macros keep the sign, so a position left of or above
    // the client area is negative.
    const int x = GET_X_LPARAM(lparam), y = GET_Y_LPARAM(lparam);
    switch (message) {
    case WM_SIZE:
        if (!record.minimised) mark_controls_dirty(window, false);
        // The buttons move with the width, so the remembered one may no longer lie under the
        // pointer.
        record.fade.hover_button = 0;
        // The flag is the engine's, not the window's: the WM_SIZE that finds it set clears it and
        // asks for no full paint.
        if (engine().first_size) {
            record.needs_full_paint = false;
            engine().first_size = false;
        } else {
            record.needs_full_paint = true;
        }
        break;
    case WM_ACTIVATE:
        // The low word is 0 when the window is deactivated, and 1 or 2 when it is activated by
        // other means or by a click.
        record.active = LOWORD(wparam) >= 1;
        break;
    case WM_ACTIVATEAPP:
        record.active = wparam != 0;
        break;
    case WM_ENABLE:
        if (record.shadow_hwnd() && !record.maximised) ::EnableWindow(record.shadow_hwnd(), BOOL(wparam));
        break;
    case WM_SETTEXT:
        if (record.caption_bar && record.caption_text && record.dc_background && lparam) {
            // Taken from the message because the window still has its old text until the message
            // is passed on. A null text draws nothing here.
            const Text text = gbk::from_wide(reinterpret_cast<const wchar_t*>(lparam));
            {
                gfx::Graphics graphics;
                if (graphics.from_dc(record.dc_background.get())) paint_title(record, graphics, &text);
            }
            show_part(record, title_area(record));
        }
        break;
    case WM_PAINT:
        return on_paint(window, index);
    case WM_ERASEBKGND:
        ::SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
        // Fills the window with the last composite, once, until WM_PAINT composes the new picture.
        // This is left out during sizing, when that composite no longer fits.
        if (record.needs_full_paint && !record.sizing && record.dc_frame && !record.painted &&
            !record.background_erased) {
            restore_from_composite(window, false, true, nullptr);
            record.background_erased = true;
        }
        // Tells Windows the background is done, so the class brush never flashes between two
        // pictures.
        return 1;
    case WM_SHOWWINDOW:
        if (wparam) {
            // A show after a hide runs the show branch too: the window comes
            // back from the tray with a fresh image and its shadow.
            record.hidden = false;
            // The message arrives before the window is visible, so composing now gives it a
            // finished picture from the start. The flags below then keep the erase and paint steps
            // from doing the work again.
            compose_window(index, nullptr, true);
            record.painted = true;
            record.needs_full_paint = false;
            show_shadow(record, true);
        } else {
            record.hidden = true;
            record.painted = false;
            show_shadow(record, false);
        }
        break;
    case WM_QUERYOPEN:
        // Sent when an icon is about to be opened; with the flag still set, on_paint would draw
        // nothing.
        record.minimised = false;
        record.refresh_lists = true;
        show_shadow(record, !record.maximised);
        break;
    case WM_GETMINMAXINFO:
        // While maximised, the work area caps the size, so the window leaves the taskbar free.
        if (record.maximised) {
            auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
            RECT work;
            ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
            info->ptMinTrackSize = {record.min_track_w, record.min_track_h};
            info->ptMaxTrackSize = {work.right - work.left, work.bottom - work.top};
        }
        break;
    case WM_WINDOWPOSCHANGING:
        // Comes before the window itself moves, so the shadow is placed from the position the
        // message announces.
        if (lparam) keep_shadow_in_place(record, *reinterpret_cast<const WINDOWPOS*>(lparam));
        break;
    case WM_WINDOWPOSCHANGED:
        on_window_pos_changed(window, record);
        break;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits for itself. A double click on a caption sends 0xF032,
        // which masks to 0xF030, SC_MAXIMIZE.
        switch (wparam & 0xFFF0) {
        case SC_MAXIMIZE:
            record.maximised = true;
            record.needs_full_paint = true;
            show_shadow(record, false);
            break;
        case SC_RESTORE:
            record.needs_full_paint = true;
            record.minimised = false;
            show_shadow(record, true);
            break;
        case SC_MINIMIZE:
            record.needs_full_paint = true;
            record.minimised = true;
            show_shadow(record, false);
            break;
        }
        break;
    case WM_TIMER:
        // Other timers belong to the window's own code and are passed on.
        if (wparam == fade_timer_id(window)) {
            on_fade_tick(window, record);
            return 0;
        }
        break;
    case WM_COMMAND:
        // A zero lparam means a menu or an accelerator. A command of a skinned popup ends here,
        // while messages from child controls are looked at and still passed on.
        if (lparam == 0 && dispatch_popup_command(wparam)) return 0;
        if (lparam != 0) on_child_command(wparam, lparam);
        break;
    case WM_NOTIFY:
        on_child_notify(lparam);
        break;
    case WM_PARENTNOTIFY:
        on_parent_notify(window, wparam, lparam);
        break;
    case WM_MEASUREITEM: {
        MEASUREITEMSTRUCT item;
        // A wparam of 0 is what menus send. The measuring works on a copy, so the sizes must be
        // written back before TRUE is returned.
        if (wparam == 0 && copy_message_struct(lparam, item) && measure_popup_item(item)) {
            copy_to_message(item, lparam);
            return TRUE;
        }
        break;
    }
    case WM_DRAWITEM: {
        DRAWITEMSTRUCT item;
        if (!copy_message_struct(lparam, item)) break;
        // An item that neither drawing function takes goes on to the window's own code.
        if (item.CtlType == ODT_MENU && draw_popup_item(item, index)) return TRUE;
        if (item.CtlType == ODT_BUTTON && draw_button_item(index, item)) return TRUE;
        break;
    }
    case WM_INITMENUPOPUP:
        on_init_menu_popup(reinterpret_cast<HMENU>(wparam));
        break;
    case WM_UNINITMENUPOPUP:
    case WM_EXITMENULOOP:
        on_menu_loop_end();
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
        const LRESULT brush = on_control_colour(message, wparam, lparam);
        // -1 means the skin has no brush for this control, and the previous procedure chooses the
        // colours.
        if (brush != -1) return brush;
        break;
    }
    case WM_MOUSEMOVE:
        on_mouse_move(window, record, x, y);
        break;
    case WM_MOUSEHOVER: {
        record.fade.tracking = true;
        // The hover has come; only the leave is still wanted. Asked for
        // alone, it is watched at the system's hover time instead of the
        // 1 ms asked for the hover (Wine watches by polling at that pace).
        track_mouse(window, TME_LEAVE);
        break;
    }
    case WM_MOUSELEAVE: {
        // Read before the leave is worked out, because fade_on_mouse_leave gets the fade state by
        // reference and can change it.
        const int had = record.fade.hover_button;
        if (record.caption_bar) {
            if (const int redraw = fade_on_mouse_leave(record.fade))
                redraw_caption_button(record, redraw, ButtonState::normal, 0);
            // The fade-out needs the timer.
            if (had) ::SetTimer(window, fade_timer_id(window), 20, nullptr);
        } else {
            record.fade.tracking = false;
        }
        break;
    }
    case WM_LBUTTONDOWN:
        on_left_button_down(window, index, x, y);
        // The move loop or a pane callback may have ended the skin or the window, so nothing more
        // is passed on then.
        if (!record_of(window)) return 0;
        break;
    case WM_LBUTTONUP: {
        const int button = engine().hover_button;
        // Uses the button remembered from the last press or move and not the position of the
        // release. The range is checked because the value is shared by windows with different
        // numbers of buttons.
        if (record.caption_bar && button >= 1 && std::size_t(button) <= record.caption_buttons.size()) {
            click_caption_button(index, button);
            return 0;
        }
        break;
    }
    case WM_LBUTTONDBLCLK:
        if (const int pane = status_pane_at(record.status, record.status_height, x, y)) {
            if (record.on_pane_double_click) record.on_pane_double_click(pane);
        } else if (y <= record.caption_height && record.resizable) {
            // A double click on the caption goes through the maximise button, so state, tip and
            // command change together. A window without that button stays as it is.
            for (std::size_t i = 0; i < record.caption_buttons.size(); ++i)
                if (record.caption_buttons[i].kind == CaptionKind::maximise) {
                    click_caption_button(index, int(i) + 1);
                    break;
                }
        }
        break;
    case WM_RBUTTONDOWN:
        if (const int pane = status_pane_at(record.status, record.status_height, x, y))
            if (record.on_pane_right_click) record.on_pane_right_click(pane);
        break;
    case WM_SIZING:
        // Holds back the restoring in WM_ERASEBKGND until WM_EXITSIZEMOVE clears it.
        record.sizing = true;
        break;
    case WM_MOVING:
        record.moving = true;
        break;
    case WM_EXITSIZEMOVE:
        record.moving = false;
        record.sizing = false;
        break;
    case WM_CLOSE:
        return on_close(window, index, wparam, lparam);
    case WM_DESTROY:
        // The tooltip hooks itself onto the window for its tools: it lets go
        // while the window's procedures are all still in place.
        drop_tooltips(record);
        // Plain statics have no procedure of ours that would delete the
        // last brush the window handed them.
        release_child_brushes(window);
        break;
    default:
        // The number is known only at run time, so it cannot be a case label. The test against 0
        // keeps WM_NULL from being taken for a request after a failed registration.
        if (message == status_pane_message() && status_pane_message() != 0)
            return carry_out_pane_request(window, static_cast<unsigned>(wparam));
        break;
    }
    return pass_on(window, message, wparam, lparam);
}

// Given to install_subclass as the closing step. The timer goes before the record, so no tick is
// left to look for one; record references are invalid from here on.
void end_skin(HWND window, void*) {
    ::KillTimer(window, fade_timer_id(window));
    remove_window_record(window);
}

// Fills the shape with a gradient from top to bottom. If the brush cannot be made, nothing is
// drawn and the result is false.
bool fill_shape(gfx::Graphics& graphics, const gfx::GraphicsPath& shape, gfx::PointF top, gfx::PointF bottom,
                gfx::ARGB from, gfx::ARGB to) {
    gfx::LinearGradientBrush brush;
    return brush.create(top, bottom, from, to) && graphics.fill_path(brush, shape);
}

}  // namespace

// Passes end_skin along, so the record's clean-up is tied to the subclass and needs no separate
// call.
bool install_skinned_window_proc(HWND window) {
    return win::install_subclass<skinned_window_handler>(window, kPropPreviousProc, nullptr, end_skin);
}

bool unskin_window(HWND window) { return win::remove_subclass(window, skinned_window_handler); }

// The window's look, shrunk or faded frame by frame on a layered copy.
void play_close_effect(HWND window, int effect) {
    // An effect without frames returns before the window's style is touched.
    const std::vector<CloseFrame> frames = close_effect_frames(effect);
    if (frames.empty()) return;
    RECT place;
    ::GetWindowRect(window, &place);
    const int w = place.right - place.left, h = place.bottom - place.top;
    // The first bitmap keeps the window's look unchanged; the second is built anew from it for
    // each frame, so scaling losses do not add up.
    win::BitmapDC picture = new_memory_dc(w, h);
    win::BitmapDC frame = new_memory_dc(w, h);
    if (!picture || !frame) return;
    {
        win::WholeWindowDC screen(window);
        if (!screen) return;
        ::BitBlt(picture.get(), 0, 0, w, h, screen.get(), 0, 0, SRCCOPY);
    }
    DIBSECTION section = {};
    // The pixels are needed directly, and GetObject fills the whole structure only for a DIB
    // section. Up to here a failure leaves the window as it was; the layered style comes next, and
    // on_close takes it off again if the window stays.
    if (::GetObjectA(frame.bitmap(), sizeof section, &section) != sizeof section || !section.dsBm.bmBits) return;
    ::SetWindowLongPtrW(window, GWL_EXSTYLE, ::GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
    auto* pixels = static_cast<std::uint32_t*>(section.dsBm.bmBits);
    // The wait after each frame holds the window's own thread, so its queued messages wait until
    // the effect is over.
    for (const CloseFrame& step : frames) {
        // Zero is fully transparent, so the border around a shrunken picture lets the desktop show
        // through.
        std::fill(pixels, pixels + std::size_t(w) * std::size_t(h), 0u);
        const int fw = std::max(0, int(w * step.scale)), fh = std::max(0, int(h * step.scale));
        // Centres the picture. A 400 by 300 window at scale 0.5 gives 200 by 150 at 100, 75, and
        // screen row 75 is bitmap row 300 - 1 - 75 = 224.
        const int fx = (w - fw) / 2, fy = (h - fh) / 2;
        if (fw > 0 && fh > 0) {
            ::SetStretchBltMode(frame.get(), COLORONCOLOR);
            ::StretchBlt(frame.get(), fx, fy, fw, fh, picture.get(), 0, 0, w, h, SRCCOPY);
            ::GdiFlush();
            // GDI leaves alpha at 0: make the copied part opaque (rows are bottom-up).
            for (int y = fy; y < fy + fh; ++y)
                for (int x = fx; x < fx + fw; ++x) pixels[std::size_t(h - 1 - y) * std::size_t(w) + std::size_t(x)] |= 0xFF000000u;
        }
        POINT source = {0, 0}, origin = {place.left, place.top};
        SIZE size = {w, h};
        // The frame's strength multiplies the alpha of the pixels. Since those are either empty or
        // fully opaque, their colours need no premultiplying. The clamp keeps a value above 255
        // from wrapping in the byte.
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(std::clamp(step.alpha, 0, 255)), AC_SRC_ALPHA};
        ::UpdateLayeredWindow(window, nullptr, &origin, &size, frame.get(), &source, 0, &blend, ULW_ALPHA);
        ::Sleep(DWORD(std::max(step.wait_ms, 0)));
    }
}

void keep_shadow_in_place(WindowSkinRecord& record, const WINDOWPOS& position) {
    if (!record.shadow) return;
    RECT now;
    ::GetWindowRect(record.hwnd, &now);
    // Fields that SWP_NOMOVE / SWP_NOSIZE mark unchanged hold nothing useful.
    const int x = (position.flags & SWP_NOMOVE) ? now.left : position.x;
    const int y = (position.flags & SWP_NOMOVE) ? now.top : position.y;
    const int w = (position.flags & SWP_NOSIZE) ? now.right - now.left : position.cx;
    const int h = (position.flags & SWP_NOSIZE) ? now.bottom - now.top : position.cy;
    // An empty window has no outline to follow, so the shadow stays where it was.
    if (w < 1 || h < 1) return;
    // A move to 50, 60 with SWP_NOSIZE set on a 300 by 200 window gives 50, 60, 350, 260.
    const RECT target = {x, y, x + w, y + h};
    record.shadow->place(false, &target);
}

int set_shadow(HWND window, const ShadowSettings& settings) {
    const std::size_t index = record_of(window);
    if (!index) return 0;
    WindowSkinRecord& record = record_at(index);
    // A window has one shadow: a later call changes the settings of the existing one.
    if (record.shadow) {
        record.shadow->update(settings);
        return 1;
    }
    record.shadow = ShadowWindow::create(window, settings, record.caption_bar);
    // The frame leaves out its inner line next to a shadow.
    record.needs_full_paint = true;
    ::InvalidateRect(window, nullptr, FALSE);
    return record.shadow ? 1 : 0;
}

int set_window_option(HWND window, int close_effect) {
    const std::size_t index = record_of(window);
    if (!index) return 0;
    // Out-of-range numbers go to the nearest end, so 7 is stored as 3.
    record_at(index).close_effect = std::clamp(close_effect, 0, 3);
    return 1;
}

// Replaces the earlier callback. on_close goes on only when it returns 1; an empty callback lets
// the window close unasked.
int set_close_callback(HWND window, Callback callback) {
    const std::size_t index = record_of(window);
    if (!index) return 0;
    record_at(index).on_close = std::move(callback);
    return 1;
}

// Can be called from a thread other than the window's, and then waits until that thread has
// answered. Returns 1 when the pane was stored and 0 when the window, its record or the pane does
// not exist.
int set_status_pane(HWND window, int pane, const Text& text, const ByteBuffer* icon, std::optional<COLORREF> colour) {
    if (!::IsWindow(window)) return 0;
    if (on_window_thread(window)) return replace_status_pane(window, pane, text, icon, colour);
    // Another thread never touches the record: the window's thread does it.
    PaneRequests& requests = pane_requests();
    unsigned id;
    {
        std::lock_guard<std::mutex> guard(requests.lock);
        id = requests.next_id++;
        // Text and icon are copied, so the request does not point into the caller's data.
        requests.pending.push_back({id, window, pane, text, icon != nullptr, icon ? *icon : ByteBuffer(), colour});
    }
    // Sent with the lock released. carry_out_pane_request takes the same lock on the window's
    // thread, and holding it here would leave the two threads waiting for each other.
    const LRESULT result = ::SendMessageW(window, status_pane_message(), id, 0);
    std::lock_guard<std::mutex> guard(requests.lock);
    // A window that went meanwhile never took its request.
    requests.pending.erase(std::remove_if(requests.pending.begin(), requests.pending.end(),
                                          [&](const PaneRequest& r) { return r.id == id; }),
                           requests.pending.end());
    return static_cast<int>(result);
}

// Carries out a click by button number, counted from 1. System commands are posted, not sent, so
// they run after the current mouse message has finished with the record.
void click_caption_button(std::size_t index, int button) {
    WindowSkinRecord& record = record_at(index);
    if (button < 1 || std::size_t(button) > record.caption_buttons.size()) return;
    HWND window = record.hwnd;
    CaptionButton& b = record.caption_buttons[std::size_t(button) - 1];
    switch (b.kind) {
    case CaptionKind::close:
        ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case CaptionKind::maximise:
        record.needs_full_paint = true;
        record.minimised = false;
        // The state flips before the command is posted, so the tip, the glyph and the command
        // agree: a normal window becomes maximised, offers to restore and posts SC_MAXIMIZE.
        record.maximised = !record.maximised;
        b.tip = record.maximised ? "还原" : "最大化";
        if (record.tooltips) record.tooltips->update_text(UINT_PTR(button), b.tip);
        ::PostMessageW(window, WM_SYSCOMMAND, record.maximised ? SC_MAXIMIZE : SC_RESTORE, 0);
        break;
    case CaptionKind::minimise:
        record.minimised = true;
        ::PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
    case CaptionKind::main_menu:
        // Without a callback the click does nothing.
        if (record.on_menu) record.on_menu();
        break;
    case CaptionKind::help:
        if (record.on_help) record.on_help();
        break;
    case CaptionKind::custom:
        if (b.on_click) b.on_click();
        break;
    }
}

// Marks the stored pictures of the child controls as outdated. With tabs_only set, it stops after
// the tab containers.
void mark_controls_dirty(HWND window, bool tabs_only) {
    const std::size_t index = find_window_record(window);
    if (!index) return;
    WindowSkinRecord& record = record_at(index);
    for (ContainerSkin& tab : record.tabs) tab.dirty = tab.repaint_needed = tab.child_moved = true;
    if (tabs_only) return;
    for (BarSkin& toolbar : record.toolbars) toolbar.dirty = toolbar.repaint_needed = true;
    for (LabelEntry& label : record.labels) label.dirty = true;
    for (ListSkin& list : record.scrolled_lists) list.dirty = list.repaint_needed = true;
    // The list is shared by the whole engine, so the owner property picks the windows that carry
    // this record's index. One that does not take the refresh command is invalidated instead.
    for (HWND floating : engine().floating_windows)
        if (reinterpret_cast<std::size_t>(::GetPropA(floating, kPropOwner)) == index &&
            !controls::canvas_command(floating, controls::kCommandRefresh))
            ::InvalidateRect(floating, nullptr, FALSE);
}

// Places the buttons for a client width. The layout returns one rectangle for each kind in the
// same order, so index i means the same button in both lists. Existing tooltips are moved along,
// or they would answer at the old places.
void layout_caption(WindowSkinRecord& record, int client_width) {
    std::vector<CaptionKind> kinds;
    for (const CaptionButton& button : record.caption_buttons) kinds.push_back(button.kind);
    record.strip = layout_caption_buttons(kinds, client_width);
    for (std::size_t i = 0; i < record.caption_buttons.size(); ++i) {
        record.caption_buttons[i].rect = record.strip.rects[i];
        if (record.tooltips) {
            const RectF& r = record.strip.rects[i];
            record.tooltips->set_tool_rect(UINT_PTR(i + 1),
                                           RECT{LONG(r.x), LONG(r.y), LONG(r.x + r.width), LONG(r.y + r.height)});
        }
    }
}

// Item widths go in and pane rectangles come out in the same order, which lets a pane number index
// both lists. The status height must be set before.
void layout_status(WindowSkinRecord& record, int client_width, int client_height) {
    std::vector<int> widths;
    for (const StatusItem& item : record.status_items) widths.push_back(item.width);
    record.status = layout_status_bar(client_width, client_height, record.status_height, widths);
}

// Draws icon and title into the background. With new_text the untouched caption is copied back
// first, so the old title does not show through; without it the window's present text is drawn on
// what is there.
void paint_title(WindowSkinRecord& record, gfx::Graphics& graphics, const Text* new_text) {
    const RECT area = title_area(record);
    const int area_w = area.right - area.left;
    HDC dc = record.dc_background.get();
    // GDI+ may still hold drawing back. It has to land before GDI works on the same DC, or the two
    // would come out in the wrong order.
    graphics.flush(Gdiplus::FlushIntentionSync);
    if (new_text && record.dc_caption)
        ::BitBlt(dc, area.left, area.top, area_w, area.bottom - area.top, record.dc_caption.get(), area.left,
                 area.top, SRCCOPY);
    int text_x = area.left - ui::px(3);
    // The text moves right even when the engine has no icon to draw. At scale 1 with the area
    // starting at 10, it begins at 30, or at 7 when the icon is hidden.
    if (!record.hide_icon) {
        const int icon = ui::px(17);
        if (engine().app_icon) ::DrawIconEx(dc, area.left, area.top, engine().app_icon, icon, icon, 0, nullptr, DI_NORMAL);
        text_x = area.left + ui::px(20);
    }
    const Text text = new_text ? *new_text : window_text(record.hwnd);
    const gfx::RectF box{float(text_x), float(ui::px(7)), float(area_w), float(ui::px(42))};
    TextStyle style;
    style.font = record.title_font;
    style.size = float(record.title_font_size);
    style.bold = record.title_bold;
    style.no_wrap = true;
    // -1 stands for no effect. Otherwise the effect colour becomes a glow or an outline around the
    // letters.
    if (record.title_effect_colour == -1)
        draw_plain_text(graphics, text, box, record.title_colour, style);
    else if (record.title_glow)
        draw_glow_text(graphics, text, box, record.title_colour, COLORREF(record.title_effect_colour), style, 4);
    else
        draw_outline_text(graphics, text, box, record.title_colour, COLORREF(record.title_effect_colour),
                          ui::px(1), style);
    graphics.flush(Gdiplus::FlushIntentionSync);
}

// The caller must have checked the number and the background. The normal state ends up as composed
// caption plus glyph, since neither overlay applies to it.
void paint_caption_button(WindowSkinRecord& record, int button, gfx::Graphics& graphics, ButtonState state,
                          int alpha) {
    const CaptionButton& b = record.caption_buttons[std::size_t(button) - 1];
    const RECT face = face_rect(record, button);
    const float x = float(face.left), y = float(face.top), w = float(b.width), h = float(b.height);
    // Every state starts from the caption as composed, so fades never pile up.
    graphics.flush(Gdiplus::FlushIntentionSync);
    if (record.dc_caption)
        ::BitBlt(record.dc_background.get(), face.left, face.top, b.width, b.height, record.dc_caption.get(),
                 face.left, face.top, SRCCOPY);
    const bool close = b.kind == CaptionKind::close;
    gfx::GraphicsPath shape;
    if (!shape.create()) return;
    if (close) {
        // Only the top right corner is rounded, the one in the window's own corner; the other
        // corners stay square.
        const float d = ui::pxf(10);  // a corner of radius 5
        shape.add_line(x, y, x + w - d / 2, y);
        shape.add_arc(x + w - d, y, d, d, 270, 90);
        shape.add_line(x + w, y + d / 2, x + w, y + h);
        shape.add_line(x + w, y + h, x, y + h);
        shape.close_figure();
    } else {
        shape.add_rectangle(x, y, w, h);
    }
    graphics.set_smoothing_mode(Gdiplus::SmoothingModeAntiAlias);
    const gfx::PointF top{0, y}, bottom{0, y + h};
    if (state == ButtonState::hover && alpha > 0) {
        // A COLORREF keeps red in its low byte, so 0x0000FF is red.
        const COLORREF accent = close ? 0x0000FF : engine().theme.accent_colour;
        // The layers follow the fade's strength: at alpha 100 the dark layer starts at 20, the
        // accent at 100 and the white sheen over the upper four fifths at 80. The last white layer
        // keeps a fixed 50.
        fill_shape(graphics, shape, top, bottom, to_argb(0, alpha / 5), to_argb(0, 0));
        fill_shape(graphics, shape, top, bottom, to_argb(accent, alpha), to_argb(0xFFFFFF, 0));
        gfx::LinearGradientBrush upper;
        if (upper.create(top, {0, y + h * 0.8f}, to_argb(0xFFFFFF, int(alpha * 0.8)), to_argb(0xFFFFFF, 0)))
            graphics.fill_rectangle(upper, x, y, w, h * 0.8f);
        fill_shape(graphics, shape, top, bottom, to_argb(0xFFFFFF, 50), to_argb(0, 0));
    } else if (state == ButtonState::pressed) {
        if (close)
            fill_shape(graphics, shape, top, bottom, to_argb(0x0000FF, 255), to_argb(0xFFFFFF, 30));
        else
            fill_shape(graphics, shape, top, bottom, to_argb(0, 80), to_argb(0xFFFFFF, 5));
    }
    // The second picture is used only while the window is maximised; if it could not be loaded,
    // the first one stays.
    const auto& glyph = b.kind == CaptionKind::maximise && record.maximised && b.glyph_alt_picture
                            ? b.glyph_alt_picture
                            : b.glyph_picture;
    if (glyph) graphics.draw_image_rect_i(*glyph, face.left, face.top, b.width, b.height);
    graphics.flush(Gdiplus::FlushIntentionSync);
}

// The caller must have checked the pane against the layout. The drawing starts from the clean bar,
// so a changed text or icon leaves no trace of the old one.
void paint_status_pane(WindowSkinRecord& record, gfx::Graphics& graphics, int pane) {
    const RectI& r = record.status.panes[std::size_t(pane) - 1];
    const StatusItem& item = record.status_items[std::size_t(pane) - 1];
    graphics.flush(Gdiplus::FlushIntentionSync);
    if (record.dc_status) {
        // dc_status holds the bar alone, starting at its own 0, 0. With the bar at 4, 570, a pane
        // at 104, 570 is read from 100, 0.
        const RectI& bar = record.status.bar;
        ::BitBlt(record.dc_background.get(), r.x, r.y, r.width, r.height, record.dc_status.get(), r.x - bar.x,
                 r.y - bar.y, SRCCOPY);
    }
    const int sh = record.status_height;
    gfx::LinearGradientBrush face;
    const int line = ui::px(1);
    if (face.create({0, float(r.y + line)}, {0, float(r.y + sh)}, to_argb(0xFFFFFF, 60), to_argb(0xFFFFFF, 10)))
        graphics.fill_rectangle_i(face, r.x, r.y + line, r.width, sh - line);
    COLORREF colour = item.colour;
    // Takes the inverse of the theme's base colour instead of the pane's own, so 0xF0E0D0 gives
    // 0x0F1F2F. The mask clears the top byte, which a COLORREF leaves at 0.
    if (record.status_style[0]) colour = ~engine().theme.base_colour & 0xFFFFFF;
    float text_x = float(r.x + ui::px(3));
    if (const auto icon = load_picture(item.icon)) {
        int size = ui::px(icon->height());
        // An icon as high as the bar or higher is cut to seven tenths: in a 24 pixel bar a 32
        // pixel icon becomes 16 and sits 4 below the top. It is drawn square from its height, and
        // at scale 1 the text then starts 23 pixels into the pane.
        if (size >= sh) size = int(sh * 0.7);
        const int icon_y = r.y + (sh - size) / 2;
        graphics.draw_image_rect_i(*icon, r.x + ui::px(2), icon_y, size, size);
        text_x = float(r.x + ui::px(2) + size + ui::px(5));
    }
    TextStyle style;
    style.font = record.status_font;
    style.size = float(record.status_font_size);
    style.line_align = 1;
    style.no_wrap = true;
    // The width is counted from where the text starts, so the box ends at the pane's right edge
    // with or without an icon.
    const gfx::RectF box{text_x, float(r.y + ui::px(2)), float(r.x + r.width) - text_x, float(sh - ui::px(2))};
    if (record.status_style[1])
        draw_glow_text(graphics, item.text, box, COLORREF(record.status_style[2]), colour, style, 4);
    else
        draw_plain_text(graphics, item.text, box, colour, style);
    graphics.flush(Gdiplus::FlushIntentionSync);
}

}  // namespace skin
