/*
 * Draws combo boxes whole from the skin. skin_combos registers each one in the window's record and
 * installs combo_handler, which turns focus, mouse, text and paint messages into calls of
 * paint_combo. That function composes the background, draws frame, button and text into an
 * off-screen image, and copies it out with the key colour skipped, so child windows stay visible.
 * Hover is kept in the record as a control number and a kind, focus in the combo box's element.
 * Because painting sends messages that can change the lists, elements and records are looked up
 * again afterwards.
 */
#include "skin/controls/combo_boxes.h"

#include "base/ui_scale.h"
#include "gfx/brushes.h"
#include "gfx/graphics.h"
#include "gfx/path.h"
#include "gfx/pen.h"
#include "resources/resource_ids.h"
#include "skin/background.h"
#include "skin/controls/child_messages.h"
#include "skin/controls/control_common.h"
#include "skin/controls/edits.h"
#include "skin/controls/pixel_font.h"
#include "skin/paint.h"
#include "skin/rounded_rect.h"
#include "skin/window_layout.h"

#include <vector>

namespace skin {

namespace {

// The hover kind combo boxes write into their record.
constexpr int kComboHotKind = 3;
// Pixels of this colour in a combo box's image are its children's: they are
// not copied over them.
constexpr COLORREF kColourKey = RGB(255, 0, 255);
// The same magenta as kColourKey in GDI+ form and fully opaque, so a cleared area holds exactly
// the value TransparentBlt skips.
constexpr gfx::ARGB kColourKeyArgb = 0xFFFF00FF;

// Declared ahead because pass_on hands the handler's own address to call_previous.
LRESULT CALLBACK combo_handler(HWND combo, UINT message, WPARAM wparam, LPARAM lparam);

LRESULT pass_on(HWND combo, UINT message, WPARAM wparam, LPARAM lparam) {
    return win::call_previous(combo, combo_handler, message, wparam, lparam);
}

// Null for a drop-down list, which has no edit; WM_KILLFOCUS uses that to tell the kinds apart.
HWND inner_edit(HWND combo) { return ::FindWindowExW(combo, nullptr, L"Edit", nullptr); }

// The handle comes from a message parameter and may be any value, so it must be a live window
// directly under this combo box before it is used.
bool is_own_child(HWND combo, HWND child) { return child && ::IsWindow(child) && ::GetParent(child) == combo; }

// The combo box is hot while it is the control that last drew its hover
// state in its record.
bool is_hot(HWND combo) {
    std::size_t index = 0;
    if (!element_of(combo, &WindowSkinRecord::combo_boxes, &index)) return false;
    const WindowSkinRecord& record = record_at(index);
    return record.hot_kind == kComboHotKind && record.hot_control == property_value(combo, kPropIndex);
}

// A child's rectangle in the combo box's window coordinates.
RECT child_rect(HWND combo, HWND child) {
    // Both rectangles are in screen coordinates, so subtracting the combo box's corner gives
    // offsets from its window corner, as the whole-window image needs. With the combo box at (100,
    // 50), an edit at (103, 53) lands at (3, 3).
    RECT outer, rect;
    ::GetWindowRect(combo, &outer);
    ::GetWindowRect(child, &rect);
    ::OffsetRect(&rect, -outer.left, -outer.top);
    return rect;
}

// A clear fills the whole clip area, so the clip is narrowed to the rectangle first and reset
// after, or later drawing would stay confined to it. An empty or inverted rectangle, such as a
// tiny list after deflating, is skipped.
void clear_to_key(gfx::Graphics& graphics, const RECT& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    graphics.set_clip_rect_i(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    graphics.clear(kColourKeyArgb);
    graphics.reset_clip();
}

// The areas the children show through: every child of a simple combo box
// (its list less a 2-pixel ring, with a line above it), the edit of a
// drop-down one.
void clear_child_areas(gfx::Graphics& graphics, HWND combo, LONG_PTR style) {
    // Bit 0 is set in CBS_SIMPLE (1) and also in CBS_DROPDOWNLIST (3). A drop-down list's list is
    // a popup and it has no edit, so the loop normally finds nothing there. CBS_DROPDOWN (2) takes
    // the second branch.
    if (style & 0x1) {
        for (HWND child = ::GetWindow(combo, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            RECT rect = child_rect(combo, child);
            if (!class_is(child, "ComboLBox")) {
                clear_to_key(graphics, rect);
                continue;
            }
            ::InflateRect(&rect, -2, -2);
            clear_to_key(graphics, rect);
            // Drawn after the clear and one row above it, so the key colour does not wipe it out:
            // a list starting at y 20 is cleared from 22 and gets its line at 21.
            gfx::Pen line;
            if (line.create(to_argb(0, 80), 1.0f))
                graphics.draw_line_i(line, rect.left, rect.top - 1, rect.right - 1, rect.top - 1);
        }
    } else if (style & 0x2) {
        if (HWND edit = inner_edit(combo)) clear_to_key(graphics, child_rect(combo, edit));
    }
}

// A picture for the current state wins, then the normal picture; the button is drawn by hand only
// when the element has neither.
void draw_drop_button(gfx::Graphics& graphics, HWND combo, const COMBOBOXINFO& info, bool hot,
                      const ComboSkin& element) {
    const RECT& button = info.rcButton;
    const int w = button.right - button.left, h = button.bottom - button.top;
    if (w <= 0 || h <= 0) return;
    const COLORREF accent = engine().theme.accent_colour;

    // Index into button_faces: 0 normal, 1 hover, 2 pressed, 3 disabled. The order of the tests is
    // the priority, so a disabled combo box shows as disabled even under the pointer.
    std::size_t state = 0;
    if (!::IsWindowEnabled(combo))
        state = 3;
    else if (info.stateButton & STATE_SYSTEM_PRESSED)
        state = 2;
    else if (hot)
        state = 1;
    const gfx::Bitmap* face = element.button_faces[state] ? element.button_faces[state].get()
                                                           : element.button_faces[0].get();
    if (face) {
        graphics.draw_image_rect_i(*face, button.left, button.top, w, h);
        return;
    }

    graphics.set_smoothing_mode(Gdiplus::SmoothingModeAntiAlias);
    // GDI+ outlines cover their far edges, so the frame takes w - 1 and h - 1, and the fill inside
    // it w - 2 and h - 2. A 17 by 20 button gets an outline of 16 by 19 and a fill of 15 by 18.
    gfx::GraphicsPath outline, inner;
    gfx::Pen pen;
    if (outline.create() &&
        rounded_rect_path(outline, float(button.left), float(button.top), float(w - 1), float(h - 1), ui::px(4)) &&
        pen.create(hot ? to_argb(accent, 200) : to_argb(0, 35), 1.0f))
        graphics.draw_path(pen, outline);
    // The gradient is mirrored beyond its area, since plain tiling can leave a line of the
    // opposite end colour along the edge.
    gfx::LinearGradientBrush fill;
    const gfx::RectF area{float(button.left + 1), float(button.top + 1), float(w - 2), float(h - 2)};
    if (inner.create() && rounded_rect_path(inner, area.x, area.y, area.width, area.height, 1) &&
        fill.from_rect(area, hot ? to_argb(0xFFFFFF, 100) : to_argb(0xFFFFFF, 30),
                       hot ? to_argb(accent, 100) : to_argb(0xFFFFFF, 60), Gdiplus::LinearGradientModeVertical) &&
        fill.set_wrap_mode(Gdiplus::WrapModeTileFlipXY))
        graphics.fill_path(fill, inner);
    graphics.set_smoothing_mode(Gdiplus::SmoothingModeNone);

    if (const auto glyph = engine_display_picture(IDR_ARROW_DOWN_PNG)) {
        // Halved as a float, so an odd remainder is kept: an 8-pixel glyph in a 17-pixel button
        // starts 4.5 pixels in.
        const float x = float(button.left) + float(w - glyph->width()) / 2.0f;
        const float y = float(button.top) + float(h - glyph->height()) / 2.0f;
        graphics.draw_image(*glyph, x, y);
    }
}

// Everything the combo box's picture shows besides its background.
PaintInputs combo_inputs(HWND combo, LONG_PTR style, int w, int h, bool hot, const ComboSkin& look,
                         const COMBOBOXINFO& info, bool has_info) {
    // When the memo can replay a picture for these inputs, paint_combo skips the drawing. Anything
    // new that the drawing depends on must therefore be added here too, or a change of it would
    // not show.
    PaintInputs inputs;
    inputs.add(w).add(h).add(style).add(hot).add(look.focused).add(engine().theme.accent_colour)
        .add(transparent_mode()).add(engine().control_alpha).add(::IsWindowEnabled(combo)).add(has_info);
    if (has_info) inputs.add(info.rcButton).add(info.stateButton);
    for (const auto& face : look.button_faces) inputs.add_object(face);
    for (HWND child = ::GetWindow(combo, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        inputs.add(child_rect(combo, child)).add(class_is(child, "ComboLBox"));
    // Text and its colour count only for the kind that draws them; for the others they would force
    // needless redraws while the user types.
    if ((style & 0x3) == CBS_DROPDOWNLIST)
        inputs.add(window_text(combo)).add(property_value(combo, kPropTextColour));
    return inputs;
}

void draw_selected_text(gfx::Graphics& graphics, HWND combo, int w, int h) {
    const Text text = window_text(combo);
    if (text.empty()) return;
    gfx::StringFormat format;
    gfx::SolidBrush ink;
    // The font is FontInfo's default with its size scaled for the display, not one read from the
    // control.
    FontInfo fallback;
    fallback.size = ui::px(fallback.size);
    const gfx::Font* font = pixel_font(fallback, graphics);
    if (!font || !format.create() || !ink.create(to_argb(COLORREF(property_value(combo, kPropTextColour)))))
        return;
    // The text box starts at x 2 and is w - 17 wide, which keeps it off the drop button. At 96 DPI
    // a combo box 100 wide and 24 high gets text from x 2 to 85, starting at y 6.
    graphics.set_text_rendering_hint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    graphics.draw_string(text, *font, ink,
                         {ui::pxf(2), float((h - ui::px(12)) / 2), float(w - ui::px(17)), float(h - ui::px(4))},
                         &format);
}

LRESULT colour_answer(HWND combo, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND child = reinterpret_cast<HWND>(lparam);
    HDC dc = reinterpret_cast<HDC>(wparam);
    if (!transparent_mode() || !dc || !is_own_child(combo, child)) return pass_on(combo, message, wparam, lparam);
    ::SetTextColor(dc, COLORREF(property_value(child, kPropTextColour)));
    ::SetBkMode(dc, TRANSPARENT);
    // The brush stays with the child's property and is not the caller's to delete: the next
    // request replaces it, and WM_DESTROY below releases the last one.
    return reinterpret_cast<LRESULT>(control_background_brush(child));
}

LRESULT CALLBACK combo_handler(HWND combo, UINT message, WPARAM wparam, LPARAM lparam) {
    const PaintScope scope(paints_on(message));
    switch (message) {
    case WM_SETFOCUS:
        if (ComboSkin* element = element_of(combo, &WindowSkinRecord::combo_boxes)) element->focused = true;
        paint_combo(combo, false);
        break;
    case WM_KILLFOCUS: {
        if (ComboSkin* element = element_of(combo, &WindowSkinRecord::combo_boxes)) element->focused = false;
        // A combo box with an edit hands the focus on to it as soon as it gets it, so a repaint
        // here would at once undo the accent frame WM_SETFOCUS has just painted. Without an edit
        // the previous procedure runs first, so the skin is painted over whatever it draws.
        if (inner_edit(combo)) break;
        const LRESULT result = pass_on(combo, message, wparam, lparam);
        paint_combo(combo, false);
        return result;
    }
    case WM_SETTEXT: {
        // The caller learns whether the text was taken.
        const LRESULT result = pass_on(combo, message, wparam, lparam);
        if (HWND edit = inner_edit(combo)) ::InvalidateRect(edit, nullptr, TRUE);
        paint_combo(combo, is_hot(combo));
        return result;
    }
    // Answered without the previous procedure, which would draw the standard look over the skin.
    case WM_PAINT: {
        win::PaintDC paint(combo);
        paint_combo(combo, is_hot(combo), std::nullopt, paint.get());
        return 0;
    }
    case WM_ERASEBKGND:
        if (wparam) ::SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
        // Reporting the background as erased keeps the system from filling it before the skin's
        // image arrives, which would flicker.
        return 1;
    case WM_WINDOWPOSCHANGING:
        mark_parent_moved(combo);
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        return colour_answer(combo, message, wparam, lparam);
    case WM_COMMAND: {
        HWND sender = reinterpret_cast<HWND>(lparam);
        const UINT code = HIWORD(wparam);
        // The edit lets the skin show through, so after a change or scroll it must be erased as
        // well as redrawn, or old glyphs would remain under the new ones. The notification still
        // goes on to the combo box.
        const EngineState& state = engine();
        if (state.skin_push_buttons && state.control_alpha_set && is_own_child(combo, sender) &&
            class_is(sender, "Edit") &&
            (code == EN_VSCROLL || code == EN_HSCROLL || code == EN_CHANGE || code == EN_UPDATE))
            ::InvalidateRect(sender, nullptr, TRUE);
        break;
    }
    case WM_NCPAINT:
        // The frame is the skin's; only what the system adds (scroll bars)
        // is left to the default, over the whole window.
        return ::DefWindowProcW(combo, WM_NCPAINT, 1, lparam);
    // The list is emptied first, so the repaint shows the combo box without its old selection.
    case CB_RESETCONTENT: {
        const LRESULT result = pass_on(combo, message, wparam, lparam);
        paint_combo(combo, is_hot(combo));
        return result;
    }
    case WM_MOUSEMOVE: {
        std::size_t index = 0;
        if (!element_of(combo, &WindowSkinRecord::combo_boxes, &index)) break;
        track_mouse(combo);
        WindowSkinRecord& record = record_at(index);
        const int position = int(property_value(combo, kPropIndex));
        record.pointer_control = position;
        // Only the move that enters paints; while the record already names this combo box as hot,
        // further moves cost nothing. The record is fetched again after painting, because the
        // messages painting sends may have moved it.
        if (record.hot_control != position || record.hot_kind != kComboHotKind) {
            paint_combo(combo, true);
            WindowSkinRecord& same = record_at(index);
            same.hot_control = position;
            same.hot_kind = kComboHotKind;
        }
        break;
    }
    case WM_MOUSELEAVE: {
        std::size_t index = 0;
        if (!element_of(combo, &WindowSkinRecord::combo_boxes, &index)) break;
        paint_combo(combo, false);
        // hot_kind can stay as it is: is_hot needs both values to match, so clearing the number
        // ends the hover.
        record_at(index).hot_control = 0;
        break;
    }
    // A parent gets WM_DESTROY while its children still exist, so the walk still reaches them.
    // Taking the property away before deleting keeps the same brush from being deleted twice.
    case WM_DESTROY:
        // The background brushes handed to the children go with them,
        // whoever else would have released them.
        for (HWND child = ::GetWindow(combo, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (HANDLE brush = take_property(child, kPropBrush)) ::DeleteObject(static_cast<HGDIOBJ>(brush));
        break;
    default:
        break;
    }
    return pass_on(combo, message, wparam, lparam);
}

}  // namespace

void paint_combo(HWND combo, bool hot, std::optional<bool> focused, HDC target) {
    const PaintScope scope;
    ComboSkin* element = element_of(combo, &WindowSkinRecord::combo_boxes);
    if (!element || !::IsWindowVisible(combo)) return;
    if (focused) element->focused = *focused;
    const ComboSkin look = *element;  // the painter sends messages; the list may not stay put

    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    // If the combo box does not answer, the drop button is left out and the rest is still painted.
    const bool has_info = ::SendMessageW(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)) != 0;
    RECT outer;
    ::GetWindowRect(combo, &outer);
    const int w = outer.right - outer.left, h = outer.bottom - outer.top;
    if (w <= 0 || h <= 0) return;
    const LONG_PTR style = ::GetWindowLongPtrW(combo, GWL_STYLE);
    const COLORREF accent = engine().theme.accent_colour;

    win::BitmapDC image = compose_background(combo, RECT{0, 0, w, h});
    if (!image) return;
    PaintInputs inputs = combo_inputs(combo, style, w, h, hot, look, info, has_info);
    // Looked up again because the queries above sent messages. If the element has gone, the
    // picture is still drawn but not remembered.
    ComboSkin* again = element_of(combo, &WindowSkinRecord::combo_boxes);
    if (!again || !again->memo.replay(image, std::move(inputs))) {
        gfx::Graphics graphics;
        if (!graphics.from_dc(image.get())) return;
        // The order matters: the white veil covers the whole image, the child areas are then cut
        // out of it, and frame, button and text go on top.
        gfx::SolidBrush ground;
        if (ground.create(to_argb(0xFFFFFF, transparent_mode() ? engine().control_alpha : 255)))
            graphics.fill_rectangle_i(ground, 0, 0, w, h);
        clear_child_areas(graphics, combo, style);
        gfx::Pen frame;
        if (frame.create(hot || look.focused ? to_argb(accent, 200) : to_argb(0, 80), 1.0f))
            graphics.draw_rectangle_i(frame, 0, 0, w - 1, h - 1);
        if ((style & 0x2) && has_info) draw_drop_button(graphics, combo, info, hot, look);
        // Only a drop-down list shows its text through the skin; the other
        // kinds show theirs in their edit.
        if ((style & 0x3) == CBS_DROPDOWNLIST) draw_selected_text(graphics, combo, w, h);
        // GDI+ may hold drawing back until its object is released, so it ends before the image is
        // read through GDI.
        graphics.delete_();
        if ((again = element_of(combo, &WindowSkinRecord::combo_boxes))) again->memo.keep(image);
    }

    // Keeps a DC opened here alive until the function returns; a DC passed in stays the caller's
    // to release.
    std::optional<win::WindowDC> own;
    if (!target) target = own.emplace(combo).get();
    if (target) ::TransparentBlt(target, 0, 0, w, h, image.get(), 0, 0, w, h, kColourKey);
    // The children's areas are left out of the composite: they mirror themselves.
    mirror_to_composite(combo, image.get(), false, true);
}

void skin_combos(std::size_t index, const ChildWindows& children) {
    if (!engine().skin_push_buttons || !engine().registry.valid_index(index)) return;
    for (HWND combo : children.of_class("ComboBox")) {
        if (in_list(record_at(index).combo_boxes, combo)) continue;
        // The selected item's text is what the skin shows. An owner-drawn
        // list without strings keeps item data, not text, in its items.
        const LONG_PTR style = ::GetWindowLongPtrW(combo, GWL_STYLE);
        const bool has_strings = !(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (style & CBS_HASSTRINGS);
        const LRESULT selected = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
        // Without a selection the answer is CB_ERR (-1) and the text is left alone. The text is
        // set before combo_handler is installed, so this WM_SETTEXT does not pass through it.
        if (has_strings && selected >= 0) {
            const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, WPARAM(selected), 0);
            if (length >= 0) {
                // The reported length leaves out the terminator, hence the extra character.
                std::vector<wchar_t> text(std::size_t(length) + 1, L'\0');
                if (::SendMessageW(combo, CB_GETLBTEXT, WPARAM(selected), reinterpret_cast<LPARAM>(text.data())) >= 0)
                    ::SendMessageW(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.data()));
            }
        }
        ComboSkin element;
        element.hwnd = combo;
        if (!add_element<combo_handler, ComboSkin, &WindowSkinRecord::combo_boxes>(index, std::move(element)))
            continue;
        if (HWND edit = inner_edit(combo); edit && engine().control_alpha_set) skin_edit(index, edit);
    }
}

}  // namespace skin
