/*
 * Gives a standard progress control a new look by putting a window procedure in front of its own.
 * The control keeps the range and position and is asked for them at each paint, while colour
 * style, text style and text sit in window properties, so painting needs little more than the
 * window handle. Paint messages and the style and position setters end in draw_bar_picture, which
 * draws off screen before one copy to the target. set_crystal_bar_shared has to run before the
 * first paint, because the label font and corner colour come from there.
 */
#include "controls/crystal_progress_bar.h"

#include "base/gbk_wide.h"
#include "base/ui_scale.h"
#include "base/win_handles.h"
#include "base/window_subclass.h"

#include <commctrl.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace controls {

namespace {

const char kPropPreviousProc[] = "Lumen_ZoraRariProc";
const char kPropKind[] = "Lumen_ZoraRari_Type";
const char kPropColorStyle[] = "Lumen_PBM_ColorStyle";
const char kPropTextStyle[] = "Lumen_PBM_TxtStyle";
const char kPropTextContent[] = "Lumen_PBM_TxtContent";
const char kProgressClass[] = "msctls_progress32";
const int kCornerEllipse = 5;

// Entries 0 and 1 of a gradient colour the top or left half of the bar, 2 and 3 the other half;
// the jump from 1 to 2 makes the glossy edge in the middle. A COLORREF is 0xBBGGRR, so 0x0403FB is
// a strong red.
struct ColorStyle {
    COLORREF trough[4];
    COLORREF bar[4];
    COLORREF frame;
    COLORREF text;
};

// Indexed by style minus 1. The limit of 7 in stored_color_style has to follow the number of rows.
const ColorStyle kColorStyles[] = {
    {{0xFFFAFB, 0xFFF8EA, 0xEDE4C9, 0xFFF2E4}, {0xFAF2D4, 0xFCD652, 0xED6D3C, 0xF3BF3D}, 0xD68A1A, 0x660000},
    {{0xEFEFF7, 0xD6D6EB, 0xB6B6E2, 0xCACAEA}, {0xCDCDF9, 0x8E8EF0, 0x3939CB, 0x9494E3}, 0x3E3ECC, 0x0403FB},
    {{0xF5EFF7, 0xE9D6EB, 0xDFB9E3, 0xE8CDEB}, {0xF7D6FA, 0xE88EF0, 0xBE39CB, 0xDC94E3}, 0xC03ECC, 0xFF0066},
    {{0xEDF5EC, 0xD8EBD6, 0xBAE2B6, 0xD0EBCD}, {0xD9FAD6, 0x96F08E, 0x46CB39, 0x9BE394}, 0x4ACC3E, 0x006600},
    {{0xEFF4F7, 0xD6E5EB, 0xB6D7E2, 0xCDE4EB}, {0xD6F1FA, 0x8ED8F0, 0x39A6CB, 0x94CFE3}, 0x3EA8CC, 0x0066FF},
    {{0xF4F4F4, 0xE2E2E2, 0xD0D0D0, 0xDFDFDF}, {0xDFDFDF, 0xC8C8C8, 0x8F8F8F, 0xC3C3C3}, 0x919191, 0x000000},
    {{0xF4F4F4, 0xE2E2E2, 0xD0D0D0, 0xDFDFDF}, {0x666666, 0x393939, 0x000000, 0x5E5E5E}, 0x000000, 0x000000},
};

// Painting borrows the font and never deletes it, so it must outlive the last paint of a bar.
CrystalBarShared g_shared;  // process-wide, set once at start

LRESULT CALLBACK crystal_bar_proc(HWND bar, UINT message, WPARAM wparam, LPARAM lparam);

// What a taken-over bar keeps besides its properties.
struct BarState {
    // The off-screen picture of its paints to the screen, kept while the
    // size stays: made anew for each paint, it costs the system more than
    // the drawing (under Wine a bitmap compatible with the screen asks the
    // server about the displays, twice).
    win::BitmapDC picture;
    // The control repaints itself while it sets its position (Wine's does
    // at once); the bar paints once afterwards instead.
    bool setting_position = false;
};

BarState* state_of(HWND bar) { return static_cast<BarState*>(win::subclass_state(bar, crystal_bar_proc)); }

// A question for the control itself: straight to its own procedure when
// the bar has taken it over (no second trip through the bar's).
LRESULT ask_control(HWND bar, UINT message, WPARAM wparam, LPARAM lparam) {
    if (state_of(bar)) return win::call_previous(bar, crystal_bar_proc, message, wparam, lparam);
    return ::SendMessageW(bar, message, wparam, lparam);
}

// A missing property reads as 0, and any value outside 1..7 becomes style 1, so the result minus 1
// is a valid row of kColorStyles.
int stored_color_style(HWND bar) {
    const int style = static_cast<int>(reinterpret_cast<INT_PTR>(::GetPropA(bar, kPropColorStyle)));
    return style >= 1 && style <= 7 ? style : 1;
}

Text stored_content(HWND bar) {
    HGLOBAL block = ::GetPropA(bar, kPropTextContent);
    if (!block) return Text();
    const char* bytes = static_cast<const char*>(::GlobalLock(block));
    if (!bytes) return Text();
    // GlobalSize may exceed the size asked for, so the text ends at its zero byte and the block
    // size only bounds the search. The copy is made before unlocking, since the block may move
    // afterwards.
    const Text content(bytes, strnlen(bytes, ::GlobalSize(block)));
    ::GlobalUnlock(block);
    return content;
}

void bar_range(HWND bar, int& low, int& high) {
    PBRANGE range{};
    ask_control(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    low = range.iLow;
    high = range.iHigh;
}

TRIVERTEX vertex(int x, int y, COLORREF colour) {
    TRIVERTEX v;
    v.x = x;
    v.y = y;
    // GradientFill takes 16-bit channels, so the 8-bit value goes into the high byte: 0xFB becomes
    // 0xFB00.
    v.Red = static_cast<COLOR16>(GetRValue(colour) << 8);
    v.Green = static_cast<COLOR16>(GetGValue(colour) << 8);
    v.Blue = static_cast<COLOR16>(GetBValue(colour) << 8);
    v.Alpha = 0;
    return v;
}

// Fills the rectangle from `from` at its top-left to `to` at its bottom-right.
void gradient(HDC dc, int left, int top, int right, int bottom, COLORREF from, COLORREF to, bool vertical) {
    // A bar at its low end has a filled length of 0, and its fill stops here. `vertical` is the
    // direction in which the colour changes, not the bar's: a horizontal bar passes true.
    if (right <= left || bottom <= top) return;
    TRIVERTEX vertices[2] = {vertex(left, top, from), vertex(right, bottom, to)};
    GRADIENT_RECT rect = {0, 1};
    ::GradientFill(dc, vertices, 2, &rect, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

// Fills a dot of the frame's scaled pixel size whose corner nearest the bar's
// corner is at (x, y); dx, dy point into the bar.
void fill_dot(HDC dc, int x, int y, int dx, int dy, int size, HBRUSH brush) {
    // At the right and bottom corners the directions are negative and the edges come out reversed:
    // x = 100, dx = -1, size 2 gives 100..98, swapped to 98..100.
    RECT dot = {x, y, x + dx * size, y + dy * size};
    if (dot.left > dot.right) std::swap(dot.left, dot.right);
    if (dot.top > dot.bottom) std::swap(dot.top, dot.bottom);
    ::FillRect(dc, &dot, brush);
}

// Three face-coloured dots remove the corner and its two neighbours, and one frame-coloured dot
// diagonally inside closes the outline. With w = 100 and one-pixel dots, the top right loses
// (99,0), (98,0) and (99,1) and gets frame at (98,1). It must run after the frame is drawn, since
// it paints over the frame's ends.
void cut_corners(HDC dc, int w, int h, COLORREF face, COLORREF frame) {
    struct Corner { int x, y, dx, dy; };
    const Corner corners[] = {{0, 0, 1, 1}, {0, h, 1, -1}, {w, 0, -1, 1}, {w, h, -1, -1}};
    const int d = ui::px(1);
    win::unique_hbrush face_brush(::CreateSolidBrush(face)), frame_brush(::CreateSolidBrush(frame));
    if (!face_brush || !frame_brush) return;
    for (const Corner& c : corners) {
        fill_dot(dc, c.x, c.y, c.dx, c.dy, d, face_brush.get());
        fill_dot(dc, c.x + c.dx * d, c.y, c.dx, c.dy, d, face_brush.get());
        fill_dot(dc, c.x, c.y + c.dy * d, c.dx, c.dy, d, face_brush.get());
        fill_dot(dc, c.x + c.dx * d, c.y + c.dy * d, c.dx, c.dy, d, frame_brush.get());
    }
}

// The bar's whole picture, drawn into the w x h off-screen `dc`.
void draw_bar_picture(HWND bar, HDC dc, int w, int h) {
    ::SetBkMode(dc, TRANSPARENT);

    int low = 0, high = 0;
    bar_range(bar, low, high);
    const int position = static_cast<int>(ask_control(bar, PBM_GETPOS, 0, 0));
    const ColorStyle& colours = kColorStyles[stored_color_style(bar) - 1];
    const int text_style = static_cast<int>(reinterpret_cast<INT_PTR>(::GetPropA(bar, kPropTextStyle)));

    if (::GetWindowLongW(bar, GWL_STYLE) & PBS_VERTICAL) {
        // A vertical bar fills from the bottom, so the fill starts at h - r: a quarter of h = 200
        // covers 150..200.
        const int r = filled_length(position, low, high, h);
        gradient(dc, 0, 0, w / 2, h, colours.trough[0], colours.trough[1], false);
        gradient(dc, w / 2, 0, w, h, colours.trough[2], colours.trough[3], false);
        gradient(dc, 0, h - r, w / 2, h, colours.bar[0], colours.bar[1], false);
        gradient(dc, w / 2, h - r, w, h, colours.bar[2], colours.bar[3], false);
    } else {
        const int l = filled_length(position, low, high, w);
        gradient(dc, 0, 0, w, h / 2, colours.trough[0], colours.trough[1], true);
        gradient(dc, 0, h / 2, w, h, colours.trough[2], colours.trough[3], true);
        gradient(dc, 0, 0, l, h / 2, colours.bar[0], colours.bar[1], true);
        gradient(dc, 0, h / 2, l, h, colours.bar[2], colours.bar[3], true);
    }

    {
        win::unique_hbrush frame_brush(::CreateSolidBrush(colours.frame));
        // A frame a scaled pixel wide: one ring per screen pixel.
        RECT ring = {0, 0, w, h};
        for (int i = 0; frame_brush && i < ui::px(1); ++i) {
            ::FrameRect(dc, &ring, frame_brush.get());
            ::InflateRect(&ring, -1, -1);
        }
    }
    cut_corners(dc, w, h, g_shared.button_face, colours.frame);

    const std::wstring text = gbk::to_wide(crystal_bar_text(text_style, stored_content(bar), position, low, high));
    if (!text.empty()) {
        win::SelectObjectScope select_font(dc, g_shared.font);
        const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
        // The label is drawn twice: first in the palest trough colour as a highlight, then in the
        // text colour one scaled pixel up and to the left. At scale 1 the final box runs from 2 to
        // w - 2, which keeps the text centred.
        RECT box = {ui::px(3), ui::px(3), w - ui::px(1), h - ui::px(1)};
        ::SetTextColor(dc, colours.trough[0]);
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
        ::OffsetRect(&box, -ui::px(1), -ui::px(1));
        ::SetTextColor(dc, colours.text);
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
    }
}

// A paint to the screen: through the kept picture when the bar has one.
void paint_to_screen(HWND bar, HDC target, int w, int h) {
    BarState* state = state_of(bar);
    if (!state || w <= 0 || h <= 0) return paint_crystal_bar(bar, target, w, h);
    if (!state->picture || state->picture.width() != w || state->picture.height() != h)
        state->picture = win::BitmapDC(::CreateCompatibleBitmap(target, w, h), w, h);
    // Without a kept picture the bar is still painted, through a temporary bitmap.
    if (!state->picture) return paint_crystal_bar(bar, target, w, h);
    draw_bar_picture(bar, state->picture.get(), w, h);
    ::BitBlt(target, 0, 0, w, h, state->picture.get(), 0, 0, SRCCOPY);
}

}  // namespace

void paint_crystal_bar(HWND bar, HDC target, int w, int h) {
    if (w <= 0 || h <= 0) return;
    win::MemoryDC memory(target);
    win::unique_hbitmap bitmap(::CreateCompatibleBitmap(target, w, h));
    if (!memory || !bitmap) return;
    // Declared after the DC and the bitmap so that it is destroyed before them; GDI does not
    // delete a bitmap that is still selected into a DC.
    win::SelectObjectScope select_bitmap(memory.get(), bitmap.get());
    draw_bar_picture(bar, memory.get(), w, h);
    ::BitBlt(target, 0, 0, w, h, memory.get(), 0, 0, SRCCOPY);
}

namespace {

// Paints at once instead of waiting for a WM_PAINT, so a new position, colour or text shows before
// the setter returns.
void paint_now(HWND bar) {
    RECT rect;
    if (!::GetWindowRect(bar, &rect)) return;
    win::WindowDC dc(bar);
    if (dc) paint_to_screen(bar, dc.get(), rect.right - rect.left, rect.bottom - rect.top);
}

void set_rounded_region(HWND bar) {
    RECT rect;
    if (!::GetWindowRect(bar, &rect)) return;
    // Region coordinates start at the window's own corner, hence the size rather than the screen
    // rectangle. A region does not grow with its window, so WM_SIZE sets a new one.
    HRGN region = ::CreateRoundRectRgn(0, 0, rect.right - rect.left, rect.bottom - rect.top,
                                       ui::px(kCornerEllipse), ui::px(kCornerEllipse));
    // The window owns the region once SetWindowRgn succeeds.
    if (region && !::SetWindowRgn(bar, region, TRUE)) ::DeleteObject(region);
}

void free_content(HWND bar) {
    win::unique_hglobal block(::RemovePropA(bar, kPropTextContent));
}

// At the final destroy, once the bar's procedure is off the control.
void forget_bar(HWND bar, void* state) {
    delete static_cast<BarState*>(state);
    ::RemovePropA(bar, kPropKind);
    ::RemovePropA(bar, kPropColorStyle);
    ::RemovePropA(bar, kPropTextStyle);
}

LRESULT CALLBACK crystal_bar_proc(HWND bar, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_DESTROY:
        // Windows does not free memory whose handle is stored in a property, so the text block is
        // released while the property can still be read.
        free_content(bar);
        break;
    case WM_SIZE: {
        const LRESULT result = win::call_previous(bar, crystal_bar_proc, message, wparam, lparam);
        set_rounded_region(bar);
        return result;
    }
    case WM_ERASEBKGND:
        return 1;  // the paint covers every pixel
    case WM_PAINT: {
        // The paint DC is opened before the flag is tested, so the update region is cleared even
        // when drawing is skipped; an invalid region would keep bringing WM_PAINT back.
        win::PaintDC dc(bar);
        const BarState* state = state_of(bar);
        if (state && state->setting_position) return 1;  // painted once the position is set
        RECT client;
        ::GetClientRect(bar, &client);
        if (dc) paint_to_screen(bar, dc.get(), client.right, client.bottom);
        return 1;
    }
    case WM_PRINTCLIENT: {
        RECT client;
        ::GetClientRect(bar, &client);
        // Goes past the kept picture, which belongs to screen paints; a printing DC may need a
        // different bitmap format.
        paint_crystal_bar(bar, reinterpret_cast<HDC>(wparam), client.right, client.bottom);
        return 0;
    }
    case PBM_SETPOS: {
        BarState* state = state_of(bar);
        // While this flag is up, a WM_PAINT sent from inside the control's own handling draws
        // nothing. It must be lowered before paint_now, which then draws the bar once with the new
        // position.
        if (state) state->setting_position = true;
        const LRESULT result = win::call_previous(bar, crystal_bar_proc, message, wparam, lparam);
        if (state) state->setting_position = false;
        paint_now(bar);
        // The whole bar is painted: what the control asked to have repainted is done.
        ::ValidateRect(bar, nullptr);
        return result;
    }
    default:
        break;
    }
    return win::call_previous(bar, crystal_bar_proc, message, wparam, lparam);
}

void take_over(HWND bar) {
    // Refused when the control already has its "Lumen_ZoraRariProc": taken over once.
    auto state = std::make_unique<BarState>();
    // On success the subclass holds the state and forget_bar deletes it later; when refused, the
    // unique_ptr still owns the new state and frees it.
    if (win::install_subclass<crystal_bar_proc>(bar, kPropPreviousProc, state.get(), forget_bar)) state.release();
    ::SetPropA(bar, kPropKind, reinterpret_cast<HANDLE>(1));
    set_rounded_region(bar);
    ::InvalidateRect(bar, nullptr, FALSE);
}

}  // namespace

void set_crystal_bar_shared(const CrystalBarShared& shared) { g_shared = shared; }


HWND CrystalProgressBar::create(HWND parent, int x, int y, int width, int height) {
    // A second call returns the existing window and ignores the new position and size.
    if (is_created()) return window_;
    if (!::IsWindow(parent)) return nullptr;
    HWND bar = ::CreateWindowExW(0, PROGRESS_CLASSW, L"水晶进度条", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, x, y,
                                 width, height, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (!bar) return nullptr;
    window_ = bar;
    take_over(bar);
    // 0 is stored as it is but reads back as style 1; the call also paints the bar for the first
    // time.
    set_color_style(0);
    return window_;
}

void CrystalProgressBar::set_color_style(int style) {
    if (!is_created()) return;
    ::SetPropA(window_, kPropColorStyle, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(style)));
    paint_now(window_);
}

int CrystalProgressBar::color_style() const { return is_created() ? stored_color_style(window_) : 1; }

void CrystalProgressBar::set_text_style(int style, const Text& content) {
    if (!is_created()) return;
    ::SetPropA(window_, kPropTextStyle, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(style)));
    // An existing block is resized, and since that may return another handle, the property is set
    // again. If the allocation fails, the old block and its text stay in place, though the new
    // style is already stored. The extra byte is for the terminator: "ab" takes 3 bytes.
    HGLOBAL block = ::GetPropA(window_, kPropTextContent);
    const SIZE_T bytes = content.size() + 1;
    HGLOBAL resized = block ? ::GlobalReAlloc(block, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT)
                            : ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (resized) {
        if (char* text = static_cast<char*>(::GlobalLock(resized))) {
            std::memcpy(text, content.c_str(), bytes);
            ::GlobalUnlock(resized);
        }
        ::SetPropA(window_, kPropTextContent, resized);
    }
    paint_now(window_);
}

int CrystalProgressBar::attach(HWND existing) {
    if (is_created() || !::IsWindow(existing)) return 0;
    char class_name[64] = {};
    ::GetClassNameA(existing, class_name, sizeof class_name);
    // Window class names ignore case, so the comparison does too.
    if (::lstrcmpiA(class_name, kProgressClass) != 0) return 0;
    window_ = existing;
    // The extended styles are cleared next, which drops borders such as a sunken edge; Windows
    // applies that to the frame only after SWP_FRAMECHANGED.
    take_over(existing);
    ::SetWindowLongW(existing, GWL_EXSTYLE, 0);
    ::SetWindowPos(existing, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    set_color_style(0);
    return 1;
}

// The window can be destroyed along with its parent while the handle stays here, so the handle
// alone proves nothing. Once it is dead, create and attach work again.
bool CrystalProgressBar::is_created() const { return window_ && ::IsWindow(window_); }

void CrystalProgressBar::move(const int* x, const int* y, const int* width, const int* height, bool no_redraw) {
    if (!is_created()) return;
    // GetWindowRect answers in screen coordinates, but a child is placed in its parent's client
    // area. With that area's origin at (300, 200), a bar at (310, 220) maps to (10, 20).
    RECT rect;
    ::GetWindowRect(window_, &rect);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(window_), reinterpret_cast<POINT*>(&rect), 2);
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (no_redraw ? SWP_NOREDRAW : 0);
    // A pair is left alone only when both values are missing. With just x = 50 given, y comes from
    // the current rectangle.
    if (!x && !y) flags |= SWP_NOMOVE;
    if (!width && !height) flags |= SWP_NOSIZE;
    ::SetWindowPos(window_, nullptr, x ? *x : rect.left, y ? *y : rect.top,
                   width ? *width : rect.right - rect.left, height ? *height : rect.bottom - rect.top, flags);
}

int CrystalProgressBar::width() const { return size().cx; }
int CrystalProgressBar::height() const { return size().cy; }

SIZE CrystalProgressBar::size() const {
    // Stays zero without a window, so width and height then answer 0.
    RECT rect{};
    if (is_created()) ::GetWindowRect(window_, &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

void CrystalProgressBar::show() { if (is_created()) ::ShowWindow(window_, SW_SHOW); }
void CrystalProgressBar::hide() { if (is_created()) ::ShowWindow(window_, SW_HIDE); }

void CrystalProgressBar::set_range(int minimum, int maximum) {
    // PBM_SETRANGE carries each limit in 16 bits, so the limits have to fit in that.
    if (!is_created()) return;
    ::SendMessageW(window_, PBM_SETRANGE, 0, MAKELPARAM(minimum, maximum));
    ::SendMessageW(window_, PBM_SETSTEP, 1, 0);
}

void CrystalProgressBar::set_position(int position) {
    if (is_created()) ::SendMessageW(window_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void CrystalProgressBar::range(int& minimum, int& maximum) const {
    // Set first, because minimum and maximum pass in uninitialised variables and rely on 0 when
    // there is no window.
    minimum = maximum = 0;
    if (is_created()) bar_range(window_, minimum, maximum);
}

int CrystalProgressBar::minimum() const { int low, high; range(low, high); return low; }
int CrystalProgressBar::maximum() const { int low, high; range(low, high); return high; }

int CrystalProgressBar::position() const {
    return is_created() ? static_cast<int>(::SendMessageW(window_, PBM_GETPOS, 0, 0)) : 0;
}

}  // namespace controls
