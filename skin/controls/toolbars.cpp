/*
 * Draws toolbars and other bars in the skin's look. skin_bar stores an element for the window and
 * installs bar_handler, which from then on marks a toolbar stale as messages arrive. At WM_PAINT a
 * stale toolbar is redrawn button by button from what the control reports, and an up-to-date one
 * is restored from its window's composite. Any other bar prints its own look, which is laid over
 * the composed background with one colour left out. Both painters work off screen, then copy to
 * the composite and the screen.
 */
#include "skin/controls/toolbars.h"

#include "base/ui_scale.h"
#include "gfx/brushes.h"
#include "gfx/graphics.h"
#include "gfx/image.h"
#include "gfx/path.h"
#include "gfx/pen.h"
#include "gfx/text.h"
#include "resources/resource_ids.h"
#include "skin/background.h"
#include "skin/controls/container_layout.h"
#include "skin/controls/containers.h"
#include "skin/controls/control_common.h"
#include "skin/controls/pixel_font.h"
#include "skin/paint.h"
#include "skin/rounded_rect.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace skin {

namespace {

const COLORREF kDisabledTextColour = 0x808080;
const int kDropDownPart = 12;  // width of a drop-down button's arrow part
const int kMaxButtonText = 4096;

LRESULT CALLBACK bar_handler(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// call_previous is told which handler the message comes from, which is why bar_handler is declared
// ahead of this.
LRESULT pass_on(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return win::call_previous(window, bar_handler, message, wparam, lparam);
}

BarSkin* bar_of(HWND window, std::size_t* record = nullptr) {
    return element_of(window, &WindowSkinRecord::toolbars, record);
}

bool is_toolbar(HWND window) { return class_is(window, TOOLBARCLASSNAMEA); }

// False when the path cannot be made, so callers skip the drawing that would use it.
bool rounded(gfx::GraphicsPath& path, float x, float y, float w, float h, int corner) {
    return path.create() && rounded_rect_path(path, x, y, w, h, corner);
}

bool stroke(gfx::Graphics& graphics, const gfx::GraphicsPath& path, gfx::ARGB colour) {
    gfx::Pen pen;
    return pen.create(colour) && graphics.draw_path(pen, path);
}

bool fill(gfx::Graphics& graphics, const gfx::GraphicsPath& path, gfx::ARGB colour) {
    gfx::SolidBrush brush;
    return brush.create(colour) && graphics.fill_path(brush, path);
}

// A glow from the face's edge in towards its centre.
bool fill_glow(gfx::Graphics& graphics, const gfx::GraphicsPath& path, float scale_x, float scale_y,
               gfx::ARGB centre, gfx::ARGB edge) {
    // Each step runs only if the one before succeeded. The focus scales give the share of the
    // width and height, around the centre, that keeps the centre colour.
    gfx::PathGradientBrush brush;
    return brush.from_path(path) && brush.set_center_color(centre) && brush.set_surround_colors({edge}, 1) &&
           brush.set_focus_scales(scale_x, scale_y) && graphics.fill_path(brush, path);
}

Text button_text(HWND toolbar, int command) {
    // Without a buffer the message returns the length, not counting the terminator, or -1 when
    // there is no such button.
    const LRESULT length = ::SendMessageW(toolbar, TB_GETBUTTONTEXTW, WPARAM(command), 0);
    // A text longer than kMaxButtonText is treated as no text at all, not cut short.
    if (length <= 0 || length > kMaxButtonText) return Text();
    std::vector<wchar_t> buffer(std::size_t(length) + 1, L'\0');
    if (::SendMessageW(toolbar, TB_GETBUTTONTEXTW, WPARAM(command), reinterpret_cast<LPARAM>(buffer.data())) <= 0)
        return Text();
    // Guarantees a terminator for the conversion, whatever the control wrote.
    buffer.back() = L'\0';
    return gbk::from_wide(buffer.data());
}

// Face of a hot, pressed or checked button; false for a plain one.
bool paint_face(gfx::Graphics& graphics, const RECT& r, BYTE state, bool hot) {
    const float x = float(r.left), y = float(r.top), w = float(r.right - r.left), h = float(r.bottom - r.top);
    const COLORREF accent = engine().theme.accent_colour;
    gfx::GraphicsPath face;
    const int corner = ui::px(5);
    // Also false when the path fails, so paint_button leaves out the drop-down line that goes with
    // a face.
    if (!rounded(face, x, y, w, h, corner)) return false;
    // Pressed wins over checked, and checked over hot: a checked button looks the same with the
    // mouse on it as without.
    if (state & TBSTATE_PRESSED) {
        gfx::LinearGradientBrush gradient;
        if (gradient.create(gfx::PointF{x, y}, gfx::PointF{x, y + h}, to_argb(0, 60), to_argb(0xFFFFFF, 100)))
            graphics.fill_path(gradient, face);
    } else if (state & TBSTATE_CHECKED) {
        fill(graphics, face, to_argb(0xFFFFFF, 100));
        fill(graphics, face, to_argb(accent, 16));
        // For a 24 x 22 button at 96 DPI the scales are 20 / 24 and 18 / 22, which leaves a glow
        // about two pixels wide along each edge.
        fill_glow(graphics, face, (w - ui::pxf(4)) / w, (h - ui::pxf(4)) / h, to_argb(0xFFFFFF, 100), to_argb(accent, 80));
    } else if (hot) {
        fill(graphics, face, to_argb(0xFFFFFF, 100));
        fill(graphics, face, to_argb(accent, 10));
        fill_glow(graphics, face, (w - ui::pxf(4)) / w, (h - ui::pxf(6)) / h, to_argb(0xFFFFFF, 10), to_argb(accent, 60));
    } else {
        return false;
    }
    stroke(graphics, face, to_argb(0, 100));
    gfx::GraphicsPath inner;
    // A light line one pixel inside the dark one; a failed path costs only this line, and the face
    // still counts as drawn.
    if (rounded(inner, x + 1, y + 1, w - 2, h - 2, corner)) stroke(graphics, inner, to_argb(0xFFFFFF, 60));
    return true;
}

void paint_separator(gfx::Graphics& graphics, const RECT& r, bool vertical_bar) {
    gfx::Pen dark, light;
    if (!dark.create(to_argb(0, 100)) || !light.create(to_argb(0xFFFFFF, 150))) return;
    const int in = ui::px(2), out = ui::px(3);
    // A vertical toolbar stacks its buttons, so its separators lie across it. A rectangle from top
    // 40 to bottom 48 gets the dark line at y 44 and the light one at y 45.
    if (vertical_bar) {
        const int y = r.top + (r.bottom - r.top) / 2;
        graphics.draw_line_i(dark, r.left + in, y, r.right - out, y);
        graphics.draw_line_i(light, r.left + in, y + 1, r.right - out, y + 1);
    } else {
        const int x = r.left + (r.right - r.left) / 2;
        graphics.draw_line_i(dark, x, r.top + in, x, r.bottom - out);
        graphics.draw_line_i(light, x + 1, r.top + in, x + 1, r.bottom - out);
    }
}

void paint_button(HWND toolbar, int index, HDC dc, bool hot, const FontInfo& font_info) {
    TBBUTTON button = {};
    RECT r;
    // The state can be tested only after TB_GETBUTTON has filled `button`, so the order of the
    // three conditions matters. A failed query draws nothing.
    if (!::SendMessageW(toolbar, TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&button)) ||
        (button.fsState & TBSTATE_HIDDEN) ||
        !::SendMessageW(toolbar, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r)))
        return;
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return;
    const bool vertical_bar = (::GetWindowLongPtrW(toolbar, GWL_STYLE) & CCS_VERT) != 0;
    const bool text_right = (::SendMessageW(toolbar, TB_GETSTYLE, 0, 0) & TBSTYLE_LIST) != 0;
    const bool drop_down = (button.fsStyle & (BTNS_DROPDOWN | BTNS_WHOLEDROPDOWN)) != 0;
    // An indeterminate button is drawn grey even while it is enabled.
    const bool disabled = !(button.fsState & TBSTATE_ENABLED) || (button.fsState & TBSTATE_INDETERMINATE);
    // Icon and text are laid out left of the drop-down arrow's part, so a button ending at 100 has
    // content up to 88.
    const int content_right = drop_down ? r.right - kDropDownPart : r.right;
    {
        // This object lives only in the block: the icon is drawn below with GDI on the same DC,
        // which must not be mixed with a live GDI+ object. The text makes its own.
        gfx::Graphics graphics;
        if (!graphics.from_dc(dc) || !graphics.set_smoothing_mode(Gdiplus::SmoothingModeAntiAlias) ||
            !graphics.set_clip_rect_i(r.left, r.top, w, h))
            return;
        // Ends here for a separator, whose iBitmap is a width and must not be read as an image
        // index further down.
        if (button.fsStyle & BTNS_SEP) {
            paint_separator(graphics, r, vertical_bar);
            return;
        }
        const bool face = paint_face(graphics, r, button.fsState, hot);
        // With the button's right edge at 100 and content_right 88, the arrow starts at max(92,
        // 90) = 92 at 96 DPI, and at max(84, 90) = 90 at twice that scale. The line is drawn only
        // beside a face, the arrow in any case.
        if (drop_down) {
            gfx::Pen dark, light;
            if (face && dark.create(to_argb(0, 100)) && light.create(to_argb(0xFFFFFF, 150))) {
                const int in = ui::px(3);
                graphics.draw_line_i(dark, content_right, r.top + in, content_right, r.bottom - in);
                graphics.draw_line_i(light, content_right + 1, r.top + in, content_right + 1, r.bottom - in);
            }
            // The arrow part is the control's own width, which need not
            // grow with the scale: the arrow keeps clear of the line.
            if (const auto arrow = engine_display_picture(IDR_DROP_ARROW_PNG))
                graphics.draw_image_rect_i(*arrow, std::max(int(r.right) - ui::px(8), content_right + 2),
                                           r.top + (h - ui::px(5)) / 2, arrow->width(), arrow->height());
        }
    }

