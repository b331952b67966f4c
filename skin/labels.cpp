#include "skin/labels.h"

#include "base/ui_scale.h"

#include "base/window_subclass.h"
#include "skin/background.h"
#include "skin/engine.h"
#include "skin/paint.h"

#include <windowsx.h>

#include <memory>

namespace skin {

namespace {

LRESULT CALLBACK label_handler(HWND label, UINT message, WPARAM wparam, LPARAM lparam);

// The label's entry, found through its "Hw_FuID" and "Hw_lbID" and checked
// to be this label's.
LabelEntry* label_entry(HWND label, std::size_t* owner_index = nullptr) {
    const auto owner = static_cast<std::size_t>(read_property(label, kPropOwner));
    const auto position = static_cast<std::size_t>(read_property(label, kPropIndex));
    if (!engine().registry.valid_index(owner)) return nullptr;
    std::vector<LabelEntry>& labels = record_at(owner).labels;
    if (position < 1 || position > labels.size() || labels[position - 1].hwnd != label) return nullptr;
    if (owner_index) *owner_index = owner;
    return &labels[position - 1];
}

void apply(LabelEntry& entry, const LabelOptions& options) {
    if (options.font) entry.font = *options.font;
    if (options.font_size) entry.font_size = *options.font_size;
    if (options.font_style) entry.font_style = *options.font_style;
    if (options.text_colour) entry.text_colour = *options.text_colour;
    if (options.glow_colour) entry.glow_colour = COLORREF(*options.glow_colour);
    if (options.align) entry.align = *options.align;
    if (options.line_align) entry.line_align = *options.line_align;
    if (options.wrap) entry.wrap = *options.wrap;
    entry.glow = entry.glow_colour != static_cast<COLORREF>(-1);
}

void draw_text(gfx::Graphics& graphics, const LabelEntry& entry, const Text& text, const gfx::RectF& box,
               const TextStyle& style) {
    if (entry.glow)
        draw_glow_text(graphics, text, box, entry.text_colour, entry.glow_colour, style, 4);
    else
        draw_plain_text(graphics, text, box, entry.text_colour, style);
}

// Draws the label over the background under it, mirrors it into the
// composite and shows it (on `paint_dc` when given, which stays the caller's).
void paint_label(HWND label, LabelEntry& entry, const Text* new_text, HDC paint_dc) {
    const Text text = new_text ? *new_text : window_text(label);
    RECT client;
    ::GetClientRect(label, &client);
    win::BitmapDC image = compose_background(label, client);
    if (!image) return;
    {
        gfx::Graphics graphics;
        if (!graphics.from_dc(image.get())) return;
        TextStyle style;
        style.font = entry.font;
        style.size = float(entry.font_size);
        style.bold = entry.font_style == 1;
        style.align = entry.align;
        style.line_align = entry.line_align;
        style.no_wrap = !entry.wrap;
        const float left = -float(ui::px(2)), width = float(client.right + ui::px(8));
        if (entry.lines && entry.lines->source == text) {
            // Laid out by the label's owner: each line where it was placed.
            style.size = entry.lines->font_size;
            style.line_align = 0;
            style.no_wrap = true;
            for (const LabelLine& line : entry.lines->lines)
                draw_text(graphics, entry, line.text, {left, line.y, width, entry.lines->line_height}, style);
        } else {
            const gfx::RectF box{left, 0, width, float(client.bottom)};
            // A text taller than its label starts at the top: centred, it would
            // lose its first lines, the ones that matter most.
            if (style.line_align != 0 && text_height(graphics, text, box.width, style) > box.height)
                style.line_align = 0;
            draw_text(graphics, entry, text, box, style);
        }
    }
    mirror_to_composite(label, image.get(), false, false);
    ChildClippedDC screen(label, paint_dc);
    if (screen) ::BitBlt(screen.get(), 0, 0, client.right, client.bottom, image.get(), 0, 0, SRCCOPY);
    entry.dirty = false;
}

// The laid-out line under a point of the label's client area that has a tip.
const LabelLine* tipped_line_at(const LabelEntry& entry, POINT point) {
    if (!entry.lines) return nullptr;
    for (const LabelLine& line : entry.lines->lines)
        if (!line.tip.empty() && point.y >= line.y && point.y < line.y + entry.lines->line_height) return &line;
    return nullptr;
}

// One tool per tipped line, across the label's whole width.
void make_tips(HWND label, LabelEntry& entry) {
    entry.tips.reset();
    if (!entry.lines) return;
    UINT_PTR id = 0;
    for (const LabelLine& line : entry.lines->lines) {
        ++id;
        if (line.tip.empty()) continue;
        if (!entry.tips) {
            entry.tips = std::make_unique<gfx::TooltipWindow>();
            if (!entry.tips->create(label, false, true)) {
                entry.tips.reset();
                return;
            }
        }
        const RECT rect{0, LONG(line.y), 0x7FFF, LONG(line.y + entry.lines->line_height)};
        entry.tips->add_tool(rect, true, line.tip, id);
    }
}

// A label that goes before its window takes its entry along; the labels
// after it move up one place.
void drop_label(HWND label, void*) {
    std::size_t owner = 0;
    if (!label_entry(label, &owner)) return;
    std::vector<LabelEntry>& labels = record_at(owner).labels;
    const auto position = static_cast<std::size_t>(read_property(label, kPropIndex));
    labels.erase(labels.begin() + static_cast<std::ptrdiff_t>(position - 1));
    for (std::size_t i = position - 1; i < labels.size(); ++i)
        write_property(labels[i].hwnd, kPropIndex, static_cast<INT_PTR>(i + 1));
    take_property(label, kPropIndex);
    take_property(label, kPropOwner);
}

LRESULT pass_on(HWND label, UINT message, WPARAM wparam, LPARAM lparam) {
    return win::call_previous(label, label_handler, message, wparam, lparam);
}

LRESULT CALLBACK label_handler(HWND label, UINT message, WPARAM wparam, LPARAM lparam) {
    std::size_t owner = 0;
    LabelEntry* entry = label_entry(label, &owner);
    if (!entry) return pass_on(label, message, wparam, lparam);
    if (entry->tips) entry->tips->relay(message, wparam, lparam);
    switch (message) {
    case WM_SETTEXT: {
        // The control stores the text first (some systems' statics paint
        // themselves right then); the engine's look goes over it. A hidden
        // label is drawn when it shows: its look must not reach the
        // composite before.
        const LRESULT result = pass_on(label, message, wparam, lparam);
        if (!(entry = label_entry(label))) return result;
        if (lparam && ::IsWindowVisible(label)) {
            const Text text = gbk::from_wide(reinterpret_cast<const wchar_t*>(lparam));
            paint_label(label, *entry, &text, nullptr);
        } else {
            entry->dirty = true;
        }
        return result;
    }
    case WM_PAINT: {
        {
            win::PaintDC paint(label);
            if (entry->dirty)
                paint_label(label, *entry, nullptr, paint.get());
            else
                restore_from_composite(label, false, false, paint.get());
        }
        return ::DefWindowProcW(label, WM_PAINT, 0, 0);
    }
    case WM_ERASEBKGND:
        ::SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
        if (!entry->dirty) {
            const WindowSkinRecord& record = record_at(owner);
            entry->dirty = record.moving ? record.sizing : record.active;
        }
        return 1;
    case WM_MOVE:
        entry->dirty = true;
        ::InvalidateRect(label, nullptr, FALSE);
        break;
    case WM_SHOWWINDOW:
        if (wparam) entry->dirty = true;
        break;
    case WM_SIZE:
        entry->dirty = true;
        break;
    case WM_WINDOWPOSCHANGING:
        mark_parent_moved(label);
        break;
    case WM_NCHITTEST: {
        // A label lets the pointer through to what is under it, except over
        // a line with a tip: the tip needs the pointer's moves.
        POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        if (entry->tips && ::ScreenToClient(label, &point) && tipped_line_at(*entry, point)) return HTCLIENT;
        break;
    }
    case WM_DESTROY:
        // The tooltip hooks itself onto the label for its tools: it lets go
        // while the label's procedures are still in place.
        entry->tips.reset();
        break;
    }
    return pass_on(label, message, wparam, lparam);
}

}  // namespace

int add_label(HWND label, const LabelOptions& options) {
    const std::size_t owner = find_owner_record(label);
    if (!owner || !::IsWindow(label)) return 0;
    if (label_entry(label)) return 1;
    if (!win::install_subclass<label_handler>(label, kPropPreviousProc, nullptr, drop_label)) return 0;
    std::vector<LabelEntry>& labels = record_at(owner).labels;
    LabelEntry entry;
    entry.hwnd = label;
    apply(entry, options);
    labels.push_back(std::move(entry));
    write_property(label, kPropOwner, static_cast<INT_PTR>(owner));
    write_property(label, kPropIndex, static_cast<INT_PTR>(labels.size()));
    ::InvalidateRect(label, nullptr, FALSE);
    return 1;
}

int set_label_lines(HWND label, LabelLines lines) {
    LabelEntry* entry = label_entry(label);
    if (!entry) return 0;
    if (lines.lines.empty())
        entry->lines.reset();
    else
        entry->lines = std::move(lines);
    make_tips(label, *entry);
    entry->dirty = true;
    ::InvalidateRect(label, nullptr, FALSE);
    return 1;
}

int style_label(HWND label, const LabelOptions& options) {
    LabelEntry* entry = label_entry(label);
    if (!entry) return 0;
    apply(*entry, options);
    entry->dirty = true;
    ::InvalidateRect(label, nullptr, FALSE);
    return 1;
}

}  // namespace skin
