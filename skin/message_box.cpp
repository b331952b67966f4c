#include "skin/message_box.h"

#include "base/ui_scale.h"
#include "base/win_handles.h"
#include "base/window_subclass.h"
#include "gfx/brushes.h"
#include "gfx/graphics.h"
#include "gfx/image.h"
#include "gfx/path.h"
#include "gfx/pen.h"
#include "gfx/text.h"
#include "resources/blobs.h"
#include "resources/resource_ids.h"
#include "skin/controls/buttons.h"
#include "skin/controls/child_messages.h"
#include "skin/controls/control_common.h"
#include "skin/controls/toolbars.h"
#include "skin/engine.h"
#include "skin/paint.h"
#include "skin/rounded_rect.h"
#include "skin/skinned_window.h"

#include <windowsx.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <numeric>

namespace skin {

namespace {

const char kDialogClass[] = "#32770";
const COLORREF kColourKey = 0xFF00FF;
const int kCaptionBand = 30;     // painted caption band of the box
const int kCloseStripWidth = 36; // the close button's hit area, from the right edge
const int kHitCaptionHeight = 25;
// The title: 黑体 at 12 pixels, set 8 pixels in from the left edge, on a
// halo blurred by drawing its picture 4 times smaller and back.
const int kTitleX = 8, kTitleY = -3;
const char kTitleFace[] = "黑体";
const float kTitleEmPixels = 12;
const int kTitleHaloShrink = 4;

struct HookTraits {
    using Handle = HHOOK;
    static Handle invalid() { return nullptr; }
    static void close(Handle hook) { ::UnhookWindowsHookEx(hook); }
};
using unique_hook = win::unique_any<HookTraits>;

// One message_box call on this thread: its owner and its CBT hook, which
// lives only until the call's box exists or the call returns. Calls nest
// (a box opened from inside another box's loop), so each keeps the one
// outside it.
struct BoxCall {
    HWND owner = nullptr;
    unique_hook hook;
    BoxCall* outer = nullptr;
};
thread_local BoxCall* t_current_call = nullptr;

// What one skinned box keeps beyond its record.
struct BoxState {
    HWND owner = nullptr;
    win::unique_handle fade_thread;  // closed once, with the state
    bool fade_decided = false;       // the first paint chose: fade, or show at once
    bool laid_out = false;           // buttons and texts placed for the skin
    ButtonState close_look = ButtonState::normal;
};

// A dialog text: how it is drawn.
struct DialogText {
    int kind = 1;  // 1 text, 2 right-aligned or centred text, 3 icon
    int align = 0;
    Text font = "宋体";
    int font_size = 12;
    bool bold = false;
};

LRESULT CALLBACK box_handler(HWND box, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK dialog_text_handler(HWND control, UINT message, WPARAM wparam, LPARAM lparam);

BoxState* box_state(HWND box) { return static_cast<BoxState*>(win::subclass_state(box, box_handler)); }

// True while another skinned box of this thread is still fading in.
bool other_box_fading(HWND box) {
    const auto& registry = engine().registry;
    for (std::size_t i = 1; i <= registry.count(); ++i) {
        HWND window = record_at(i).hwnd;
        if (window == box) continue;
        const BoxState* state = box_state(window);
        if (state && state->fade_thread && ::WaitForSingleObject(state->fade_thread.get(), 0) == WAIT_TIMEOUT)
            return true;
    }
    return false;
}

std::atomic<int> g_fade_pace{1};

// The fade-in thread: it only changes its box's layered opacity.
DWORD WINAPI fade_in(LPVOID parameter) {
    HWND box = static_cast<HWND>(parameter);
    const int pace = g_fade_pace.load();
    for (int step = 1; step <= kFadeInSteps; ++step) {
        ::Sleep(DWORD(fade_in_wait_ms(step) * pace));
        ::SetLayeredWindowAttributes(box, kColourKey, BYTE(fade_in_alpha(step)), LWA_COLORKEY | LWA_ALPHA);
    }
    return 0;
}

// The first paint starts the box's own fade, unless another box is fading
// in: then this one shows at once at the fade's final opacity.
void start_fade(HWND box, BoxState& state) {
    if (state.fade_decided) return;
    state.fade_decided = true;
    if (!other_box_fading(box)) {
        state.fade_thread.reset(::CreateThread(nullptr, 0, fade_in, box, 0, nullptr));
        if (state.fade_thread) return;
    }
    ::SetLayeredWindowAttributes(box, kColourKey, kFadeInFinalAlpha, LWA_COLORKEY | LWA_ALPHA);
}

RECT window_rect(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect;
}

void set_round_region(HWND box) {
    const RECT rect = window_rect(box);
    win::unique_hrgn region(
        ::CreateRoundRectRgn(0, 0, rect.right - rect.left + 1, rect.bottom - rect.top + 1, ui::px(5), ui::px(5)));
    // The window owns the region once it takes it.
    if (region && ::SetWindowRgn(box, region.get(), TRUE)) region.release();
}

// The close button at the right end of the caption, in window coordinates.
void layout_close_button(WindowSkinRecord& record, int window_width) {
    record.strip.x = window_width - ui::px(kCloseStripWidth);
    record.strip.y = 0;
    record.strip.width = ui::px(kCloseStripWidth);
    record.strip.height = ui::px(kButtonStripHeight);
    RectF hit;
    hit.x = float(window_width - ui::px(kCloseStripWidth));
    hit.y = float(ui::px(2));
    hit.width = float(ui::px(kCloseStripWidth));
    hit.height = float(ui::px(22));
    record.strip.rects.assign(1, hit);
    if (!record.caption_buttons.empty()) record.caption_buttons[0].rect = hit;
}

RECT close_face(const WindowSkinRecord& record) {
    const CaptionButton& button = record.caption_buttons[0];
    const int x = int(button.rect.x) - ui::px(1), y = record.strip.y + ui::px(1);
    return RECT{x, y, x + button.width, y + button.height};
}

// Copies a part of the box's picture (window coordinates) to the screen,
// leaving the visible children alone.
void show_box_part(HWND box, HDC picture, const RECT& part) {
    win::WholeWindowDC screen(box);
    if (!screen) return;
    const RECT frame = window_rect(box);
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child)) continue;
        const RECT at = window_rect(child);
        ::ExcludeClipRect(screen.get(), at.left - frame.left, at.top - frame.top, at.right - frame.left,
                          at.bottom - frame.top);
    }
    ::BitBlt(screen.get(), part.left, part.top, part.right - part.left, part.bottom - part.top, picture, part.left,
             part.top, SRCCOPY);
}