    // Icon above the text, or left of it in a list-style toolbar.
    const Text text = button_text(toolbar, button.idCommand);
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(::SendMessageW(toolbar, TB_GETIMAGELIST, 0, 0));
    // A negative iBitmap, such as I_IMAGENONE or I_IMAGECALLBACK, and an index past the list's end
    // both count as no icon.
    int icon_w = 0, icon_h = 0;
    // Drawn straight from the list: an icon made of it would cost a
    // handle, and trips to the Wine server, for each button at each paint.
    const bool icon = images && button.iBitmap >= 0 && button.iBitmap < ::ImageList_GetImageCount(images) &&
                      ::ImageList_GetIconSize(images, &icon_w, &icon_h);
    // Zero sizes let the layout below centre and stack without a separate case for a missing icon.
    if (!icon) icon_w = icon_h = 0;
    const int content_w = content_right - r.left;
    int icon_x, icon_y;
    RECT text_box;
    if (text_right || text.empty()) {
        const int gap = ui::px(3);
        // An icon without text is centred, in a list-style toolbar too. Otherwise, with the button
        // from 10 to 90, a 16 pixel icon and 96 DPI, the icon starts at 13 and the text box runs
        // from 32 to 88.
        icon_x = text.empty() ? r.left + (content_w - icon_w) / 2 : r.left + gap;
        icon_y = r.top + (h - icon_h) / 2;
        text_box = RECT{icon ? icon_x + icon_w + gap : r.left + gap, r.top, content_right - ui::px(2), r.bottom};
    } else {
        icon_x = r.left + (content_w - icon_w) / 2;
        // In a button of 40 x 38 at (0, 0) with a 16 pixel icon at 96 DPI, the icon lies at (12,
        // 3) and the text box runs from y 20 to 37.
        icon_y = r.top + ui::px(3);
        text_box = RECT{r.left + 1, icon ? icon_y + icon_h + 1 : r.top + ui::px(2), content_right - 1, r.bottom - 1};
    }
    if (icon) {
        if (disabled)
            grey_icon(dc, icon_x, icon_y, images, button.iBitmap, button.fsState);
        else
            ::ImageList_Draw(images, button.iBitmap, dc, icon_x, icon_y, ILD_TRANSPARENT);
    }
    if (text.empty() || text_box.right <= text_box.left || text_box.bottom <= text_box.top) return;

