/*
 * Lays disabled child windows over a skinned control's scroll bars and paints them in the theme's
 * colours. The link runs both ways: the overlay carries its control in a property, and the
 * control's element holds the overlay handles, so a lookup can check both ends. Painting meets in
 * paint_bar, which asks the system for the bar's state, draws or replays a picture, records the
 * part rectangles in the element and copies the picture to the composite and the screen. Hit tests
 * read those recorded rectangles, so their answer is only as fresh as the last paint.
 */
#include "skin/controls/scroll_overlays.h"

#include "base/ui_scale.h"

#include "gfx/brushes.h"
#include "gfx/graphics.h"
#include "gfx/path.h"
#include "gfx/pen.h"
#include "resources/resource_ids.h"
#include "skin/background.h"
#include "skin/controls/control_common.h"
#include "skin/controls/frame_copy.h"
#include "skin/controls/scroll_geometry.h"
#include "skin/paint.h"
#include "skin/rounded_rect.h"

#include <algorithm>

namespace skin {

namespace {

// Property on the overlay that holds its control's handle; the way back is vertical_bar or
// horizontal_bar in the control's element.
const char kPropOverlayControl[] = "Mngd_zct";
const COLORREF kWhite = 0xFFFFFF;
const COLORREF kBlack = 0x000000;

bool edit_class(HWND control) { return class_is(control, "Edit") || is_rich_edit(control); }

// Calls visit(element) on the control's element, in `edits` for edits and
// rich edits, else in `scrolled_lists`; false when it has none.
template <class Visit>
bool with_element(HWND control, Visit&& visit) {
    if (edit_class(control)) {
        EditSkin* edit = element_of(control, &WindowSkinRecord::edits);
        if (edit) visit(*edit);
        return edit != nullptr;
    }
    ListSkin* list = element_of(control, &WindowSkinRecord::scrolled_lists);
    if (list) visit(*list);
    return list != nullptr;
}

// A stored handle whose window is gone reads as no overlay, so callers need only test for null.
HWND overlay_of(HWND control, bool vertical) {
    HWND overlay = nullptr;
    with_element(control, [&](auto& element) { overlay = vertical ? element.vertical_bar : element.horizontal_bar; });
    return overlay && ::IsWindow(overlay) ? overlay : nullptr;
}

// The control an overlay serves, checked to still own it; null for none.
HWND control_of_overlay(HWND overlay, bool& vertical) {
    HWND control = reinterpret_cast<HWND>(read_property(overlay, kPropOverlayControl));
    if (!control || !::IsWindow(control)) return nullptr;
    bool owned = false;
    // The property alone does not prove ownership: the element may hold another overlay by now, or
    // none. `vertical` is written only on a match, so callers give it a value first.
    with_element(control, [&](auto& element) {
        if (element.vertical_bar == overlay || element.horizontal_bar == overlay) {
            owned = true;
            vertical = element.vertical_bar == overlay;
        }
    });
    return owned ? control : nullptr;
}

// RectI holds a size and RECT holds end edges: {1, 20, 14, 29} becomes {1, 20, 15, 49}. to_rect_i
// undoes this exactly, which hit_scroll_part relies on.
RECT to_rect(const RectI& r) { return RECT{r.x, r.y, r.x + r.width, r.y + r.height}; }
RectI to_rect_i(const RECT& r) { return RectI{r.left, r.top, r.right - r.left, r.bottom - r.top}; }

LRESULT CALLBACK overlay_handler(HWND overlay, UINT message, WPARAM wparam, LPARAM lparam) {
    const PaintScope scope(paints_on(message));
    if (message == WM_PAINT || message == WM_ERASEBKGND) {
        bool vertical = true;
        if (HWND control = control_of_overlay(overlay, vertical)) {
            // Claims the erase as done without drawing, because the painter copies a picture over
            // the whole bar and an erase before it would only flicker.
            if (message == WM_ERASEBKGND) return 1;
            {
                // The inner block closes the paint DC before the default handler gets its
                // WM_PAINT.
                win::PaintDC paint(overlay);
                if (vertical)
                    paint_vertical_bar(control, ScrollPart::none, paint.get());
                else
                    paint_horizontal_bar(control, ScrollPart::none, paint.get());
            }
            return ::DefWindowProcW(overlay, WM_PAINT, 0, 0);
        }
    }
    return win::call_previous(overlay, overlay_handler, message, wparam, lparam);
}

// An overlay destroyed before its control leaves the control's element.
void release_overlay(HWND overlay, void*) {
    bool vertical = true;
    // The control has to be found before the property is taken below, since the lookup reads that
    // property.
    if (HWND control = control_of_overlay(overlay, vertical)) {
        with_element(control, [&](auto& element) {
            (vertical ? element.vertical_bar : element.horizontal_bar) = nullptr;
            auto& auxiliary = element.auxiliary;
            auxiliary.erase(std::remove(auxiliary.begin(), auxiliary.end(), overlay), auxiliary.end());
        });
    }
    // Taken even when no control claims the overlay, as when attach_scroll_overlays finds no
    // element to keep it in and destroys it.
    take_property(overlay, kPropOverlayControl);
    take_property(overlay, kPropOwner);
}

// An arrow button of the bar: hot face, outline, and its glyph at the
// display's scale, centred across the bar and in the arrow's length from
// `along` on.
void draw_arrow(gfx::Graphics& graphics, const RectI& box, bool hot, gfx::PointF across, int glyph_id, bool vertical,
                int along, int across_size) {
    const COLORREF accent = engine().theme.accent_colour;
    gfx::GraphicsPath path;
    if (!rounded_rect_path(path, float(box.x), float(box.y), float(box.width), float(box.height), 1)) return;
    if (hot) {
        gfx::SolidBrush face;
        gfx::LinearGradientBrush shine;
        gfx::Pen outline;
        if (face.create(to_argb(kWhite, 180))) graphics.fill_path(face, path);
        if (shine.create({0, 0}, across, to_argb(accent, 20), to_argb(accent, 80))) graphics.fill_path(shine, path);
        if (outline.create(to_argb(kBlack, 80))) graphics.draw_path(outline, path);
    }
    // Drawn for hot and plain arrows alike, so a hot one carries both outlines.
    gfx::Pen edge;
    if (edge.create(to_argb(kBlack, 30))) graphics.draw_path(edge, path);
    const auto glyph = engine_display_picture(glyph_id);
    if (!glyph) return;
    // The glyph is placed from `along` and the bar's breadth, not from `box`. With a 7 x 5 glyph
    // in a 17 wide vertical bar, `along` 2 and an arrow length of 15, it lands at x (17 - 7) / 2 =
    // 5 and y 2 + (15 - 5) / 2 = 7.
    const int gw = glyph->width(), gh = glyph->height(), arrow = ui::px(kScrollArrowLength);
    if (vertical)
        graphics.draw_image_rect_i(*glyph, (across_size - gw) / 2, along + (arrow - gh) / 2, gw, gh);
    else
        graphics.draw_image_rect_i(*glyph, along + (arrow - gw) / 2, (across_size - gh) / 2, gw, gh);
}

void draw_bar(gfx::Graphics& graphics, const Wash& wash, bool vertical, int w, int h, const ScrollBarLayout& layout,
              bool available, ScrollPart hot_part) {
    const COLORREF accent = engine().theme.accent_colour;
    // Gradients run across the bar.
    const gfx::PointF across = vertical ? gfx::PointF{float(w), 0} : gfx::PointF{0, float(h)};
    // The layers are translucent and build on the background already in the image, so their order
    // shows: wash, track, thumb, arrows.
    gfx::SolidBrush wash_brush;
    if (wash_brush.create(to_argb(wash.colour, wash.alpha))) graphics.fill_rectangle_i(wash_brush, 0, 0, w, h);
    gfx::LinearGradientBrush track;
    if (track.create({0, 0}, across, to_argb(kWhite, 40), to_argb(kWhite, 80)))
        graphics.fill_rectangle_i(track, 0, 0, w, h);

    const RectI& thumb = layout.thumb;
    gfx::GraphicsPath thumb_path;
    // The layout leaves the thumb empty for an unavailable bar or a thumb of at most one pixel,
    // and then nothing of it is drawn.
    if (thumb.width > 0 && thumb.height > 0 &&
        rounded_rect_path(thumb_path, float(thumb.x), float(thumb.y), float(thumb.width), float(thumb.height),
                          ui::pxf(2))) {
        gfx::LinearGradientBrush base, gloss;
        if (hot_part == ScrollPart::thumb) {
            gfx::SolidBrush face;
            if (face.create(to_argb(kWhite, 100))) graphics.fill_path(face, thumb_path);
            if (gloss.create({0, 0}, across, to_argb(accent, 20), to_argb(accent, 80)))
                graphics.fill_path(gloss, thumb_path);
        } else {
            if (base.create({0, 0}, across, to_argb(kWhite, 50), to_argb(accent, 50)))
                graphics.fill_path(base, thumb_path);
            if (gloss.create({0, 0}, across, to_argb(kWhite, 0), to_argb(kWhite, 150)))
                graphics.fill_path(gloss, thumb_path);
        }
        gfx::Pen outline;
        if (outline.create(to_argb(kBlack, 60))) graphics.draw_path(outline, thumb_path);
    }

    const int across_size = vertical ? w : h, length = vertical ? h : w;
    // An unavailable bar must not light its arrows even if one is named hot. The thumb needs no
    // such test, being empty in that case.
    draw_arrow(graphics, layout.first, available && hot_part == ScrollPart::first_arrow, across,
               vertical ? IDR_ARROW_UP_PNG : IDR_ARROW_LEFT_PNG, vertical, ui::px(2), across_size);
    draw_arrow(graphics, layout.second, available && hot_part == ScrollPart::second_arrow, across,
               vertical ? IDR_ARROW_DOWN_PNG : IDR_ARROW_RIGHT_PNG, vertical, length - ui::px(kScrollArrowLength),
               across_size);
}

// Both orientations and both ways of painting come through here. With a `target` the picture goes
// to that DC; without one it goes straight to the overlay's window. Returning early leaves the
// recorded parts as the last paint set them.
void paint_bar(HWND control, bool vertical, ScrollPart hot_part, HDC target) {
    const PaintScope scope;
    HWND overlay = overlay_of(control, vertical);
    RECT bar;
    // A hidden overlay stands for no bar: nothing of it reaches the composite.
    if (!overlay || !(::GetWindowLongPtrW(overlay, GWL_STYLE) & WS_VISIBLE) ||
        !scroll_bar_in_window(control, vertical, bar))
        return;
    SCROLLBARINFO info = {};
    // GetScrollBarInfo fails unless the size is filled in first.
    info.cbSize = sizeof info;
    if (!::GetScrollBarInfo(control, vertical ? LONG(OBJID_VSCROLL) : LONG(OBJID_HSCROLL), &info)) return;
    const int w = bar.right - bar.left, h = bar.bottom - bar.top;
    // Entry 0 of rgstate is the state of the bar as a whole; the later entries are for its parts.
    const bool available = !(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
    // For a horizontal bar xyThumbTop and xyThumbBottom hold the thumb's left and right ends, so
    // the same two fields serve both directions.
    const ScrollBarLayout layout = scroll_bar_layout(vertical, w, h, info.xyThumbTop, info.xyThumbBottom, available,
                                                          ui::px(kScrollArrowLength));
    const Wash wash = wash_of(control);
    win::BitmapDC image = compose_background(overlay, RECT{0, 0, w, h});
    if (!image) return;
    // Finds the element anew at each use, so no reference into it is held across the drawing
    // between the steps.
    auto with_parts = [&](auto&& visit) {
        with_element(control, [&](auto& element) { visit(vertical ? element.vertical_parts : element.horizontal_parts); });
    };
    // Lists what the drawing depends on besides the background in `image`. A new value used by
    // draw_bar has to be added here too, or an outdated picture could be replayed.
    PaintInputs inputs;
    inputs.add(w).add(h).add(layout).add(available).add(hot_part).add(wash.colour).add(wash.alpha)
        .add(engine().theme.accent_colour);
    bool replayed = false;
    // With no element the visit does not run, `replayed` stays false and the bar is drawn afresh.
    with_parts([&](ScrollBarParts& parts) { replayed = parts.memo.replay(image, std::move(inputs)); });
    if (!replayed) {
        gfx::Graphics graphics;
        if (!graphics.from_dc(image.get())) return;
        graphics.set_smoothing_mode(Gdiplus::SmoothingModeAntiAlias);
        draw_bar(graphics, wash, vertical, w, h, layout, available, hot_part);
        // The GDI+ object goes before the memo and the copies below read the bitmap, so that its
        // drawing has been completed.
        graphics.delete_();
        with_parts([&](ScrollBarParts& parts) { parts.memo.keep(image); });
    }
    // Recorded after a replay as well as after a fresh drawing; hit_scroll_part works from these.
    with_parts([&](ScrollBarParts& parts) {
        parts.thumb = to_rect(layout.thumb);
        parts.first = to_rect(layout.first);
        parts.second = to_rect(layout.second);
    });
    mirror_to_composite(overlay, image.get(), false, true);
    if (target) {
        ::BitBlt(target, 0, 0, w, h, image.get(), 0, 0, SRCCOPY);
    } else {
        // Reached when no paint DC was given, as from repaint_scrolled_overlays, which paints at
        // once instead of waiting for WM_PAINT.
        win::WindowDC screen(overlay);
        if (screen) ::BitBlt(screen.get(), 0, 0, w, h, image.get(), 0, 0, SRCCOPY);
    }
}

}  // namespace

HWND create_scroll_overlay(HWND control, bool vertical) {
    const std::size_t owner = owner_index(control);
    // The overlay becomes a sibling of the control, so its position is in the parent's
    // coordinates.
    HWND parent = ::GetParent(control);
    if (!owner || !parent) return nullptr;
    RECT place = {0, 0, 10, 10};
    const bool on_bar = (::GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) &&
                        scroll_bar_in_parent(control, vertical, place);
    // Set again because the failed lookup may have written to `place`.
    if (!on_bar) place = RECT{0, 0, 10, 10};
    // Disabled, so the mouse goes through to the control's own scroll bar.
    HWND overlay = ::CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_CLIPCHILDREN | WS_DISABLED, place.left, place.top,
                                     place.right - place.left, place.bottom - place.top, parent, nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr);
    if (!overlay) return nullptr;
    // Both properties are in place before the handler is installed, since the handler finds its
    // control through the first.
    write_property(overlay, kPropOverlayControl, reinterpret_cast<INT_PTR>(control));
    set_property(overlay, kPropOwner, INT_PTR(owner));
    if (!win::install_subclass<overlay_handler>(overlay, kPropPreviousProc, nullptr, release_overlay)) {
        ::DestroyWindow(overlay);
        return nullptr;
    }
    // Just above the control, to cover its scroll bar.
    HWND above = ::GetWindow(control, GW_HWNDPREV);
    UINT flags = SWP_NOACTIVATE | (on_bar ? SWP_SHOWWINDOW : 0);
    // Inserting the overlay after the control's upper neighbour puts it between the two, and with
    // no neighbour the top is the right place. If the overlay itself is that neighbour the order
    // already holds, and a window cannot be inserted after itself.
    if (above == overlay) flags |= SWP_NOZORDER;
    ::SetWindowPos(overlay, above ? above : HWND_TOP, place.left, place.top, place.right - place.left,
                   place.bottom - place.top, flags);
    return overlay;
}

void attach_scroll_overlays(HWND control, bool vertical, bool horizontal) {
    HWND vertical_bar = vertical ? create_scroll_overlay(control, true) : nullptr;
    HWND horizontal_bar = horizontal ? create_scroll_overlay(control, false) : nullptr;
    // The element is visited only once both windows exist. A bar that was not asked for, or could
    // not be made, is stored as null and kept out of `auxiliary`.
    const bool kept = with_element(control, [&](auto& element) {
        element.vertical_bar = vertical_bar;
        element.horizontal_bar = horizontal_bar;
        for (HWND bar : {vertical_bar, horizontal_bar})
            if (bar) element.auxiliary.push_back(bar);
    });
    if (kept) return;
    // Without an element nothing would hold these windows, so they are destroyed here.
    for (HWND bar : {vertical_bar, horizontal_bar})
        if (bar) ::DestroyWindow(bar);
}

void destroy_scroll_overlays(HWND control) {
    // Both handles are fetched before either window is destroyed, because release_overlay clears
    // the element's fields as each one goes.
    HWND bars[] = {overlay_of(control, true), overlay_of(control, false)};
    for (HWND bar : bars)
        if (bar) ::DestroyWindow(bar);
}

void place_scroll_overlays(HWND control, std::optional<bool> shown) {
    // `shown` wins over the style bit, so a caller can place the overlays for a state the style
    // does not show yet.
    const bool control_shown = shown ? *shown : (::GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0;
    for (bool vertical : {true, false}) {
        HWND overlay = overlay_of(control, vertical);
        if (!overlay) continue;
        RECT place;
        // SWP_NOZORDER keeps the overlay where create_scroll_overlay put it, just above the
        // control. `place` is read only when the lookup succeeds.
        if (control_shown && scroll_bar_in_parent(control, vertical, place))
            ::SetWindowPos(overlay, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        else if (::GetWindowLongPtrW(overlay, GWL_STYLE) & WS_VISIBLE)
            ::ShowWindow(overlay, SW_HIDE);
    }
}

void paint_vertical_bar(HWND control, ScrollPart hot_part, HDC target) { paint_bar(control, true, hot_part, target); }

void paint_horizontal_bar(HWND control, ScrollPart hot_part, HDC target) {
    paint_bar(control, false, hot_part, target);
}

ScrollPart hit_scroll_part(HWND control, POINT screen_point, bool vertical) {
    RECT bar, outer;
    if (!scroll_bar_in_window(control, vertical, bar) || !::GetWindowRect(control, &outer)) return ScrollPart::none;
    ScrollBarLayout layout;
    if (!with_element(control, [&](auto& element) {
            const ScrollBarParts& parts = vertical ? element.vertical_parts : element.horizontal_parts;
            layout = {to_rect_i(parts.thumb), to_rect_i(parts.first), to_rect_i(parts.second)};
        }))
        return ScrollPart::none;
    // From the screen to the window, then to the bar: point (510, 240) with the window at (400,
    // 200) and the bar at (103, 2) in it gives (7, 38), which lies in a thumb of {1, 20, 14, 29}.
    const int x = screen_point.x - outer.left - bar.left, y = screen_point.y - outer.top - bar.top;
    // The cast needs ScrollPart to keep the numbers of scroll_part_at: 0, 1, 3 and 4.
    return ScrollPart(scroll_part_at(layout, x, y));
}

void update_scroll_overlays(HWND control) {
    const LONG_PTR style = ::GetWindowLongPtrW(control, GWL_STYLE);
    // Painted with no hot part, so a highlight goes until a later paint names one again.
    if ((style & WS_VSCROLL) && overlay_of(control, true)) paint_vertical_bar(control);
    if ((style & WS_HSCROLL) && overlay_of(control, false)) paint_horizontal_bar(control);
}

ScrollState scroll_state(HWND control) {
    ScrollState state;
    for (SCROLLINFO* info : {&state.vertical, &state.horizontal}) {
        info->cbSize = sizeof *info;
        info->fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        // A failed query is reset to zeros, so two failed snapshots compare equal and cause no
        // repaint.
        if (!::GetScrollInfo(control, info == &state.vertical ? SB_VERT : SB_HORZ, info)) {
            *info = SCROLLINFO{};
            info->cbSize = sizeof *info;
        }
    }
    return state;
}

void repaint_scrolled_overlays(HWND control, const ScrollState& before) {
    // `before` has to be taken with scroll_state ahead of the message that may scroll; this second
    // snapshot is compared with it.
    const ScrollState after = scroll_state(control);
    auto moved = [](const SCROLLINFO& a, const SCROLLINFO& b) {
        // The range and page count as well as the position, because they alter the thumb's length
        // even when the position stays.
        return a.nPos != b.nPos || a.nMin != b.nMin || a.nMax != b.nMax || a.nPage != b.nPage;
    };
    if (moved(before.vertical, after.vertical)) paint_vertical_bar(control);
    if (moved(before.horizontal, after.horizontal)) paint_horizontal_bar(control);
}

}  // namespace skin