void redraw_close_button(HWND box, WindowSkinRecord& record, ButtonState look) {
    if (record.caption_buttons.empty() || !record.dc_background) return;
    {
        gfx::Graphics graphics;
        if (!graphics.from_dc(record.dc_background.get())) return;
        paint_caption_button(record, 1, graphics, look, kFadeInFinalAlpha);
    }
    show_box_part(box, record.dc_background.get(), close_face(record));
}

void set_quality(gfx::Graphics& graphics) {
    graphics.set_smoothing_mode(Gdiplus::SmoothingModeAntiAlias);
    graphics.set_compositing_quality(Gdiplus::CompositingQualityHighQuality);
    graphics.set_interpolation_mode(Gdiplus::InterpolationModeHighQualityBicubic);
    graphics.set_pixel_offset_mode(Gdiplus::PixelOffsetModeHighQuality);
}

bool add_text_path(gfx::GraphicsPath& path, const Text& text, const Text& face, int style, float em_size,
                   const gfx::RectF& layout, int align, int line_align) {
    gfx::FontFamily family;
    // A system without the face takes the family the engine's fonts fall
    // back on.
    const gfx::Font* fallback = cached_font(face, 12, Gdiplus::FontStyleRegular);
    const std::wstring& found = drawing_face(face);
    if (!(!found.empty() && family.from_name_wide(found)) && !(fallback && fallback->family(family))) return false;
    gfx::StringFormat format;
    if (!format.create() || !format.set_align(static_cast<Gdiplus::StringAlignment>(align)) ||
        !format.set_line_align(static_cast<Gdiplus::StringAlignment>(line_align)))
        return false;
    return path.create() && path.add_string(text, family, style, em_size, layout, &format);
}