    gfx::Graphics graphics;
    gfx::StringFormat format;
    gfx::SolidBrush ink;
    // The colour comes from a property on the toolbar at each paint, except for disabled buttons,
    // whose grey is fixed.
    const COLORREF colour = disabled ? kDisabledTextColour : COLORREF(property_value(toolbar, kPropTextColour));
    if (!graphics.from_dc(dc)) return;
    const gfx::Font* font = pixel_font(font_info, graphics);
    if (!font ||
        !format.create(Gdiplus::StringFormatFlagsNoWrap) ||
        !format.set_trimming(Gdiplus::StringTrimmingEllipsisCharacter) ||
        !format.set_align(text_right ? Gdiplus::StringAlignmentNear : Gdiplus::StringAlignmentCenter) ||
        !format.set_line_align(text_right ? Gdiplus::StringAlignmentCenter : Gdiplus::StringAlignmentNear) ||
        !ink.create(to_argb(colour, 255)))
        return;
    graphics.set_text_rendering_hint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    // The control sizes its buttons by its own measure, whose paddings need
    // not grow with the display's scale: a text that would be cut takes the
    // gaps beside it. The measure holds a margin on either side of the
    // letters: what is still short comes off that margin, clipped at the
    // button's content.
    gfx::RectF bounds;
    // Measured in a box of practically endless width, so that the result is the full length and
    // not one trimmed to the box.
    if (text_right &&
        graphics.measure_string(text, *font, gfx::RectF{0, 0, 1e6f, float(text_box.bottom - text_box.top)}, &format,
                                bounds) &&
        bounds.width > float(text_box.right - text_box.left)) {
        // Continuing the list-style example, a measure of 62.3 moves the left edge from 32 to 30
        // and rounds up to 63. The right edge becomes max(90, 93) = 93, of which the clip lets 90
        // through.
        text_box.left = icon ? icon_x + icon_w + 1 : r.left + 1;
        text_box.right = std::max(LONG(content_right), text_box.left + LONG(bounds.width + 0.999f));
        // A new clip is needed because this is a new Graphics, without the one set for the face.
        if (!graphics.set_clip_rect_i(r.left, r.top, content_right - r.left, h)) return;
    }
    graphics.draw_string(text, *font, ink,
                         gfx::RectF{float(text_box.left), float(text_box.top), float(text_box.right - text_box.left),
                                    float(text_box.bottom - text_box.top)},
                         &format);
}

