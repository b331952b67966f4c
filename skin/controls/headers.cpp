/*
 * Takes over the painting of header controls and tracks which item is hot or pressed. skin_headers
 * finds the headers and install records each one with header_handler as its procedure. The handler
 * writes the mouse state into the header's element, and paint_header reads a copy of it, draws the
 * items into an off-screen image and copies that to the window and the composite. Sending messages
 * can disturb the element list, so the handler looks its element up again after such calls.
 */
#include "skin/controls/headers.h"

#include "base/win_handles.h"
#include "gfx/brushes.h"
#include "gfx/graphics.h"
#include "gfx/pen.h"
#include "skin/background.h"
#include "skin/controls/control_common.h"
#include "skin/controls/header_hit.h"
#include "skin/controls/pixel_font.h"
#include "skin/window_layout.h"

#include <windowsx.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace skin {

namespace {

// The hover kind headers write into their record.
constexpr int kHeaderHotKind = 9;

// Declared early because pass_on names the handler and the handler calls pass_on.
LRESULT CALLBACK header_handler(HWND header, UINT message, WPARAM wparam, LPARAM lparam);

LRESULT pass_on(HWND header, UINT message, WPARAM wparam, LPARAM lparam) {
    return win::call_previous(header, header_handler, message, wparam, lparam);
}

// The control answers -1 on failure; as an unsigned size that would be a huge reserve in
// hit_header_item, so it becomes 0.
int item_count(HWND header) { return std::max(0, int(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0))); }

bool item_rect(HWND header, int position, RECT& rect) {
    // Cleared first, so a failed query leaves an empty rectangle. hit_header_item ignores the
    // result and relies on this: an extent of 0 to 0 less the grips holds no x.
    rect = RECT{};
    return ::SendMessageW(header, HDM_GETITEMRECT, WPARAM(position), reinterpret_cast<LPARAM>(&rect)) != 0;
}

bool fill_vertical_gradient(gfx::Graphics& graphics, const RECT& r, gfx::ARGB top, gfx::ARGB bottom) {
    gfx::LinearGradientBrush gradient;
    const gfx::Rect area{int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)};
    // Flipped tiles: the last row does not wrap round to the first colour.
    return gradient.from_rect_i(area, top, bottom, Gdiplus::LinearGradientModeVertical) &&
           gradient.set_wrap_mode(Gdiplus::WrapModeTileFlipXY) &&
           graphics.fill_rectangle_i(gradient, area.x, area.y, area.width, area.height);
}

struct HeaderItem {
    int position = 0;  // 1-based
    // read_item leaves this empty; paint_header fills it in, because it may widen the last item.
    RECT rect = {};
    Text text;
    int format = 0;
    HICON icon = nullptr;  // the caller's
};