// Text with a soft halo: the text's shape in the halo colour, blurred by
// scaling it down by `shrink` and up again, with the sharp text over it.
bool draw_halo_text(gfx::Graphics& target, const Text& text, int x, int y, int w, int h, COLORREF text_colour,
                    COLORREF halo_colour, int shrink, const Text& face, int style, float em_size, int align,
                    int line_align) {
    if (w <= 0 || h <= 0 || shrink <= 0) return false;
    gfx::Bitmap picture;
    gfx::Graphics on_picture;
    if (!picture.create_blank(w, h, PixelFormat32bppARGB) || !on_picture.from_image(picture)) return false;
    set_quality(on_picture);
    const float half = float(shrink) / 2;
    {
        gfx::GraphicsPath shape;
        gfx::Pen edge;
        gfx::SolidBrush fill;
        if (add_text_path(shape, text, face, style, em_size, {0, half, float(w), float(h)}, align, line_align) &&
            edge.create(to_argb(halo_colour, 255), ui::pxf(1)) && fill.create(to_argb(halo_colour, 255))) {
            on_picture.draw_path(edge, shape);
            on_picture.fill_path(fill, shape);
        }
    }
    on_picture.flush(Gdiplus::FlushIntentionSync);
    gfx::Bitmap small;
    gfx::Graphics on_small;
    const int sw = std::max(1, w / shrink), sh = std::max(1, h / shrink);
    if (small.create_blank(sw, sh, PixelFormat32bppARGB) && on_small.from_image(small)) {
        set_quality(on_small);
        on_small.draw_image_rect_i(picture, 0, 0, sw, sh);
        on_small.delete_();
        on_picture.clear(0);
        on_picture.draw_image_rect_i(small, 0, 0, w, h);
    }
    {
        gfx::GraphicsPath shape;
        gfx::Pen halo, ink_edge;
        gfx::SolidBrush ink;
        if (add_text_path(shape, text, face, style, em_size, {0, half - ui::pxf(1), float(w), float(h)}, align, line_align) &&
            halo.create(to_argb(halo_colour, 200), ui::pxf(2)) && ink_edge.create(to_argb(text_colour, 254), ui::pxf(1)) &&
            ink.create(to_argb(text_colour, 255))) {
            on_picture.draw_path(halo, shape);
            on_picture.draw_path(ink_edge, shape);
            on_picture.fill_path(ink, shape);
        }
    }
    on_picture.delete_();
    return target.draw_image_rect_i(picture, x, y, w, h);
}

bool fill_gradient(gfx::Graphics& graphics, gfx::PointF from, gfx::PointF to, gfx::ARGB first, gfx::ARGB second,
                   float x, float y, float w, float h) {
    gfx::LinearGradientBrush brush;
    return brush.create(from, to, first, second) && graphics.fill_rectangle(brush, x, y, w, h);
}

bool fill_solid_path(gfx::Graphics& graphics, const gfx::GraphicsPath& path, gfx::ARGB colour) {
    gfx::SolidBrush brush;
    return brush.create(colour) && graphics.fill_path(brush, path);
}

bool stroke(gfx::Graphics& graphics, const gfx::GraphicsPath& path, gfx::ARGB colour) {
    gfx::Pen pen;
    return pen.create(colour, float(ui::px(1))) && graphics.draw_path(pen, path);
}