// Bars other than toolbars: the control draws its own look, whose
// background colour is keyed out over the skin.
void paint_other_bar(HWND window, HDC paint_dc, const BarSkin& bar) {
    RECT client;
    ::GetClientRect(window, &client);
    const int w = client.right, h = client.bottom;
    win::BitmapDC image = compose_background(window, client);
    win::BitmapDC own = new_memory_dc(w, h);
    if (!image || !own) return;
    const bool framed = bar.mode == 1;
    // What the control draws in exactly this colour lets the skin show through, its own background
    // first of all.
    const COLORREF key = framed ? RGB(255, 255, 255) : bar.back_colour;
    // The frame goes into the background picture, so the control's own drawing comes out on top of
    // it.
    if (framed) {
        gfx::Graphics graphics;
        gfx::GraphicsPath outer, inner;
        if (graphics.from_dc(image.get()) && graphics.set_smoothing_mode(Gdiplus::SmoothingModeAntiAlias)) {
            // One less than the size keeps the far edge inside the bitmap: at width 100 the outer
            // line runs from 0 to 99 and the inner one from 1 to 98.
            if (rounded(outer, 0, 0, float(w - 1), float(h - 1), ui::px(5))) stroke(graphics, outer, to_argb(0, 40));
            if (rounded(inner, 1, 1, float(w - 3), float(h - 3), ui::px(3))) stroke(graphics, inner, to_argb(0xFFFFFF, 100));
        }
    }
    {
        // PRF_CLIENT does not ask for the background to be erased, so the ground is filled with
        // the key colour first; what the control leaves bare then drops out.
        win::unique_hbrush ground(::CreateSolidBrush(key));
        if (ground) ::FillRect(own.get(), &client, ground.get());
    }
    ::SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(own.get()), PRF_CLIENT);
    ::TransparentBlt(image.get(), 0, 0, w, h, own.get(), 0, 0, w, h, key);
    {
        ChildClippedDC screen(window, paint_dc);
        if (screen) ::BitBlt(screen.get(), 0, 0, w, h, image.get(), 0, 0, SRCCOPY);
    }
    // The ground behind the children may have changed, so the visible ones are asked to paint
    // again, without an erase first.
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::IsWindowVisible(child)) ::InvalidateRect(child, nullptr, FALSE);
    mirror_to_composite(window, image.get(), true, false);
}

