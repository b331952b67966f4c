/*
 * Makes tab controls, group boxes and panels into skinned containers. skin_container adds an entry
 * to the owner record's tabs list, numbers it through window properties, runs the control
 * installers over its children and subclasses it with container_handler. From then on most
 * messages only set flags on the entry; WM_PAINT reads them and either composes a new picture
 * through paint_container or copies the old one back from the composite. When the subclassing
 * ends, drop_entry removes the entry and renumbers those after it, so neither entry pointers nor
 * numbers may be kept across calls that can reach the list.
 */
#include "skin/controls/containers.h"

#include "base/ui_scale.h"
#include "base/window_subclass.h"
#include "gfx/brushes.h"
#include "gfx/graphics.h"
#include "gfx/path.h"
#include "gfx/pen.h"
#include "gfx/text.h"
#include "skin/background.h"
#include "skin/controls/buttons.h"
#include "skin/controls/child_messages.h"
#include "skin/controls/control_common.h"
#include "skin/controls/group_box.h"
#include "skin/controls/pixel_font.h"
#include "skin/paint.h"
#include "skin/rounded_rect.h"
#include "skin/skinned_window.h"

#include <commctrl.h>

namespace skin {

namespace {

const char kPropNestedHost[] = "Mb_zpf";
const LONG_PTR kGroupBoxBit = 0x4;
const int kTabTextLimit = 256;

LRESULT CALLBACK container_handler(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

LRESULT pass_on(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return win::call_previous(window, container_handler, message, wparam, lparam);
}

// Null for a window that is not a registered container. The pointer leads into a vector, so it
// goes stale as soon as a container is added or dropped.
ContainerSkin* container_of(HWND window, std::size_t* record = nullptr) {
    return element_of(window, &WindowSkinRecord::tabs, record);
}

bool is_group_box(HWND window) {
    return class_is(window, "Button") && (::GetWindowLongPtrW(window, GWL_STYLE) & kGroupBoxBit);
}

bool is_tab_control(HWND window) { return class_is(window, WC_TABCONTROLA); }

// The walk starts at the parent, so a window that is itself a picture host does not count as its
// own.
HWND nearest_host_above(HWND window) {
    for (HWND walk = ::GetParent(window); walk; walk = ::GetParent(walk))
        if (is_picture_host(walk)) return walk;
    return nullptr;
}

// Whether the window lies directly on another container of the same record:
// that one's tint is behind it already.
bool on_container_of(HWND window, std::size_t record) {
    std::size_t parent_record = 0;
    return container_of(::GetParent(window), &parent_record) && parent_record == record;
}

// Drops the entry of a container whose subclassing ends and closes up the
// numbers after it.
void drop_entry(HWND window, void*) {
    const std::size_t owner = owner_index(window);
    if (owner) {
        std::vector<ContainerSkin>& tabs = record_at(owner).tabs;
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            if (tabs[i].hwnd != window) continue;
            // Numbers are positions plus one. Dropping the second of four entries moves the last
            // two forward, and they are renumbered from 3 and 4 to 2 and 3.
            tabs.erase(tabs.begin() + std::ptrdiff_t(i));
            for (std::size_t j = i; j < tabs.size(); ++j) set_property(tabs[j].hwnd, kPropIndex, INT_PTR(j + 1));
            break;
        }
    }
    // Done whether or not an entry was found, so the window keeps no number or owner that points
    // at nothing.
    take_property(window, kPropIndex);
    take_property(window, kPropOwner);
    take_property(window, kPropNestedHost);
    // A group box got brushes from its parent as a button does.
    if (HANDLE brush = take_property(window, kPropBrush)) ::DeleteObject(static_cast<HGDIOBJ>(brush));
}

void lay_out_docked_children(HWND window, const std::vector<DockedChild>& docked) {
    RECT client;
    ::GetClientRect(window, &client);
    for (const DockedChild& child : docked) {
        // skin_container starts the list with an empty slot, which is passed over here.
        if (!child.window) continue;
        // A stretched child ignores its stored left and spans the width, reaching down to the
        // bottom edge; any other keeps its corner and ends a small margin short. At 96 DPI in a
        // 300 by 200 client area, a child with top 20 becomes 296 by 180 at x 2 when stretched,
        // and with left 10 becomes 288 by 178 otherwise.
        if (child.stretch)
            ::MoveWindow(child.window, ui::px(2), child.top, client.right - ui::px(4), client.bottom - child.top, TRUE);
        else
            ::MoveWindow(child.window, child.left, child.top, client.right - child.left - ui::px(2),
                         client.bottom - child.top - ui::px(2), TRUE);
    }
}

// Messages after which a tab control looks different.
bool changes_tab_look(UINT message) {
    switch (message) {
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS:
    case TCM_INSERTITEMA:
    case TCM_INSERTITEMW:
    case TCM_DELETEITEM:
    case TCM_DELETEALLITEMS:
    case TCM_SETITEMA:
    case TCM_SETITEMW:
    case TCM_SETITEMSIZE:
        return true;
    default:
        return false;
    }
}

LRESULT on_paint(HWND window) {
    {
        // Opened even when paint_container then draws through a DC of its own, because ending it
        // is what marks the window as painted.
        win::PaintDC paint(window);
        std::size_t record = 0;
        if (const ContainerSkin* entry = container_of(window, &record)) {
            // Either flag means the composite no longer matches what the container should show.
            // Otherwise its picture is copied back, which is much cheaper than composing it again.
            if (entry->repaint_needed || entry->child_moved) {
                paint_container(record, std::size_t(property_value(window, kPropIndex)));
            } else {
                restore_from_composite(window, false, false, paint.get());
                // Children drawn over their parent's image draw again over it.
                for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
                    if (::GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_TRANSPARENT)
                        ::InvalidateRect(child, nullptr, FALSE);
            }
        }
    }
    // The block above has already ended the paint, so the default procedure finds no region left
    // to paint and draws nothing over the skin.
    return ::DefWindowProcW(window, WM_PAINT, 0, 0);
}

LRESULT CALLBACK container_handler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const PaintScope scope(paints_on(message));
    std::size_t record = 0;
    // Good only until something runs that can change the list. The cases that call the previous
    // procedure first therefore look the entry up again afterwards.
    ContainerSkin* entry = container_of(window, &record);
    if (!entry) return pass_on(window, message, wparam, lparam);
    switch (message) {
    case WM_MOVE:
        if (entry->paint_enabled) {
            // Everything skinned on the window, this container too, takes a
            // fresh background.
            mark_controls_dirty(record_at(record).hwnd, false);
            ::InvalidateRect(window, nullptr, FALSE);
        }
        break;
    case WM_SIZE: {
        // Set before the children are moved, since the moves send messages after which the entry
        // may have shifted.
        entry->repaint_needed = true;
        const std::vector<DockedChild> docked = entry->docked_children;  // moves reach the entry's list
        lay_out_docked_children(window, docked);
        break;
    }
    case WM_PAINT:
        // With painting off, the window keeps its own look and the message goes to the previous
        // procedure.
        if (!entry->paint_enabled) break;
        return on_paint(window);
    case WM_ERASEBKGND:
        if (entry->paint_enabled && !entry->repaint_needed) {
            // While the window moves, paints come from the composite.
            const WindowSkinRecord& owner = record_at(record);
            // At rest, an erase asks for a full repaint only in an active window; an inactive one
            // is served from the composite. The flag is false on reaching this point, so during a
            // move it simply stays false.
            if (!owner.moving)
                entry->repaint_needed = owner.active;
            else if (!owner.sizing)
                entry->repaint_needed = false;
        }
        if (wparam) ::SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
        return 1;
    case WM_SHOWWINDOW:
        if (wparam) {
            // The previous procedure runs first and may change the list, hence the fresh lookup.
            // The first showing leads to a full paint, later ones reuse the composite.
            const LRESULT result = pass_on(window, message, wparam, lparam);
            if (ContainerSkin* shown = container_of(window); shown && shown->paint_enabled) {
                // The composite holds its look only after a first full paint.
                shown->repaint_needed = !shown->painted_once;
                ::InvalidateRect(window, nullptr, FALSE);
            }
            return result;
        }
        break;
    case WM_DRAWITEM: {
        DRAWITEMSTRUCT item;
        // The message is answered only if draw_button_item drew the item; other owner-drawn
        // controls remain the window's own business.
        if (copy_message_struct(lparam, item) && item.CtlType == ODT_BUTTON && draw_button_item(record, item))
            return TRUE;
        break;
    }
    case WM_WINDOWPOSCHANGING:
        mark_parent_moved(window);
        break;
    case WM_NOTIFY:
        on_child_notify(lparam);
        break;
    case WM_COMMAND:
        // A zero lparam means a menu or accelerator command, which has no child to refresh.
        if (lparam) on_child_command(wparam, lparam);
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
        const LRESULT brush = on_control_colour(message, wparam, lparam);
        if (brush != -1) return brush;
        break;
    }
    case WM_SETFONT: {
        // The window must have taken the new font before read_font_info asks for it. Panels are
        // left out because they draw no text of their own.
        const LRESULT result = pass_on(window, message, wparam, lparam);
        if (ContainerSkin* changed = container_of(window); changed && changed->kind != ContainerKind::panel) {
            changed->font = read_font_info(window);
            changed->repaint_needed = true;
        }
        return result;
    }
    case WM_SETTEXT:
    case WM_ENABLE:
        // Set before the message goes on, so a paint the previous procedure causes already
        // composes the new look.
        entry->repaint_needed = true;
        break;
    case WM_PARENTNOTIFY:
        on_parent_notify(window, wparam, lparam);
        break;
    case WM_DESTROY:
        // Only the children's brushes go here; the entry stays until the subclassing ends and
        // drop_entry runs.
        release_child_brushes(window);
        break;
    default:
        // Only the flag is set here; the new look is composed at the next WM_PAINT.
        if (entry->kind == ContainerKind::tab_control && changes_tab_look(message)) entry->repaint_needed = true;
        break;
    }
    return pass_on(window, message, wparam, lparam);
}