// The box's whole window, drawn afresh into the record's picture: body over
// the owner's theme, the three bands, the separator, the border, the title
// and the close button; then shown.
void paint_box(HWND box, WindowSkinRecord& record, const BoxState& state) {
    const RECT frame = window_rect(box);
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    // The previous picture and its bitmap go here.
    record.dc_background = new_memory_dc(w, h);
    record.dc_caption.reset();
    if (!record.dc_background) return;
    HDC dc = record.dc_background.get();
    {
        gfx::Graphics graphics;
        if (!graphics.from_dc(dc)) return;
        graphics.set_smoothing_mode(Gdiplus::SmoothingModeAntiAlias);
        graphics.set_interpolation_mode(Gdiplus::InterpolationModeHighQualityBicubic);
        gfx::GraphicsPath shape;
        if (!shape.create() || !rounded_rect_path(shape, 0, 0, float(w - 1), float(h - 1), ui::px(6))) return;

        const SkinTheme& theme = engine().theme;
        const std::size_t owner = find_owner_record(state.owner);
        const WindowSkinRecord* owner_record = owner ? &record_at(owner) : nullptr;
        const COLORREF base = owner_record && owner_record->tint_colour >= 0
                                  ? COLORREF(owner_record->tint_colour)
                                  : theme.base_colour;
        fill_solid_path(graphics, shape, to_argb(base, 255));
        const gfx::Bitmap* picture =
            owner_record && owner_record->back_picture ? owner_record->back_picture.get() : theme.picture.get();
        if (picture) {
            graphics.set_clip_path(shape);
            graphics.draw_image_rect_i(*picture, 0, 0, ui::px(picture->width()), ui::px(picture->height()));
            graphics.reset_clip();
        }
        fill_solid_path(graphics, shape, to_argb(base, 150));
        fill_solid_path(graphics, shape, to_argb(0xFFFFFF, 50));

        graphics.set_clip_path(shape);
        const int band = record.button_band_height;
        const float fw = float(w), fh = float(h), fb = float(band);
        fill_gradient(graphics, {0, 0}, {0, ui::pxf(31)}, to_argb(0xFFFFFF, 60), to_argb(0xFFFFFF, 150), 0, 0, fw,
                      float(ui::px(kCaptionBand)));
        fill_gradient(graphics, {0, ui::pxf(29)}, {0, fh - fb + ui::pxf(6)}, to_argb(0xFFFFFF, 150), to_argb(0xFFFFFF, 225), 0,
                      float(ui::px(kCaptionBand)), fw, fh - fb - ui::px(kCaptionBand));
        fill_gradient(graphics, {0, fh - fb}, {0, fh}, to_argb(0xFFFFFF, 220), to_argb(0xFFFFFF, 100), 0, fh - fb,
                      fw, fb);
        // Crisp one-pixel separator above the button band.
        graphics.set_smoothing_mode(Gdiplus::SmoothingModeDefault);
        graphics.set_pixel_offset_mode(Gdiplus::PixelOffsetModeDefault);
        gfx::Pen light, dark;
        const float d = float(ui::px(1)), inset = ui::pxf(2);
        if (light.create(to_argb(0xFFFFFF, 255), d)) graphics.draw_line(light, inset, fh - fb, fw - inset, fh - fb);
        if (dark.create(to_argb(0, 60), d)) graphics.draw_line(dark, inset, fh - fb, fw - inset, fh - fb);
        graphics.set_smoothing_mode(Gdiplus::SmoothingModeAntiAlias);
        graphics.set_interpolation_mode(Gdiplus::InterpolationModeHighQualityBicubic);
        graphics.reset_clip();
        stroke(graphics, shape, to_argb(0xFFFFFF, 200));
        stroke(graphics, shape, to_argb(0, 150));
        graphics.flush(Gdiplus::FlushIntentionSync);

        // The caption as it is without title and button: the close button's
        // looks are drawn over a copy of it.
        record.dc_caption = new_memory_dc(w, ui::px(kCaptionBand));
        if (record.dc_caption) ::BitBlt(record.dc_caption.get(), 0, 0, w, ui::px(kCaptionBand), dc, 0, 0, SRCCOPY);

        draw_halo_text(graphics, window_text(box), ui::px(kTitleX), ui::px(kTitleY), w, ui::px(kCaptionBand), 0x000000, 0xFFFFFF,
                       ui::px(kTitleHaloShrink), kTitleFace, Gdiplus::FontStyleRegular, ui::pxf(kTitleEmPixels), 0, 1);
        graphics.flush(Gdiplus::FlushIntentionSync);
        if (!record.caption_buttons.empty()) paint_caption_button(record, 1, graphics, state.close_look, kFadeInFinalAlpha);
    }
    show_box_part(box, dc, RECT{0, 0, w, h});
    // The texts take their background from the new picture.
    for (const ControlEntry& entry : record.dialog_texts) ::InvalidateRect(entry.hwnd, nullptr, FALSE);
}

int hit_test(HWND box, const WindowSkinRecord& record, int x, int y) {
    const RECT frame = window_rect(box);
    if (x > frame.left + record.strip.x && x < frame.right - ui::px(5) && y >= frame.top && y < frame.top + ui::px(kHitCaptionHeight))
        return HTCLOSE;
    if (y > frame.top + ui::px(kHitCaptionHeight)) return HTCLIENT;
    return HTCAPTION;
}

int place_buttons(HWND box);
DialogText* dialog_text_state(HWND control);

// The window width at which the title shows whole: its left margin, the
// glyphs as drawn, the halo around them (the blur reaches as far as the
// picture was shrunk, the halo's pen one pixel more) and the close button's
// strip.
int width_for_title(const Text& title) {
    gfx::GraphicsPath glyphs;
    if (title.empty() || !add_text_path(glyphs, title, kTitleFace, Gdiplus::FontStyleRegular, ui::pxf(kTitleEmPixels),
                                        {0, 0, 100000, float(ui::px(kCaptionBand))}, 0, 1))
        return 0;
    const gfx::RectF ink = glyphs.world_bounds();
    return ui::px(kTitleX) + int(std::ceil(ink.x + ink.width)) + ui::px(kTitleHaloShrink) + ui::px(1) + ui::px(kCloseStripWidth);
}