// Builds the item up in translucent layers: base gradient, hot, pressed, divider, then icon and
// text. Later layers tint the earlier ones, so their order affects the colours.
void draw_item(gfx::Graphics& graphics, const HeaderSkin& look, const HeaderItem& item, int margin) {
    const RECT& r = item.rect;
    const COLORREF accent = engine().theme.accent_colour;
    if (look.clickable) {
        fill_vertical_gradient(graphics, r, to_argb(0xFFFFFF, 80), to_argb(accent, 120));
        if (look.hot && item.position == look.hot_item)
            fill_vertical_gradient(graphics, r, to_argb(accent, 60), to_argb(0, 30));
        // Positions start at 1, so the 0 that WM_LBUTTONUP stores matches no item.
        if (item.position == look.pressed_item)
            fill_vertical_gradient(graphics, r, to_argb(0, 30), to_argb(0xFFFFFF, 120));
    } else {
        fill_vertical_gradient(graphics, r, to_argb(accent, 60), to_argb(accent, 10));
    }

    {
        // `right` is one past the last pixel, so an item from 0 to 100 has its divider at x = 99.
        const int x = int(r.right) - 1;
        gfx::LinearGradientBrush shade;
        gfx::Pen divider;
        if (shade.create_i({x, int(r.top)}, {x, int(r.bottom)}, to_argb(0, 60), to_argb(0xFFFFFF, 50)) &&
            shade.set_wrap_mode(Gdiplus::WrapModeTileFlipXY) && divider.create_brush(shade, 1.0f))
            graphics.draw_line_i(divider, x, int(r.top), x, int(r.bottom) - 1);
    }

    const gfx::Font* font = pixel_font(look.font, graphics);
    gfx::StringFormat format;
    // Without a font or format the item keeps its gradients and divider but gets neither icon nor
    // text.
    if (!font || !format.create(Gdiplus::StringFormatFlagsNoWrap)) return;
    format.set_line_align(Gdiplus::StringAlignmentCenter);
    const int justify = item.format & HDF_JUSTIFYMASK;
    format.set_align(justify == HDF_RIGHT    ? Gdiplus::StringAlignmentFar
                     : justify == HDF_CENTER ? Gdiplus::StringAlignmentCenter
                                             : Gdiplus::StringAlignmentNear);
    graphics.set_text_rendering_hint(Gdiplus::TextRenderingHintAntiAliasGridFit);

    // An item from 0 to 100 with a margin of 6 starts with a text area at 6, 88 wide. The icon
    // branches below cut their share out of it.
    gfx::RectF text_area{float(r.left + margin), float(r.top), float(r.right - r.left - 2 * margin),
                         float(r.bottom - r.top)};
    gfx::Bitmap icon;
    if (item.icon && icon.from_hicon(item.icon)) {
        const float iw = float(icon.width()), ih = float(icon.height());
        const float y = float(r.top) + (float(r.bottom - r.top) - ih) / 2.0f;
        float x;
        // The icon takes the right end: in that example a 16 pixel icon sits at 78, and the text
        // keeps 66 pixels, from 6 to 72.
        if (justify == HDF_RIGHT) {
            x = float(r.right - margin) - iw;
            text_area.width = x - float(margin) - text_area.x;
        } else if (justify == HDF_CENTER) {
            // Icon and text are centred as one block, so the text must be measured first. With
            // text 30 wide the block is 16 + 6 + 30 = 52, the icon starts at 24 and the text at
            // 46.
            gfx::RectF bounds;
            const float text_width =
                graphics.measure_string(item.text, *font, {0, 0, 1e6f, text_area.height}, &format, bounds)
                    ? bounds.width
                    : 0.0f;
            const float block = iw + float(margin) + text_width;
            // A block wider than the item would start left of the margin; the maximum holds the
            // icon there and the text loses the room instead.
            x = std::max(text_area.x, float(r.left) + (float(r.right - r.left) - block) / 2.0f);
            // The block is already centred, so the text must start right after the icon and not be
            // centred again in what is left.
            format.set_align(Gdiplus::StringAlignmentNear);
            text_area.width = float(r.right - margin) - (x + iw + float(margin));
            text_area.x = x + iw + float(margin);
        } else {
            x = text_area.x;
            text_area.x += iw + float(margin);
            text_area.width -= iw + float(margin);
        }
        graphics.draw_image_rect(icon, x, y, iw, ih);
    }
    gfx::SolidBrush ink;
    // Margins and icon can use up a narrow item, leaving a width of zero or less; the text is then
    // left out.
    if (!item.text.empty() && text_area.width > 0 && ink.create(to_argb(0)))
        graphics.draw_string(item.text, *font, ink, text_area, &format);
}

// The returned item only borrows its icon from `icon`, which must therefore outlive the drawing.
// If the query fails, the item carries its position and nothing else.
HeaderItem read_item(HWND header, int position, HIMAGELIST images, win::unique_hicon& icon) {
    HeaderItem item;
    item.position = position;
    wchar_t text[MAX_PATH] = {};
    HDITEMW query = {};
    query.mask = HDI_TEXT | HDI_FORMAT | HDI_IMAGE;
    query.pszText = text;
    query.cchTextMax = int(std::size(text));
    if (!::SendMessageW(header, HDM_GETITEMW, WPARAM(position - 1), reinterpret_cast<LPARAM>(&query))) return item;
    // Guarantees an end for the conversion even when the text fills the whole buffer.
    text[std::size(text) - 1] = L'\0';
    item.text = gbk::from_wide(text);
    item.format = query.fmt;
    if ((query.fmt & HDF_IMAGE) && images) {
        // ImageList_GetIcon makes a new icon every time: it is ours to destroy.
        icon.reset(::ImageList_GetIcon(images, query.iImage, ILD_TRANSPARENT));
        item.icon = icon.get();
    }
    return item;
}