// --- tab painting ---------------------------------------------------------

Box box_of(const RECT& rect) { return Box{rect.left, rect.top, rect.right, rect.bottom}; }

RECT rect_of(const Box& box) { return RECT{box.left, box.top, box.right, box.bottom}; }

// A tab's outline, open towards the page, over (x, y) and (w, h) with
// corner size c.
bool tab_outline(gfx::GraphicsPath& path, TabSide side, float x, float y, float w, float h, float c) {
    // The figure is left unclosed, so drawing it leaves the page side open while filling it still
    // closes the shape. Top and right tabs get arcs at their corners. Left and bottom ones are
    // lines that stop c / 2 short, and GDI+ joins consecutive lines with a straight piece, so
    // their corners are bevelled: 2.5 pixels for a c of 5.
    if (!path.create()) return false;
    const float half = c / 2;
    switch (side) {
    case TabSide::top:
        return path.add_line(x, y + h, x, y + c) && path.add_arc(x, y, c, c, 180, 90) &&
               path.add_line(x + c, y, x + w - c, y) && path.add_arc(x + w - c, y, c, c, 270, 90) &&
               path.add_line(x + w, y + c, x + w, y + h);
    case TabSide::left:
        return path.add_line(x + w, y, x + half, y) && path.add_line(x, y + half, x, y + h - half) &&
               path.add_line(x + half, y + h, x + w, y + h);
    case TabSide::bottom:
        return path.add_line(x, y, x, y + h - half) && path.add_line(x + half, y + h, x + w - half, y + h) &&
               path.add_line(x + w, y + h - half, x + w, y);
    case TabSide::right:
        return path.add_line(x, y, x + w - c, y) && path.add_arc(x + w - c, y, c, c, 270, 90) &&
               path.add_line(x + w, y + c, x + w, y + h - c) &&
               path.add_arc(x + w - c - 1, y + h - c - 1, c + 1, c + 1, 0, 90) && path.add_line(x + w - c, y + h, x, y + h);
    }
    return false;
}