// The system made the box as wide as its text and buttons need, for a
// caption in its own smaller font: the box grows about its middle, staying
// on its monitor's work area, until the skin's title shows whole.
void fit_title(HWND box) {
    const RECT frame = window_rect(box);
    const int width = frame.right - frame.left;
    const int wanted = width_for_title(window_text(box));
    if (wanted <= width) return;
    int left = frame.left - (wanted - width) / 2;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (::GetMonitorInfoW(::MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor)) {
        left = std::min(left, int(monitor.rcWork.right) - wanted);
        left = std::max(left, int(monitor.rcWork.left));
    }
    ::SetWindowPos(box, nullptr, left, frame.top, wanted, frame.bottom - frame.top,
                   SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
}

// Room a text needs below its last line: it is set a pixel down, and its
// glow reaches further.
const int kTextGlowRoom = 4;

// How many pixels the box's texts, as the skin sets them in their controls,
// reach into the button band (0 when none does); each control grows to hold
// its text.
int text_overlap_with_band(HWND box, const WindowSkinRecord& record, int band) {
    POINT window_bottom = {0, window_rect(box).bottom};
    ::ScreenToClient(box, &window_bottom);
    const int band_top = window_bottom.y - band;
    win::WindowDC screen(nullptr);
    gfx::Graphics graphics;
    if (!screen || !graphics.from_dc(screen.get())) return 0;
    int overlap = 0;
    for (const ControlEntry& entry : record.dialog_texts) {
        const DialogText* text = dialog_text_state(entry.hwnd);
        if (!text || text->kind != 1) continue;
        RECT at = window_rect(entry.hwnd);
        ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&at), 2);
        TextStyle style;
        style.font = text->font;
        style.size = float(text->font_size);
        style.bold = text->bold;
        style.align = text->align;
        // Set as paint_dialog_text sets it: two pixels wider than the control.
        const float height =
            text_height(graphics, window_text(entry.hwnd), float(at.right - at.left + ui::px(2)), style);
        const int bottom = at.top + int(std::ceil(height)) + ui::px(kTextGlowRoom);
        if (bottom > at.bottom)
            ::SetWindowPos(entry.hwnd, nullptr, 0, 0, at.right - at.left, bottom - at.top,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
        overlap = std::max(overlap, std::max(bottom, int(at.bottom)) - band_top);
    }
    return overlap;
}