// Cases that break go on to the previous procedure after the work here; those that return have
// either dealt with the message fully or passed it on themselves.
LRESULT CALLBACK header_handler(HWND header, UINT message, WPARAM wparam, LPARAM lparam) {
    const PaintScope scope(paints_on(message));
    switch (message) {
    case WM_MOVE:
        paint_header(header);
        break;
    case WM_PAINT:
        // A DC in wparam is the sender's and is painted into directly, with no BeginPaint.
        if (wparam) {
            paint_header(header, reinterpret_cast<HDC>(wparam));
        } else {
            // Beginning the paint validates the update region, even if paint_header returns early;
            // otherwise WM_PAINT would keep coming.
            win::PaintDC paint(header);
            paint_header(header, paint.get());
        }
        return 0;
    case WM_ERASEBKGND:
        if (wparam) ::SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
        // Claims the erasing as done: paint_header covers the whole client area in one copy, so a
        // separate erase would only flicker.
        return 1;
    case HDM_SETIMAGELIST: {
        // The list stays its owner's (the application's or the list
        // view's); the header only draws from it.
        const LRESULT result = pass_on(header, message, wparam, lparam);
        // wparam 0 names the normal image list, the one items draw their icons from; a state image
        // list must not replace it.
        if (wparam == 0)
            if (HeaderSkin* element = element_of(header, &WindowSkinRecord::headers))
                element->image_list = reinterpret_cast<HIMAGELIST>(lparam);
        return result;
    }
    case WM_MOUSEMOVE: {
        std::size_t index = 0;
        HeaderSkin* element = element_of(header, &WindowSkinRecord::headers, &index);
        if (!element) break;
        track_mouse(header);
        const int position = int(property_value(header, kPropIndex));
        record_at(index).pointer_control = position;
        const int hot_item = hit_header_item(header, GET_X_LPARAM(lparam));
        // The hit test sent messages to the header, so the earlier pointer may no longer hold.
        element = element_of(header, &WindowSkinRecord::headers);
        if (!element) break;
        element->hot = true;
        element->hot_item = hot_item;
        record_at(index).hot_kind = kHeaderHotKind;
        // Moves within one item cost no repaint: going from item 2 to item 3 paints once, then
        // painted_hot_item is 3 as well. While the button is down, a new hot item is noted but not
        // painted here.
        if (hot_item != element->painted_hot_item && hot_item >= 1 && !element->pressed) {
            paint_header(header);
            if ((element = element_of(header, &WindowSkinRecord::headers))) element->painted_hot_item = hot_item;
        } else if (hot_item == 0) {
            // The pointer is on a divider grip or past the items. The state is cleared before the
            // paint because paint_header reads it.
            element->painted_hot_item = element->hot_item = 0;
            element->hot = false;
            paint_header(header);
        }
        record_at(index).hot_control = position;
        break;
    }
    case WM_LBUTTONDOWN:
        if (HeaderSkin* element = element_of(header, &WindowSkinRecord::headers)) {
            element->pressed = true;
            // A press where no item is hot, such as on a divider grip, marks no item as pressed.
            if (element->hot_item > 0) element->pressed_item = element->hot_item;
        }
        break;
    case WM_LBUTTONUP:
        if (HeaderSkin* element = element_of(header, &WindowSkinRecord::headers)) {
            element->pressed = false;
            element->pressed_item = 0;
        }
        break;
    case WM_MOUSELEAVE: {
        std::size_t index = 0;
        HeaderSkin* element = element_of(header, &WindowSkinRecord::headers, &index);
        if (!element) break;
        record_at(index).hot_control = 0;
        // Forgetting the painted item too makes a return to the same item count as a change and
        // paint again.
        element->painted_hot_item = element->hot_item = 0;
        element->hot = false;
        paint_header(header);
        break;
    }
    default:
        break;
    }
    return pass_on(header, message, wparam, lparam);
}