// What the tab painters take from the control's entry.
struct TabLook {
    // Held as a copy, because painting sends messages to the control and its entry may move
    // meanwhile.
    FontInfo font;
    COLORREF tint_colour = 0;
    int tint_alpha = 255;
    bool tinted = false;  // the tint is its own, not its container's
    COLORREF text_colour = 0;
};

Text tab_text(HWND window, int index) {
    // The buffer holds the whole limit the control is given.
    wchar_t buffer[kTabTextLimit + 1] = {};
    TCITEMW item = {};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = buffer;
    item.cchTextMax = kTabTextLimit;
    // A failed query gives an empty text, and the tab is then drawn without a caption.
    if (!::SendMessageW(window, TCM_GETITEMW, WPARAM(index), reinterpret_cast<LPARAM>(&item))) return Text();
    return gbk::from_wide(buffer);
}

void paint_tab_item(gfx::Graphics& graphics, HWND window, int index, bool selected, TabSide side, const TabLook& look) {
    const Text text = tab_text(window, index);
    RECT r;
    if (!::SendMessageW(window, TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r))) return;
    const float w = float(r.right - r.left), h = float(r.bottom - r.top);
    const float x = float(r.left), y = float(r.top);
    gfx::GraphicsPath outline;
    const bool on_right = side == TabSide::right;
    if (!tab_outline(outline, side, on_right ? x + 1 : x, y, on_right ? w : w - 1, h - 1, ui::pxf(5))) return;

    // The gradient runs down for tabs on top or at the bottom and across for tabs at the sides.
    gfx::PointF from{x, y}, to{x, y + h};
    if (side == TabSide::left) to = gfx::PointF{x + w, y};
    if (on_right) {
        from = selected ? gfx::PointF{x, y} : gfx::PointF{x + 1, y};
        to = selected ? gfx::PointF{x + w, y} : gfx::PointF{x + w - 1, y};
    }
    // For top and left tabs the gradient starts at the outer edge, for bottom and right ones at
    // the page. Swapping the colours for the latter keeps the brighter end on the outside for all
    // four sides.
    const bool leading = side == TabSide::top || side == TabSide::left;
    const gfx::ARGB white_80 = to_argb(0xFFFFFF, 80), accent_10 = to_argb(engine().theme.accent_colour, 10);
    gfx::Pen pen;
    if (!selected) {
        gfx::SolidBrush base;
        if (base.create(white_80)) graphics.fill_path(base, outline);
        gfx::LinearGradientBrush gradient;
        const gfx::ARGB tint = to_argb(look.tint_colour, look.tint_alpha);
        // A tint of its own uses the same colour at both ends, which makes the gradient a flat
        // fill over the white base.
        const bool made = look.tinted ? gradient.create(from, to, tint, tint)
                                      : gradient.create(from, to, leading ? white_80 : accent_10,
                                                        leading ? accent_10 : white_80);
        if (made) graphics.fill_path(gradient, outline);
        if (pen.create(to_argb(0, 70))) graphics.draw_path(pen, outline);
    } else {
        gfx::LinearGradientBrush gradient;
        const gfx::ARGB bright = to_argb(0xFFFFFF, 220), soft = to_argb(0xFFFFFF, look.tint_alpha);
        if (gradient.create(from, to, leading ? bright : soft, leading ? soft : bright))
            graphics.fill_path(gradient, outline);
        if (pen.create(to_argb(0, 120))) graphics.draw_path(pen, outline);
        // The light line sits one pixel inside the dark one. On top and left tabs it gives up less
        // in the direction of the page, so it runs right up to the page edge and leaves no gap
        // there.
        float inner_w = w - 3, inner_h = h - 3;
        if (side == TabSide::top) inner_h = h - 1;
        if (side == TabSide::left) inner_w = w - 1;
        gfx::GraphicsPath highlight;
        gfx::Pen light;
        if (tab_outline(highlight, side, x + 1, y + 1, inner_w, inner_h, ui::pxf(3)) && light.create(to_argb(0xFFFFFF, 120)))
            graphics.draw_path(light, highlight);
    }

    gfx::SolidBrush ink;
    gfx::StringFormat format;
    const gfx::Font* font = pixel_font(look.font, graphics);
    const bool vertical = side == TabSide::left || on_right;
    // The caption comes last, so a missing font or failed format costs only the text; the tab's
    // shape is already drawn.
    if (text.empty() || !font || !ink.create(to_argb(look.text_colour, 255)) ||
        !format.create(Gdiplus::StringFormatFlagsMeasureTrailingSpaces) ||
        !format.set_align(Gdiplus::StringAlignmentCenter) || !format.set_line_align(Gdiplus::StringAlignmentCenter) ||
        (vertical && !format.set_flags(Gdiplus::StringFormatFlagsDirectionVertical)))
        return;
    graphics.draw_string(text, *font, ink, gfx::RectF{x, y + ui::pxf(3), w, h - ui::pxf(2)}, &format);
}

}  // namespace

