/*
 * Subclasses the trackbars of a skinned window and paints each one whole with GDI+ over the skin
 * background. skin_trackbars turns a control's style bits into a TrackbarSkin in the window's
 * record; trackbar_proc then turns messages into calls of paint_trackbar. A paint asks the control
 * for its current numbers, lets trackbar_layout make boxes of them, draws off-screen and copies
 * the result out last. Hover state is shared: the element's hot flag steers the drawing, while
 * hot_control and hot_kind in the record tell which control of the window shows it.
 */
#include "skin/controls/trackbars.h"

#include "base/ui_scale.h"
#include "skin/controls/control_common.h"
#include "skin/controls/range_geometry.h"
#include "skin/controls/strokes.h"

namespace skin {

namespace {

using strokes::colour;

// What a trackbar writes into its record's hot_kind while it shows its
// hover state.
const int kHotKind = 2;

LRESULT CALLBACK trackbar_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

TrackbarSkin* trackbar_of(HWND window, std::size_t* record = nullptr) {
    return element_of(window, &WindowSkinRecord::trackbars, record);
}

Edges edges_of(const RECT& rect) { return Edges{rect.left, rect.top, rect.right, rect.bottom}; }

// A bar of the trackbar: outlined, then filled.
void draw_bar(gfx::Graphics& graphics, const Box& box, gfx::ARGB pen_colour, gfx::ARGB fill_colour) {
    if (box.empty()) return;
    gfx::Pen pen;
    // GDI+ outlines reach one pixel past the given width and height, fills do not. A box 10 wide
    // at 0 is filled over columns 0 to 9 and outlined on columns 0 and 10, so the right and bottom
    // lines stay unfilled while the left and top ones blend with the fill.
    if (pen.create(pen_colour)) graphics.draw_rectangle_i(pen, box.x, box.y, box.width, box.height);
    gfx::SolidBrush brush;
    if (brush.create(fill_colour)) graphics.fill_rectangle_i(brush, box.x, box.y, box.width, box.height);
}

// Joins the fixed facts kept in the element with values asked from the control at each paint.
// Position, range and selection can change by messages that trackbar_proc does not handle, so no
// copy of them is kept.
TrackbarState read_state(HWND trackbar, const TrackbarSkin& element) {
    TrackbarState state;
    state.vertical = element.vertical;
    state.tick_side = element.tick_side;
    state.hot = element.hot;
    state.selection_range = element.selection_range;
    state.scale = ui::scale();
    state.pos = int(::SendMessageW(trackbar, TBM_GETPOS, 0, 0));
    state.max = int(::SendMessageW(trackbar, TBM_GETRANGEMAX, 0, 0));
    state.min = int(::SendMessageW(trackbar, TBM_GETRANGEMIN, 0, 0));
    RECT channel = {}, thumb = {};
    ::SendMessageW(trackbar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    ::SendMessageW(trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // Windows reports a vertical trackbar's channel with its axes exchanged;
    // a comctl32 that reports it upright (Wine's) is turned to match. The
    // channel is longer than it is thick either way.
    if (state.vertical && channel.bottom - channel.top > channel.right - channel.left)
        channel = RECT{channel.top, channel.left, channel.bottom, channel.right};
    // An upright channel of left 8, top 10, right 12, bottom 90 is 80 high and 4 wide; the
    // exchange above has made it left 10, top 8, right 90, bottom 12.
    state.channel = edges_of(channel);
    state.thumb = edges_of(thumb);
    if (state.selection_range) {
        state.selection_start = int(::SendMessageW(trackbar, TBM_GETSELSTART, 0, 0));
        state.selection_end = int(::SendMessageW(trackbar, TBM_GETSELEND, 0, 0));
    }
    return state;
}

LRESULT CALLBACK trackbar_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const PaintScope scope(paints_on(message));
    std::size_t record = 0;
    TrackbarSkin* element = trackbar_of(window, &record);
    if (!element) return win::call_previous(window, trackbar_proc, message, wparam, lparam);
    switch (message) {
    // The skin behind the control depends on where it lies, so a move needs a repaint even when
    // size and values are unchanged.
    case WM_MOVE:
        paint_trackbar(window);
        break;
    case WM_PAINT: {
        {
            // The inner block ends this paint before DefWindowProcW gets the message. The previous
            // procedure is left out, or the control would draw its own look over the skin.
            win::PaintDC paint(window);
            paint_trackbar(window);
        }
        return ::DefWindowProcW(window, message, wparam, lparam);
    }
    case WM_ERASEBKGND:
        ::SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
        return 1;
    case WM_WINDOWPOSCHANGING:
        mark_parent_moved(window);
        break;
    // The image covers the whole window rectangle, so the default frame must not be drawn on top
    // of it.
    case WM_NCPAINT:
        paint_trackbar(window);
        return 1;
    case WM_MOUSEMOVE: {
        track_mouse(window);
        const int position = int(property_value(window, kPropIndex));
        WindowSkinRecord& owner = record_at(record);
        owner.pointer_control = position;
        // The position alone does not name a control: hot_control 1 with hot_kind 8 means an
        // up-down, so trackbar 1 still has to light up. Further moves over a trackbar already hot
        // skip the repaint.
        if (owner.hot_control != position || owner.hot_kind != kHotKind) {
            // Set before the paint, which reads it from the element through read_state.
            element->hot = true;
            paint_trackbar(window);
            // Fetched again, so that nothing rests on a reference taken before the paint.
            WindowSkinRecord& after = record_at(record);
            after.hot_control = after.pointer_control;
            after.hot_kind = kHotKind;
        }
        break;
    }
    case WM_MOUSELEAVE:
        // Zero stands for no hot control; the next move over the trackbar therefore counts as
        // entering it.
        record_at(record).hot_control = 0;
        element->hot = false;
        paint_trackbar(window);
        break;
    default:
        break;
    }
    return win::call_previous(window, trackbar_proc, message, wparam, lparam);
}

}  // namespace

void skin_trackbars(std::size_t index, const ChildWindows& children) {
    if (!engine().skin_push_buttons || !engine().registry.valid_index(index)) return;
    for (HWND child : children.of_class(TRACKBAR_CLASSA)) {
        const LONG_PTR style = ::GetWindowLongPtrW(child, GWL_STYLE);
        TrackbarSkin element;
        element.hwnd = child;
        element.vertical = (style & TBS_VERT) != 0;
        // The order of the tests decides: TBS_NOTICKS gives 3 whatever else is set, then TBS_TOP
        // gives 0 and TBS_BOTH gives 2. TBS_BOTTOM and TBS_RIGHT have the value zero and cannot be
        // tested, so they are what remains, 1.
        element.tick_side = (style & TBS_NOTICKS) ? 3 : (style & TBS_TOP) ? 0 : (style & TBS_BOTH) ? 2 : 1;
        element.selection_range = (style & TBS_ENABLESELRANGE) != 0;
        add_element<trackbar_proc, TrackbarSkin, &WindowSkinRecord::trackbars>(index, std::move(element));
    }
}

void paint_trackbar(HWND trackbar) {
    const PaintScope scope;
    const TrackbarSkin* element = trackbar_of(trackbar);
    if (!element) return;
    const TrackbarLayout layout = trackbar_layout(read_state(trackbar, *element));
    const bool vertical = element->vertical;
    RECT outer;
    ::GetWindowRect(trackbar, &outer);
    const int w = outer.right - outer.left, h = outer.bottom - outer.top;
    win::BitmapDC image = compose_background(trackbar, RECT{0, 0, w, h});
    if (!image) return;
    const COLORREF accent = engine().theme.accent_colour;
    const int option = engine().control_option;
    PaintInputs inputs;
    // Everything the drawing depends on has to be listed here. A factor left out would let the
    // memo replay a picture made for another state.
    inputs.add(w).add(h).add(layout).add(vertical).add(option).add(accent);
    // Looked up again after the background was composed instead of trusting the earlier pointer.
    // Without an element the trackbar is still drawn, only not remembered.
    TrackbarSkin* again = trackbar_of(trackbar);
    if (!again || !again->memo.replay(image, std::move(inputs))) {
        gfx::Graphics graphics;
        if (!graphics.from_dc(image.get())) return;
        if (option != 0) {
            // An outline of width w - 1 ends on the last pixel column: a control 100 wide is
            // outlined from 0 to 99, and the panel inside starts at 1.
            const gfx::GraphicsPath border = strokes::rounded(0, 0, float(w - 1), float(h - 1), ui::px(5));
            if (border) strokes::outline(graphics, border, colour(0, 30));
            const gfx::GraphicsPath panel = strokes::rounded(1, 1, float(w - 2), float(h - 2), ui::px(3));
            // The gradient crosses the bar: left to right on a vertical trackbar, top to bottom on
            // a horizontal one.
            const gfx::PointF end = vertical ? gfx::PointF{float(w - 1), 0} : gfx::PointF{0, float(h - 1)};
            if (panel)
                strokes::fill_gradient(graphics, panel, {0, 0}, end, colour(0xFFFFFF, 160), colour(0, 30));
        }
        const Box& bar = layout.channel;
        const gfx::GraphicsPath channel =
            strokes::rounded(float(bar.x), float(bar.y), float(bar.width), float(bar.height), ui::px(1));
        if (channel) {
            const float x = float(bar.x), y = float(bar.y);
            strokes::fill(graphics, channel, colour(0xFFFFFF, 200));
            strokes::fill_gradient(graphics, channel, {x, y}, vertical ? gfx::PointF{x + float(bar.width), y} : gfx::PointF{x, y + float(bar.height)},
                                   colour(0, 80), colour(0, 60));
            strokes::outline(graphics, channel, colour(0, 80));
        }
        // Painted from back to front: selection, value line, then the thumb, which covers both
        // where they meet.
        draw_bar(graphics, layout.selection, colour(0xFFFFFF, 150), colour(0xFFFFFF, 200));
        draw_bar(graphics, layout.value_line, colour(accent, 200), colour(accent, 200));

        const float d = float(layout.thumb_diameter);
        gfx::GraphicsPath thumb;
        if (thumb.create() && thumb.add_ellipse(float(layout.thumb_x), float(layout.thumb_y), d, d)) {
            strokes::fill(graphics, thumb, colour(0xFFFFFF, 255));
            // Shades the white disc towards a translucent grey rim. If the brush cannot be made,
            // the plain disc and its outline remain.
            gfx::PathGradientBrush shade;
            if (shade.from_path(thumb) && shade.set_center_color(colour(0xFFFFFF, 255)) &&
                shade.set_surround_colors({colour(0x808080, 120)}))
                graphics.fill_path(shade, thumb);
            strokes::outline(graphics, thumb, colour(0, 60));
        }
        // Ended before the bitmap is kept or copied, so that all GDI+ drawing has reached it.
        graphics.delete_();
        if (again) again->memo.keep(image);
    }
    win::WholeWindowDC target(trackbar);
    strokes::finish(trackbar, image.get(), target.get(), w, h, true);
}

}  // namespace skin