void install(std::size_t index, HWND header, bool font_of_list_view) {
    HeaderSkin element;
    element.hwnd = header;
    element.clickable = (::GetWindowLongPtrW(header, GWL_STYLE) & HDS_BUTTONS) != 0;
    // Picks up a list set before the header was skinned; later ones arrive through
    // HDM_SETIMAGELIST.
    element.image_list = reinterpret_cast<HIMAGELIST>(::SendMessageW(header, HDM_GETIMAGELIST, 0, 0));
    if (font_of_list_view) element.font = read_font_info(header);
    add_element<header_handler, HeaderSkin, &WindowSkinRecord::headers>(index, std::move(element));
}

}  // namespace

// Asks the control for its extents at each call, so resized columns need no bookkeeping. With
// items at 0 to 100 and 100 to 180, x = 97 falls in a grip and gives 0, while x = 110 gives 2.
int hit_header_item(HWND header, int x) {
    std::vector<HeaderSpan> spans;
    const int count = item_count(header);
    spans.reserve(std::size_t(count));
    for (int position = 0; position < count; ++position) {
        RECT rect;
        item_rect(header, position, rect);
        spans.push_back(HeaderSpan{int(rect.left), int(rect.right)});
    }
    return hit_header_item(spans, x);
}

void paint_header(HWND header, HDC target) {
    const PaintScope scope;
    const HeaderSkin* element = element_of(header, &WindowSkinRecord::headers);
    if (!element || !::IsWindowVisible(header)) return;
    const HeaderSkin look = *element;  // the painter sends messages; the list may not stay put
    RECT client;
    ::GetClientRect(header, &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    win::BitmapDC image = compose_background(header, client);
    if (!image) return;

    const int count = item_count(header);
    const int margin = std::max(0, int(::SendMessageW(header, HDM_GETBITMAPMARGIN, 0, 0)));
    const bool in_list_view = class_is(::GetParent(header), "SysListView32");
    {
        gfx::Graphics graphics;
        if (!graphics.from_dc(image.get())) return;
        gfx::SolidBrush ground;
        // In transparent mode the white is laid over the background at control_alpha; otherwise it
        // is opaque and hides it.
        if (ground.create(to_argb(0xFFFFFF, transparent_mode() ? engine().control_alpha : 255)))
            graphics.fill_rectangle_i(ground, 0, 0, client.right, client.bottom);
        for (int position = 1; position <= count; ++position) {
            RECT rect;
            if (!item_rect(header, position - 1, rect)) continue;
            // A header of its own ends with its last item.
            if (position == count && !in_list_view) rect.right = std::max(rect.right, client.right);
            if (rect.right <= rect.left || rect.bottom <= rect.top) continue;
            // Declared inside the loop and before the item, so each icon lives through its drawing
            // and is destroyed before the next one is made.
            win::unique_hicon icon;
            HeaderItem item = read_item(header, position, look.image_list, icon);
            item.rect = rect;
            // Keeps the icon and text of a narrow item from spilling over its neighbours.
            graphics.set_clip_rect_i(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
            draw_item(graphics, look, item, margin);
            graphics.reset_clip();
        }
        // GDI+ may still hold drawing back; it must reach the bitmap before GDI copies from it
        // below.
        graphics.flush(Gdiplus::FlushIntentionSync);
    }

    // Lives to the end of the function, so a DC obtained here stays valid through the copy.
    std::optional<win::WindowDC> own;
    if (!target) target = own.emplace(header).get();
    if (target) ::BitBlt(target, 0, 0, client.right, client.bottom, image.get(), 0, 0, SRCCOPY);
    mirror_to_composite(header, image.get(), false, false);
}

void skin_headers(std::size_t index, const ChildWindows& children) {
    // Headers follow the same switch as push buttons.
    if (!engine().skin_push_buttons || !engine().registry.valid_index(index)) return;
    for (HWND header : children.of_class("SysHeader32")) install(index, header, false);
    // A list view's header is its child, not the parent window's, so it has to be looked up inside
    // each list view; one without a header is skipped.
    for (HWND list_view : children.of_class("SysListView32"))
        if (HWND header = ::FindWindowExW(list_view, nullptr, L"SysHeader32", nullptr)) install(index, header, true);
}

}  // namespace skin