std::size_t skin_container(HWND window, bool paint_enabled, COLORREF tint_colour, int tint_alpha, bool framed) {
    const std::size_t owner = find_owner_record(window);
    // A skinned window is no container of its own record.
    if (!owner || find_window_record(window)) return 0;
    {
        const std::vector<ContainerSkin>& tabs = record_at(owner).tabs;
        // Skinning the same window again returns its existing number and ignores the new
        // arguments.
        for (std::size_t i = 0; i < tabs.size(); ++i)
            if (tabs[i].hwnd == window) return i + 1;
    }
    ContainerSkin entry;
    entry.hwnd = window;
    entry.tint_colour = tint_colour;
    entry.tint_alpha = tint_alpha;
    entry.framed = framed;
    entry.paint_enabled = paint_enabled;
    RECT client;
    ::GetClientRect(window, &client);
    entry.painted_width = client.right;
    entry.painted_height = client.bottom;
    const bool tab_control = is_tab_control(window);
    // These two are painted whatever the caller asked for, and they need a font because they draw
    // text.
    if (tab_control || is_group_box(window)) {
        entry.paint_enabled = true;
        entry.kind = tab_control ? ContainerKind::tab_control : ContainerKind::group_box;
        entry.font = read_font_info(window);
    }
    entry.docked_children.push_back(DockedChild());
    entry.repaint_needed = true;

    std::vector<ContainerSkin>& tabs = record_at(owner).tabs;
    tabs.push_back(std::move(entry));
    // Numbers start at 1, leaving 0 to report failure. It is taken now because the installers
    // below may append more containers, after which size() would no longer be this one's number.
    const std::size_t index = tabs.size();
    // Entry and properties are complete before the handler goes in, so its first message can
    // already find them.
    set_property(window, kPropIndex, INT_PTR(index));
    set_property(window, kPropOwner, INT_PTR(owner));
    set_property(window, kPropNestedHost, reinterpret_cast<INT_PTR>(nearest_host_above(window)));

    // The children join the record's lists (a toolbar among them may add
    // containers of its own after this one).
    run_control_installers(owner, window);

    // Without the handler nothing would drop the entry later, so it is taken out again at once.
    if (!win::install_subclass<container_handler>(window, kPropPreviousProc, nullptr, &drop_entry)) {
        drop_entry(window, nullptr);
        return 0;
    }
    return index;
}