// The box's own layout is final only once it shows (some systems activate
// it, and so skin it, before they lay it out): the box grows for its title,
// the texts get room for their glow, the buttons move into the band, and the
// box grows further where the skin's texts, set in its own fonts, would
// reach into the band; all just before the first paint.
void lay_out_box(HWND box, WindowSkinRecord& record) {
    fit_title(box);
    for (const ControlEntry& entry : record.dialog_texts) {
        const DialogText* text = dialog_text_state(entry.hwnd);
        if (!text || text->kind != 1) continue;
        const RECT at = window_rect(entry.hwnd);
        ::SetWindowPos(entry.hwnd, nullptr, 0, 0, at.right - at.left + ui::px(9), at.bottom - at.top + ui::px(14),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
    }
    record.button_band_height = place_buttons(box);
    if (const int overlap = text_overlap_with_band(box, record, record.button_band_height); overlap > 0) {
        const RECT frame = window_rect(box);
        ::SetWindowPos(box, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + overlap,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
        record.button_band_height = place_buttons(box);
    }
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::InvalidateRect(child, nullptr, TRUE);
}

LRESULT pass_on(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    return win::call_previous(box, box_handler, message, wparam, lparam);
}

LRESULT CALLBACK box_handler(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    const std::size_t index = record_of(box);
    BoxState* state = box_state(box);
    if (!index || !state) return pass_on(box, message, wparam, lparam);
    WindowSkinRecord& record = record_at(index);
    switch (message) {
    case WM_CHANGEUISTATE:
        // The box never shows focus rectangles.
        if (LOWORD(wparam) == UIS_INITIALIZE) return 0;
        break;
    case WM_SETFOCUS:
        if (HWND shadow = record.shadow_hwnd()) ::ShowWindow(shadow, SW_HIDE);
        play_close_effect(box, 1);  // shrink and fade
        break;
    case WM_ACTIVATE:
        // The call's hook has done its work once its box is up.
        if (t_current_call) t_current_call->hook.reset();
        break;
    case WM_SIZE: {
        set_round_region(box);
        const RECT frame = window_rect(box);
        layout_close_button(record, frame.right - frame.left);
        break;
    }
    case WM_PAINT: {
        if (!state->laid_out) {
            state->laid_out = true;
            lay_out_box(box, record);
        }
        {
            win::PaintDC paint(box);
            paint_box(box, record, *state);
        }
        start_fade(box, *state);
        return 0;
    }
    case WM_NCHITTEST:
        return hit_test(box, record, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
    case WM_NCMOUSEMOVE: {
        const ButtonState look =
            hit_test(box, record, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)) == HTCLOSE ? ButtonState::hover
                                                                                        : ButtonState::normal;
        if (look != state->close_look && !record.close_pressed) {
            state->close_look = look;
            redraw_close_button(box, record, look);
        }
        return 0;
    }
    case WM_NCLBUTTONDOWN:
        if (wparam == HTCAPTION) {
            record.drag_rect = window_rect(box);
            record.dragging = true;
            break;
        }
        if (wparam == HTCLOSE) {
            state->close_look = ButtonState::pressed;
            record.close_pressed = true;
            redraw_close_button(box, record, ButtonState::pressed);
            return 0;
        }
        break;
    case WM_NCLBUTTONUP:
        record.dragging = false;
        if (record.close_pressed) {
            record.close_pressed = false;
            state->close_look = wparam == HTCLOSE ? ButtonState::hover : ButtonState::normal;
            redraw_close_button(box, record, state->close_look);
        }
        if (wparam == HTCLOSE) {
            ::SendMessageW(box, WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    case WM_SHOWWINDOW:
        if (HWND shadow = record.shadow_hwnd()) {
            ::ShowWindow(shadow, wparam ? SW_SHOWNA : SW_HIDE);
            if (wparam) record.shadow->place(true);
        }
        break;
    case WM_WINDOWPOSCHANGING:
        if (lparam) keep_shadow_in_place(record, *reinterpret_cast<const WINDOWPOS*>(lparam));
        break;
    case WM_NCPAINT:
        // The engine paints the whole window; the system frame never shows.
        return 0;
    case WM_NCACTIVATE:
        return 1;
    case WM_DRAWITEM: {
        DRAWITEMSTRUCT item;
        if (copy_message_struct(lparam, item) && item.CtlType == ODT_BUTTON && draw_button_item(index, item)) return TRUE;
        break;
    }
    default:
        break;
    }
    return pass_on(box, message, wparam, lparam);
}

// The box's end: its fade thread's handle and its record go.
void release_box(HWND box, void* state) {
    delete static_cast<BoxState*>(state);
    remove_window_record(box);
}

bool install_box_proc(HWND box) {
    auto state = std::make_unique<BoxState>();
    state->owner = t_current_call ? t_current_call->owner : nullptr;
    if (!win::install_subclass<box_handler>(box, kPropPreviousProc, state.get(), release_box)) return false;
    state.release();  // the subclassing owns it now
    return true;
}

// ---- the texts of the box ----

DialogText* dialog_text_state(HWND control) {
    return static_cast<DialogText*>(win::subclass_state(control, dialog_text_handler));
}

// The box record a text belongs to, checked to be its parent's.
std::size_t text_owner(HWND control) {
    const auto owner = static_cast<std::size_t>(read_property(control, kPropOwner));
    if (!engine().registry.valid_index(owner) || record_at(owner).hwnd != ::GetParent(control)) return 0;
    return owner;
}

void paint_dialog_text(HWND control, const DialogText& text, HDC target) {
    const std::size_t owner = text_owner(control);
    RECT client{};
    ::GetClientRect(control, &client);
    const int w = client.right, h = client.bottom;
    win::BitmapDC image = new_memory_dc(w, h);
    if (!owner || !image) return;
    const WindowSkinRecord& record = record_at(owner);
    if (record.dc_background) {
        const RECT frame = window_rect(record.hwnd), at = window_rect(control);
        ::BitBlt(image.get(), 0, 0, w, h, record.dc_background.get(), at.left - frame.left, at.top - frame.top,
                 SRCCOPY);
    }
    if (HICON icon = reinterpret_cast<HICON>(::SendMessageW(control, STM_GETICON, 0, 0))) {
        ::DrawIconEx(image.get(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    } else if (HBITMAP bitmap = reinterpret_cast<HBITMAP>(::SendMessageW(control, STM_GETIMAGE, IMAGE_BITMAP, 0))) {
        BITMAP info{};
        win::MemoryDC source(image.get());
        if (::GetObjectA(bitmap, sizeof info, &info) && source) {
            win::SelectObjectScope selected(source.get(), bitmap);
            ::BitBlt(image.get(), (w - info.bmWidth) / 2, (h - info.bmHeight) / 2, info.bmWidth, info.bmHeight,
                     source.get(), 0, 0, SRCCOPY);
        }
    } else if (text.kind != 3) {
        gfx::Graphics graphics;
        if (graphics.from_dc(image.get())) {
            TextStyle style;
            style.font = text.font;
            style.size = float(text.font_size);
            style.bold = text.bold;
            style.align = text.align;
            const float inset = float(ui::px(2));
            draw_glow_text(graphics, window_text(control), {-inset, 0, float(w) + inset, float(h)}, 0x000000, 0xFFFFFF,
                           style, 4);
        }
    }
    ::BitBlt(target, 0, 0, w, h, image.get(), 0, 0, SRCCOPY);
}

LRESULT pass_text_on(HWND control, UINT message, WPARAM wparam, LPARAM lparam) {
    return win::call_previous(control, dialog_text_handler, message, wparam, lparam);
}

LRESULT CALLBACK dialog_text_handler(HWND control, UINT message, WPARAM wparam, LPARAM lparam) {
    const DialogText* text = dialog_text_state(control);
    if (!text || !text_owner(control)) return pass_text_on(control, message, wparam, lparam);
    switch (message) {
    case WM_PAINT: {
        win::PaintDC paint(control);
        if (paint) paint_dialog_text(control, *text, paint.get());
        return 0;
    }
    case WM_SETTEXT: {
        const LRESULT result = pass_text_on(control, message, wparam, lparam);
        ::InvalidateRect(control, nullptr, FALSE);
        return result;
    }
    case WM_ERASEBKGND:
        return 1;
    default:
        return pass_text_on(control, message, wparam, lparam);
    }
}

// A text that goes takes its entry along; the ones after it move up.
void release_dialog_text(HWND control, void* state) {
    delete static_cast<DialogText*>(state);
    if (const std::size_t owner = text_owner(control)) {
        std::vector<ControlEntry>& texts = record_at(owner).dialog_texts;
        texts.erase(std::remove_if(texts.begin(), texts.end(),
                                   [control](const ControlEntry& entry) { return entry.hwnd == control; }),
                    texts.end());
        for (std::size_t i = 0; i < texts.size(); ++i)
            write_property(texts[i].hwnd, kPropIndex, static_cast<INT_PTR>(i + 1));
    }
    take_property(control, kPropIndex);
    take_property(control, kPropOwner);
}

// The font a text is drawn in: the control's, else the box's, else 12-point "宋体".
void take_font(DialogText& text, HWND control, HWND box) {
    HFONT font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    if (!font) font = reinterpret_cast<HFONT>(::SendMessageW(box, WM_GETFONT, 0, 0));
    LOGFONTW logical{};
    if (!font || ::GetObjectW(font, sizeof logical, &logical) != sizeof logical || !logical.lfFaceName[0]) return;
    text.font = gbk::from_wide(logical.lfFaceName);
    win::WindowDC screen(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
    if (logical.lfHeight != 0) text.font_size = std::max(1, ::MulDiv(std::abs(int(logical.lfHeight)), 72, dpi));
    text.bold = logical.lfWeight >= FW_BOLD;
}

void install_dialog_texts(HWND box, std::size_t index) {
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!class_is(child, "Static")) continue;
        auto text = std::make_unique<DialogText>();
        const LONG_PTR type = ::GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK;
        if (type == SS_ICON) {
            text->kind = 3;
        } else if (type == SS_CENTER || type == SS_RIGHT) {
            text->kind = 2;
            text->align = type == SS_CENTER ? 1 : 2;
        }
        take_font(*text, child, box);
        if (!win::install_subclass<dialog_text_handler>(child, kPropPreviousProc, text.get(), release_dialog_text))
            continue;
        text.release();
        std::vector<ControlEntry>& texts = record_at(index).dialog_texts;
        ControlEntry entry;
        entry.hwnd = child;
        texts.push_back(entry);
        write_property(child, kPropIndex, static_cast<INT_PTR>(texts.size()));
        write_property(child, kPropOwner, static_cast<INT_PTR>(index));
    }
}

// ---- catching and dressing the box ----

WindowSkinRecord box_record(HWND box) {
    WindowSkinRecord record;
    record.hwnd = box;
    record.caption_height = ui::px(25);
    record.help_button = record.menu_button = record.min_button = record.max_button = false;
    record.close_button = true;
    record.caption_bar = true;
    record.resizable = false;
    record.caption_text = true;
    record.caption_band = false;
    record.title_colour = 0xFFFFFF;
    record.title_font = "宋体";
    record.title_font_size = 13;
    record.title_bold = false;
    CaptionButton close;
    close.kind = CaptionKind::close;
    close.width = ui::px(kCloseButtonWidth);
    close.height = ui::px(kCaptionButtonHeight);
    close.glyph = resources::blob(IDR_DIALOG_CLOSE_PNG).copy();
    close.glyph_picture = engine_display_picture(IDR_DIALOG_CLOSE_PNG);
    close.tip = "关闭";
    record.caption_buttons.push_back(std::move(close));
    return record;
}

// Moves the buttons into a band at the bottom right of the window; returns
// the band's height.
int place_buttons(HWND box) {
    std::vector<HWND> buttons;
    std::vector<int> widths;
    int height = 0;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!class_is(child, "Button") || !(::GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE)) continue;
        const RECT at = window_rect(child);
        buttons.push_back(child);
        widths.push_back(at.right - at.left);
        height = std::max(height, int(at.bottom - at.top));
    }
    const int band = height + ui::px(7);
    if (buttons.empty()) return band;
    RECT client{};
    ::GetClientRect(box, &client);
    // The band lies at the bottom of the window, which the engine paints
    // whole: each button 3 pixels below the band's top edge.
    POINT window_bottom = {0, window_rect(box).bottom};
    ::ScreenToClient(box, &window_bottom);
    const int band_top = window_bottom.y - band;
    const std::vector<int> xs = dialog_button_xs(widths, client.right);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const RECT at = window_rect(buttons[i]);
        const int h = at.bottom - at.top;
        ::MoveWindow(buttons[i], xs[i], band_top + ui::px(3) + (height - h) / 2, widths[i], h, FALSE);
    }
    return band;
}

void skin_dialog(HWND box) {
    set_round_region(box);
    WindowSkinRecord record = box_record(box);
    ::SetWindowLongPtrW(box, GWL_STYLE, ::GetWindowLongPtrW(box, GWL_STYLE) | WS_SYSMENU);
    ::SetWindowLongPtrW(box, GWL_EXSTYLE, ::GetWindowLongPtrW(box, GWL_EXSTYLE) | WS_EX_LAYERED);
    // Invisible until the fade-in.
    ::SetLayeredWindowAttributes(box, kColourKey, 0, LWA_COLORKEY | LWA_ALPHA);
    const RECT frame = window_rect(box);
    layout_close_button(record, frame.right - frame.left);
    const std::size_t index = add_window_record(std::move(record), install_box_proc);
    if (!index) {
        // Not ours after all: the box shows as the system draws it.
        ::SetLayeredWindowAttributes(box, kColourKey, 255, LWA_ALPHA);
        return;
    }
    // The box's own controls take the skin like any skinned window's; its
    // texts are drawn by the box itself.
    const ChildWindows children(box);
    run_standard_control_installers(index, children);
    install_dialog_texts(box, index);
    skin_toolbars(index, children);
    ShadowSettings shadow;
    shadow.size = 15;
    shadow.opacity = 20;
    set_shadow(box, shadow);
}

LRESULT CALLBACK cbt_hook(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_ACTIVATE && t_current_call && t_current_call->hook) {
        HWND window = reinterpret_cast<HWND>(wparam);
        if (class_is(window, kDialogClass) && !::GetPropA(window, kPropPreviousProc)) {
            skin_dialog(window);
            // The box exists: this call needs the hook no longer.
            t_current_call->hook.reset();
        }
    }
    return ::CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace

std::vector<int> dialog_button_xs(const std::vector<int>& widths, int client_width) {
    std::vector<int> xs;
    if (widths.empty()) return xs;
    const int gap = ui::px(5);
    const int total = std::accumulate(widths.begin(), widths.end(), 0) + gap * int(widths.size() - 1);
    int x = client_width - total - ui::px(12);
    for (int width : widths) {
        xs.push_back(x);
        x += width + gap;
    }
    return xs;
}

void set_fade_in_pace(int factor) { g_fade_pace.store(std::max(1, factor)); }

int message_box(HWND owner, const Text& text, const Text& caption, UINT style) {
    BoxCall call;
    call.owner = owner;
    call.outer = t_current_call;
    if (engine().started)
        call.hook.reset(::SetWindowsHookExW(WH_CBT, cbt_hook, nullptr, ::GetCurrentThreadId()));
    t_current_call = &call;
    const int answer = ::MessageBoxExW(owner, gbk::to_wide(text).c_str(), gbk::to_wide(caption).c_str(), style, 0);
    t_current_call = call.outer;
    // call.hook, if the box never came, goes here.
    return answer - 1;
}

}  // namespace skin
