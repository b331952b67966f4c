/*
 * Draws a group box as two nested rounded outlines with a centred caption. caption_rect alone
 * decides where the caption goes: painting uses it to clear the gap and set the text, and
 * group_caption_rect reports the same rectangle to callers. The order of painting matters:
 * outlines first, then the background over the caption's rectangle, then the text.
 */
#include "skin/controls/group_box.h"

#include "base/ui_scale.h"
#include "gfx/brushes.h"
#include "gfx/graphics.h"
#include "gfx/path.h"
#include "gfx/pen.h"
#include "gfx/text.h"
#include "skin/background.h"
#include "skin/controls/container_layout.h"
#include "skin/controls/control_common.h"
#include "skin/controls/pixel_font.h"
#include "skin/paint.h"
#include "skin/rounded_rect.h"

namespace skin {

namespace {

bool outline(gfx::Graphics& graphics, float x, float y, float w, float h, int corner, gfx::ARGB colour) {
    gfx::GraphicsPath path;
    gfx::Pen pen;
    return path.create() && rounded_rect_path(path, x, y, w, h, corner) && pen.create(colour) &&
           graphics.draw_path(pen, path);
}

bool caption_format(gfx::StringFormat& format) {
    return format.create(0) && format.set_align(Gdiplus::StringAlignmentCenter);
}

// The caption's rectangle: as wide as the screen sets the caption, rounded
// down, plus 1 (an empty caption is 1 wide), where the alignment bits put it.
RECT caption_rect(HWND window, const FontInfo& info, const Text& caption) {
    // This stays 1 when the caption is empty or a step of the measuring fails; a measured width of
    // 42.7 gives 43.
    int n = 1;
    // Measuring on the screen's DC keeps the width independent of the DC being painted, so both
    // callers get the same rectangle.
    win::WindowDC screen(nullptr);
    gfx::Graphics graphics;
    gfx::StringFormat format;
    gfx::RectF bounds;
    if (!caption.empty() && screen && graphics.from_dc(screen.get()) && caption_format(format)) {
        const gfx::Font* font = pixel_font(info, graphics);
        if (font && graphics.measure_string(caption, *font, gfx::RectF{0, 0, 32768, 32768}, &format, bounds))
            n = int(bounds.width) + 1;
    }
    RECT client;
    ::GetClientRect(window, &client);
    const int x =
        group_caption_left(std::uint32_t(::GetWindowLongPtrW(window, GWL_STYLE)), client.right, n, ui::px(10));
    // With a font size of 12 and ui::px(3) at 3, the rectangle runs from y = 1 to y = 16.
    return RECT{x, 1, x + n, 1 + info.size + ui::px(3)};
}

}  // namespace

RECT group_caption_rect(HWND group_box) {
    const ContainerSkin* entry = element_of(group_box, &WindowSkinRecord::tabs);
    if (!entry || entry->kind != ContainerKind::group_box) return RECT{};
    const FontInfo info = entry->font;
    return caption_rect(group_box, info, window_text(group_box));
}

void paint_group_box(std::size_t record, std::size_t container, HDC dc) {
    // `container` is 1-based while the list is 0-based, hence the lower bound of 1 and the
    // subtraction below.
    if (!dc || !engine().registry.valid_index(record) || container < 1 || container > record_at(record).tabs.size())
        return;
    const ContainerSkin& entry = record_at(record).tabs[container - 1];
    HWND window = entry.hwnd;
    const FontInfo info = entry.font;
    RECT client;
    ::GetClientRect(window, &client);
    const int w = client.right, h = client.bottom;
    {
        // The block ends this Graphics before the background is composed into the same DC.
        gfx::Graphics graphics;
        if (!graphics.from_dc(dc)) return;
        graphics.set_smoothing_mode(Gdiplus::SmoothingModeAntiAlias);
        // The frame's top runs through the caption's middle.
        const float top = ui::pxf(5);
        // With a client area of 100 by 60 and top at 5, the outer line spans 0 to 99 and 5 to 59,
        // the inner one 1 to 98 and 6 to 58.
        outline(graphics, 0, top, float(w - 1), float(h - 1) - top, ui::px(5), to_argb(0, 40));
        outline(graphics, 1, top + 1, float(w - 3), float(h - 3) - top, ui::px(3), to_argb(0xFFFFFF, 90));
    }

    const Text caption = window_text(window);
    const RECT rect = caption_rect(window, info, caption);
    // The frame lines under the caption give way to the background.
    compose_background_into(window, dc, rect);
    // An empty caption has still had its strip, 1 pixel wide, filled with background above.
    if (caption.empty()) return;
    gfx::Graphics graphics;
    gfx::StringFormat format;
    gfx::SolidBrush ink;
    if (!graphics.from_dc(dc) || !caption_format(format) ||
        !ink.create(to_argb(COLORREF(property_value(window, kPropTextColour)), 255)))
        return;
    if (const gfx::Font* font = pixel_font(info, graphics))
        graphics.draw_string(caption, *font, ink,
                             gfx::RectF{float(rect.left), float(rect.top), float(rect.right - rect.left),
                                        float(rect.bottom - rect.top)},
                             &format);
}

}  // namespace skin
