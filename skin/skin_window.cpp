/*
 * Builds the skin record of a top-level window and puts it into service. Plain values go in first
 * (style bits, client size, options) and a record with a laid-out caption and status bar comes
 * out. That record is then moved into the registry, and the tooltips and control installers, which
 * work on the registered record, follow. An index of 0 means that no record was added.
 */
#include "skin/skin_window.h"

#include "base/ui_scale.h"
#include "resources/blobs.h"
#include "resources/resource_ids.h"
#include "skin/controls/control_common.h"
#include "skin/engine.h"
#include "skin/paint.h"
#include "skin/skinned_window.h"

namespace skin {

namespace {

// What a caption button shows. A glyph_alt of 0 marks a kind with a single picture.
struct ButtonLook {
    CaptionKind kind;
    int glyph;
    int glyph_alt;
    const char* tip;
};

// A kind without a case of its own gets the close look. The caller keeps the kind it asked for and
// takes just the pictures and the tip from here.
ButtonLook look_of(CaptionKind kind) {
    switch (kind) {
    case CaptionKind::help: return {kind, IDR_CAPTION_HELP_PNG, 0, "帮助"};
    case CaptionKind::main_menu: return {kind, IDR_CAPTION_MENU_PNG, 0, "主菜单"};
    case CaptionKind::minimise: return {kind, IDR_CAPTION_MIN_PNG, 0, "最小化"};
    case CaptionKind::maximise: return {kind, IDR_CAPTION_MAX_PNG, IDR_CAPTION_RESTORE_PNG, "最大化"};
    default: return {CaptionKind::close, IDR_CAPTION_CLOSE_PNG, 0, "关闭"};
    }
}

// Id 0 stands for no resource and gives an empty buffer without a lookup.
ByteBuffer embedded(int id) { return id ? resources::blob(id).copy() : ByteBuffer(); }

}  // namespace

WindowSkinRecord fill_window_record(HWND window, DWORD style, int client_width, int client_height,
                                    const SkinWindowOptions& options) {
    const SkinTheme& theme = engine().theme;
    WindowSkinRecord record;
    record.hwnd = window;
    // The record holds screen pixels; the options are logical ones.
    record.caption_height = ui::px(stored_caption_height(options.caption_height.value_or(25)));
    record.caption_bar = options.caption_bar.value_or(true);
    record.resizable = options.resizable.value_or(true);
    record.help_button = options.help_button.value_or(false);
    record.menu_button = options.menu_button.value_or(false);
    record.caption_text = options.caption_text.value_or(true);
    record.caption_band = options.caption_band.value_or(false);
    record.min_button = (style & WS_MINIMIZEBOX) != 0;
    record.max_button = (style & WS_MAXIMIZEBOX) != 0;
    // no_close_button wins; otherwise the close button comes and goes with the caption bar.
    record.close_button = options.no_close_button ? false : record.caption_bar;
    record.hide_icon = options.hide_icon;
    record.image_mode = options.image_mode.value_or(theme.image_mode);
    record.tint_colour = options.tint_colour.value_or(-1);
    record.tint_alpha = options.tint_alpha.value_or(255);
    if (!options.background_image.empty()) {
        // The base colour has to be known first: modes 0 and 1 hand it to the fade, while other
        // modes keep the picture's bytes as given.
        record.base_colour = average_edge_colour(options.background_image, 2000);
        record.back_image = record.image_mode == 0 || record.image_mode == 1
                                ? make_faded_image(options.background_image, record.base_colour, record.image_mode == 1)
                                : options.background_image;
        record.back_picture = load_picture(record.back_image);
    }
    if (options.button_face && options.button_face->is_loaded()) {
        // The record holds an object of its own built from the caller's, so the pointer in the
        // options is not kept.
        record.extra_object = std::make_shared<gfx::NineGridImage>(*options.button_face);
        record.has_extra_object = true;
    }
    for (CaptionKind kind : caption_button_kinds(record.help_button, record.menu_button, record.min_button,
                                                 record.max_button, record.close_button)) {
        const ButtonLook look = look_of(kind);
        CaptionButton button;
        button.kind = kind;
        button.width = caption_button_width(kind);
        button.height = ui::px(kCaptionButtonHeight);
        button.glyph = embedded(look.glyph);
        button.glyph_alt = embedded(look.glyph_alt);
        button.glyph_picture = engine_display_picture(look.glyph);
        if (look.glyph_alt) button.glyph_alt_picture = engine_display_picture(look.glyph_alt);
        button.tip = look.tip;
        record.caption_buttons.push_back(std::move(button));
    }
    // Runs once the buttons are in the list, because it gives each of them its rectangle. The
    // record has no tooltips yet, so no tool is moved here.
    layout_caption(record, client_width);
    if (options.status_height && *options.status_height > 0) {
        record.status_height = ui::px(*options.status_height);
        record.status_items = options.status_panes;
        // A width of zero or less is not a pixel count and reaches the layout unscaled.
        for (StatusItem& item : record.status_items)
            if (item.width > 0) item.width = ui::px(item.width);
        layout_status(record, client_width, client_height);
    }
    record.client_w = client_width;
    record.client_h = client_height;
    return record;
}

std::size_t skin_window(HWND window, const SkinWindowOptions& options) {
    if (!::IsWindow(window) || find_window_record(window)) return 0;
    // Without WS_CLIPCHILDREN the window's own drawing is no longer cut out where its children
    // lie.
    LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE) & ~LONG_PTR(WS_CLIPCHILDREN);
    ::SetWindowLongPtrW(window, GWL_STYLE, style);
    RECT client;
    ::GetClientRect(window, &client);
    engine().frame_margin = ui::px(kFrameMargin);
    WindowSkinRecord record = fill_window_record(window, DWORD(style), client.right, client.bottom, options);
    ::SetWindowLongPtrW(window, GWL_STYLE, style | WS_SYSMENU);

    // The local record is moved from here on; the rest works on the registry's own record.
    const std::size_t index = add_window_record(std::move(record));
    if (!index) return 0;
    WindowSkinRecord& added = record_at(index);
    if (added.caption_bar) {
        added.tooltips = std::make_unique<gfx::TooltipWindow>();
        if (added.tooltips->create(window, false, true)) {
            // Tool ids are button numbers counted from 1, so the third button is tool 3.
            // layout_caption and click_caption_button address the tools by the same numbers.
            for (std::size_t i = 0; i < added.caption_buttons.size(); ++i) {
                const RectF& r = added.caption_buttons[i].rect;
                const RECT area = {LONG(r.x), LONG(r.y), LONG(r.x + r.width), LONG(r.y + r.height)};
                added.tooltips->add_tool(area, true, added.caption_buttons[i].tip, UINT_PTR(i + 1));
            }
            added.tooltip_count = int(added.caption_buttons.size());
        }
    }
    if (added.has_status_bar()) {
        added.status_style[0] = added.status_style[1] = added.status_style[2] = 0;
        added.status_font = "宋体";
        added.status_font_size = 12;
    }
    run_control_installers(index, window);
    added.in_registry = true;
    // Makes the first WM_PAINT compose the whole window instead of copying an earlier picture.
    added.needs_full_paint = true;
    return index;
}

}  // namespace skin