void remove_container(std::size_t record, std::size_t container) {
    if (!engine().registry.valid_index(record)) return;
    const std::vector<ContainerSkin>& tabs = record_at(record).tabs;
    if (container < 1 || container > tabs.size()) return;
    // The handle is copied out first, because removing the subclass erases the entry it came from.
    HWND window = tabs[container - 1].hwnd;
    // The subclassing's end drops the entry; one that never got its
    // procedure goes here.
    if (!win::remove_subclass(window, container_handler)) drop_entry(window, nullptr);
}

RECT tab_page_rect(HWND tab_control) {
    RECT client = {};
    ::GetClientRect(tab_control, &client);
    // As the painter draws it: without a selected tab the page is the
    // whole client area.
    RECT item = {};
    // Each query runs only if the one before it succeeded. Tab 0 is measured in place of the
    // selected one, since the page depends only on the thickness of a row and not on where the tab
    // lies.
    const bool has_tabs = ::SendMessageW(tab_control, TCM_GETITEMCOUNT, 0, 0) > 0 &&
                          ::SendMessageW(tab_control, TCM_GETCURSEL, 0, 0) >= 0 &&
                          ::SendMessageW(tab_control, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    const int rows = int(::SendMessageW(tab_control, TCM_GETROWCOUNT, 0, 0));
    const TabSide side = tab_side(std::uint32_t(::GetWindowLongPtrW(tab_control, GWL_STYLE)));
    return rect_of(tab_page_box(side, box_of(client), rows, item.right - item.left, item.bottom - item.top, has_tabs));
}

void paint_tab_control(HWND window, HDC dc) {
    std::size_t record = 0;
    const ContainerSkin* entry = container_of(window, &record);
    if (!entry || !dc) return;
    // The values are copied before the control is sent anything, since its answers can run code
    // that changes the tabs list.
    TabLook look;
    look.font = entry->font;
    look.tint_colour = entry->tint_colour;
    look.tint_alpha = entry->tint_alpha;
    const bool on_container = on_container_of(window, record);
    look.tinted = has_tint(entry->tint_colour) && !on_container;
    look.text_colour = COLORREF(property_value(window, kPropTextColour));

    const int count = int(::SendMessageW(window, TCM_GETITEMCOUNT, 0, 0));
    const int selected = int(::SendMessageW(window, TCM_GETCURSEL, 0, 0));
    const int rows = int(::SendMessageW(window, TCM_GETROWCOUNT, 0, 0));
    const TabSide side = tab_side(std::uint32_t(::GetWindowLongPtrW(window, GWL_STYLE)));
    RECT client;
    ::GetClientRect(window, &client);
    // Without a selected tab there is no tab to size the page by, and no joint.
    RECT s = {};
    // Count and selection come from separate messages, so the index is checked against the count
    // before its rectangle is requested.
    const bool has_selection = count > 0 && selected >= 0 && selected < count &&
                               ::SendMessageW(window, TCM_GETITEMRECT, WPARAM(selected), reinterpret_cast<LPARAM>(&s));
    const Box page = tab_page_box(side, box_of(client), rows, s.right - s.left, s.bottom - s.top, has_selection);

    {
        // The page frame goes first and the tabs over it. The block ends the GDI+ object before
        // the joint below is copied into the same DC with GDI.
        gfx::Graphics graphics;
        if (!graphics.from_dc(dc) || !graphics.set_smoothing_mode(Gdiplus::SmoothingModeAntiAlias)) return;
        gfx::GraphicsPath outer, inner;
        gfx::Pen dark, light;
        if (outer.create() &&
            rounded_rect_path(outer, float(page.left), float(page.top), float(page.width() - 1),
                              float(page.height() - 1), ui::px(5)) &&
            dark.create(to_argb(0, 80)))
            graphics.draw_path(dark, outer);
        if (inner.create() &&
            rounded_rect_path(inner, float(page.left + 1), float(page.top + 1), float(page.width() - 3),
                              float(page.height() - 3), ui::px(5)) &&
            light.create(to_argb(0xFFFFFF, 120)))
            graphics.draw_path(light, inner);
        for (int i = 0; i < count; ++i) paint_tab_item(graphics, window, i, i == selected, side, look);
    }

    if (!has_selection) return;
    const Box joint = tab_joint_box(side, box_of(s));
    // One pixel is kept at either end of the strip, so a top tab 40 wide gives a joint of 38, and
    // one of 2 or less gives none.
    if (joint.empty()) return;
    // The piece has its own origin at 0, 0, so the tint and the copy start from there and only the
    // destination uses the joint's position.
    win::BitmapDC piece = compose_background(window, rect_of(joint));
    if (!piece) return;
    if (joint_takes_tint(side, look.tint_colour, on_container)) {
        gfx::Graphics graphics;
        gfx::SolidBrush tint;
        if (graphics.from_dc(piece.get()) && tint.create(to_argb(look.tint_colour, look.tint_alpha)))
            graphics.fill_rectangle_i(tint, 0, 0, joint.width(), joint.height());
    }
    ::BitBlt(dc, joint.left, joint.top, joint.width(), joint.height(), piece.get(), 0, 0, SRCCOPY);
}

void paint_container(std::size_t record, std::size_t container) {
    const PaintScope scope;
    if (!engine().registry.valid_index(record)) return;
    if (container < 1 || container > record_at(record).tabs.size()) return;
    // What is needed from the entry is copied out here; after the background is composed this
    // reference is not used again.
    const ContainerSkin& entry = record_at(record).tabs[container - 1];
    HWND window = entry.hwnd;
    const ContainerKind kind = entry.kind;
    const bool framed = entry.framed;
    RECT client;
    ::GetClientRect(window, &client);
    const int w = client.right, h = client.bottom;
    win::BitmapDC image = compose_background(window, client);
    if (!image) return;

    if (kind == ContainerKind::group_box) {
        // The group box painter gets the record and number and finds the entry itself.
        paint_group_box(record, container, image.get());
    } else if (is_tab_control(window)) {
        paint_tab_control(window, image.get());
    } else if (framed) {
        // A dark line with a light one a pixel inside it: a 100 by 50 panel gets outlines of 99 by
        // 49 at 0, 0 and 97 by 47 at 1, 1.
        gfx::Graphics graphics;
        gfx::GraphicsPath outer, inner;
        gfx::Pen dark, light;
        if (graphics.from_dc(image.get()) && graphics.set_smoothing_mode(Gdiplus::SmoothingModeAntiAlias)) {
            if (outer.create() && rounded_rect_path(outer, 0, 0, float(w - 1), float(h - 1), ui::px(5)) &&
                dark.create(to_argb(0, 40)))
                graphics.draw_path(dark, outer);
            if (inner.create() && rounded_rect_path(inner, 1, 1, float(w - 3), float(h - 3), ui::px(3)) &&
                light.create(to_argb(0xFFFFFF, 100)))
                graphics.draw_path(light, inner);
        }
    }

    // The picture goes to the composite as well as the screen, which is what lets on_paint answer
    // later paints by copying it back.
    mirror_to_composite(window, image.get(), false, false);
    {
        ChildClippedDC screen(window);
        if (screen) ::BitBlt(screen.get(), 0, 0, w, h, image.get(), 0, 0, SRCCOPY);
    }
    // Looked up again: the painters may have reached the record's lists.
    if (ContainerSkin* painted = container_of(window)) {
        // Cleared only once the picture exists. When composing fails the function has returned
        // earlier with the flags still set, so the next WM_PAINT tries again.
        painted->repaint_needed = painted->child_moved = painted->dirty = false;
        // From now on WM_SHOWWINDOW can rely on the composite.
        painted->painted_once = true;
        painted->painted_width = w;
        painted->painted_height = h;
    }
}

}  // namespace skin