LRESULT CALLBACK bar_handler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const PaintScope scope(paints_on(message));
    std::size_t record = 0;
    BarSkin* bar = bar_of(window, &record);
    // A window without an element is left entirely to the previous procedure.
    if (!bar) return pass_on(window, message, wparam, lparam);
    const bool toolbar = is_toolbar(window);
    switch (message) {
    case WM_MOVE:
        // What shows through the bar depends on where it lies, so a move makes the picture
        // outdated.
        if (transparent_mode()) ::InvalidateRect(window, nullptr, FALSE);
        break;
    case WM_SIZE:
        if (toolbar) bar->repaint_needed = true;
        break;
    case WM_PAINT: {
        // With this setting off the control paints itself.
        if (!engine().skin_push_buttons) break;
        {
            win::PaintDC paint(window);
            if (!toolbar) {
                // Painting sends the window a message, during which the stored element might move
                // or go; the copy stays valid throughout.
                const BarSkin copy = *bar;
                paint_other_bar(window, paint.get(), copy);
            } else if (bar->repaint_needed) {
                // paint_toolbar opens a DC of its own. The paint DC is still held here, because it
                // is what marks the window's update region as dealt with.
                paint_toolbar(window);
            } else {
                restore_from_composite(window, true, false, paint.get());
            }
        }
        return ::DefWindowProcW(window, WM_PAINT, 0, 0);
    }
    case WM_ERASEBKGND:
        if (!transparent_mode()) break;
        if (toolbar && !bar->repaint_needed) {
            const WindowSkinRecord& owner = record_at(record);
            // An erase outside a move marks the toolbar stale if its window is active. During a
            // move the flag stays clear, so WM_PAINT goes on restoring from the composite.
            if (!owner.moving)
                bar->repaint_needed = owner.active;
            else if (!owner.sizing)
                bar->repaint_needed = false;
        }
        if (wparam) ::SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
        // Claims the erase as done; WM_PAINT then covers the client area with a full picture.
        return 1;
    case WM_WINDOWPOSCHANGING:
        mark_parent_moved(window);
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (is_rich_edit(window)) ::InvalidateRect(window, nullptr, FALSE);
        break;
    case WM_MOUSEMOVE:
        // This only marks the toolbar. The message still goes on to the control, which may change
        // its hot button, and the next WM_PAINT then redraws in full.
        bar->repaint_needed = true;
        // One tracking request brings one WM_MOUSELEAVE, so it is made once per visit, and the
        // leave clears the flag for the next.
        if (!bar->tracking) {
            bar->tracking = true;
            track_mouse(window);
        }
        break;
    case WM_LBUTTONDOWN:
        bar->repaint_needed = true;
        break;
    case WM_MOUSELEAVE:
        bar->tracking = false;
        bar->repaint_needed = true;
        break;
    default:
        break;
    }
    // Reached by each case that breaks: the handler has noted what it needs, and the control still
    // acts on the message.
    return pass_on(window, message, wparam, lparam);
}

}  // namespace

// Toolbars among `children` that belong to another owner's record are passed over.
void skin_toolbars(std::size_t index, const ChildWindows& children) {
    // The toolbar's image list stays the toolbar's: it is read at each paint
    // rather than kept in "Kj_wtjb", whose objects the engine deletes as GDI
    // objects.
    for (HWND toolbar : children.of_class(TOOLBARCLASSNAMEA))
        if (find_owner_record(toolbar) == index) skin_bar(toolbar);
}

bool skin_bar(HWND window, std::optional<COLORREF> back_colour, COLORREF tint_colour, int tint_alpha, int mode) {
    const std::size_t owner = find_owner_record(window);
    // An owner of 0 means that no skinned window holds this one. A window that has a record of its
    // own is refused as well.
    if (!owner || find_window_record(window)) return false;
    BarSkin element;
    element.hwnd = window;
    element.font = read_font_info(window);
    // The program's windows are of the button-face colour.
    element.back_colour = back_colour.value_or(::GetSysColor(COLOR_BTNFACE));
    // A toolbar starts stale, so its first WM_PAINT draws it instead of restoring a picture the
    // composite does not have yet.
    element.repaint_needed = is_toolbar(window);
    element.mode = mode;
    if (!add_element<bar_handler, BarSkin, &WindowSkinRecord::toolbars, true>(owner, std::move(element)))
        return false;
    // A bar with child windows is also skinned as a container, with the given tint. That result is
    // not looked at: the bar counts as skinned either way.
    if (::GetWindow(window, GW_CHILD)) skin_container(window, false, tint_colour, tint_alpha);
    return true;
}

void paint_toolbar(HWND toolbar) {
    const PaintScope scope;
    const BarSkin* bar = bar_of(toolbar);
    if (!bar) return;
    // Copied because the messages sent below could change the stored elements; `bar` is not used
    // after this, and the element is looked up again at the end.
    const FontInfo font = bar->font;
    const int count = int(::SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
    // The answer is -1 when no button is hot, which matches no index in the loop.
    const int hot = int(::SendMessageW(toolbar, TB_GETHOTITEM, 0, 0));
    RECT client;
    ::GetClientRect(toolbar, &client);
    win::BitmapDC image = compose_background(toolbar, client);
    if (!image) return;
    for (int i = 0; i < count; ++i) paint_button(toolbar, i, image.get(), i == hot, font);
    mirror_to_composite(toolbar, image.get(), true, false);
    {
        ChildClippedDC screen(toolbar);
        if (screen) ::BitBlt(screen.get(), 0, 0, client.right, client.bottom, image.get(), 0, 0, SRCCOPY);
    }
    // Cleared only after a complete paint: the early returns above leave the toolbar stale, so a
    // later WM_PAINT tries again.
    if (BarSkin* painted = bar_of(toolbar)) painted->repaint_needed = painted->dirty = false;
}

void grey_icon(HDC dc, int x, int y, HIMAGELIST images, int image, BYTE state) {
    int width = 0, height = 0;
    if (!images || !::ImageList_GetIconSize(images, &width, &height)) return;
    win::BitmapDC scratch = new_memory_dc(width, height);
    // Drawn into a scratch bitmap first, so that its pixels can be changed before they reach `dc`.
    if (!scratch || !::ImageList_Draw(images, image, scratch.get(), 0, 0, ILD_TRANSPARENT)) return;
    ::GdiFlush();
    // GDI may batch its drawing, and the flush above makes the icon reach the bitmap's memory
    // before that is read directly.
    DIBSECTION section = {};
    // GetObject fills a whole DIBSECTION only for a DIB section; for a plain bitmap the size
    // differs and the function gives up, as there are no bits to address.
    if (::GetObjectA(scratch.bitmap(), sizeof section, &section) != sizeof section || !section.dsBm.bmBits) return;
    auto* pixels = static_cast<std::uint32_t*>(section.dsBm.bmBits);
    const bool indeterminate = (state & TBSTATE_INDETERMINATE) != 0;
    // At 32 bits a pixel the rows have no padding, so a 16 x 16 icon is one run of 256 values.
    // Each pixel is handled by itself, so the order of the rows does not matter.
    for (std::size_t i = 0, n = std::size_t(width) * std::size_t(height); i < n; ++i) {
        const std::uint32_t p = pixels[i];
        // 0x336699 is taken apart into 51, 102 and 153. The result is put back in the same order
        // with the top byte 0, so a grey of 0 equals the key colour and is not drawn.
        const Rgb grey = grey_icon_pixel(Rgb{int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)}, indeterminate);
        pixels[i] = (std::uint32_t(grey.red) << 16) | (std::uint32_t(grey.green) << 8) | std::uint32_t(grey.blue);
    }
    // Black is what drops out.
    ::TransparentBlt(dc, x, y, width, height, scratch.get(), 0, 0, width, height, RGB(0, 0, 0));
}

}  // namespace skin
