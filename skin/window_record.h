// What the engine knows about one skinned top-level window, and the
// process-wide state every skin painter shares.
#pragma once

#include "base/types.h"
#include "base/win_handles.h"
#include "skin/control_elements.h"
#include "skin/label_lines.h"
#include "gfx/image.h"
#include "gfx/nine_grid_image.h"
#include "gfx/tooltip_window.h"
#include "skin/skin_registry.h"
#include "skin/window_layout.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace skin {

class ShadowWindow;

using Callback = std::function<int()>;
using PaneCallback = std::function<void(int pane)>;

struct CaptionButton {
    int width = kCaptionButtonWidth;
    int height = kCaptionButtonHeight;
    ByteBuffer glyph;      // white symbol on a transparent ground
    ByteBuffer glyph_alt;  // the maximise button's restore glyph
    std::shared_ptr<gfx::Bitmap> glyph_picture, glyph_alt_picture;  // decoded once
    CaptionKind kind = CaptionKind::custom;
    Text tip;
    Callback on_click;     // kind custom only
    RectF rect;            // hit rectangle, client coordinates
};

struct StatusItem {
    int width = -1;  // -1: the rest of the bar
    Text text;
    ByteBuffer icon;
    COLORREF colour = 0;
};

struct LabelEntry {
    HWND hwnd = nullptr;
    int align = 0;       // 0 near, 1 centre, 2 far
    int line_align = 1;  // 0 top, 1 centre, 2 bottom
    bool wrap = false;
    COLORREF text_colour = 0;
    bool glow = false;
    COLORREF glow_colour = static_cast<COLORREF>(-1);
    Text font = "宋体";
    int font_size = 12;
    int font_style = 0;
    bool dirty = true;
    // Lines its owner laid out, drawn while the label's text is theirs.
    std::optional<LabelLines> lines;
    std::unique_ptr<gfx::TooltipWindow> tips;  // the tips of those lines
};

struct WindowSkinRecord {
    HWND hwnd = nullptr;
    bool painted = false;
    bool hidden = false;
    int close_effect = 0;
    bool moving = false;
    bool sizing = false;
    bool refresh_lists = false;
    bool background_erased = false;
    bool active = false;
    int caption_height = 25;
    bool help_button = false;
    bool menu_button = false;
    bool min_button = false;
    bool max_button = false;
    bool close_button = true;
    bool caption_text = true;
    bool caption_band = false;
    WNDPROC old_proc = nullptr;
    ByteBuffer back_image;
    std::shared_ptr<gfx::Bitmap> back_picture;  // back_image decoded once
    int image_mode = 0;
    COLORREF base_colour = 0;
    int tint_colour = -1;
    int tint_alpha = 255;
    std::vector<CaptionButton> caption_buttons;
    ButtonStrip strip;  // buttons_x, buttons_y, buttons_w, buttons_h and the hit rectangles
    bool maximised = false;
    bool minimised = false;
    int min_track_w = 200;
    int min_track_h = 150;
    bool resizable = true;
    bool caption_bar = true;
    COLORREF title_colour = 0xFFFFFF;
    int title_effect_colour = 0x808080;  // -1: plain title
    Text title_font = "宋体";
    int title_font_size = 12;
    bool title_bold = true;
    bool title_glow = false;
    int hot_kind = 0;
    HWND hot_parent = nullptr;
    Callback on_help;
    Callback on_menu;
    Callback on_close;
    std::unique_ptr<gfx::TooltipWindow> tooltips;
    int button_band_height = 0;
    int status_height = 0;
    StatusLayout status;  // status_rect and status_item_rects
    std::vector<StatusItem> status_items;
    int status_style[3] = {0, 0, 0};
    Text status_font = "宋体";
    int status_font_size = 12;
    PaneCallback on_pane_click;
    PaneCallback on_pane_right_click;
    PaneCallback on_pane_double_click;
    // Control lists of the skinners.
    std::vector<ButtonSkin> buttons;
    std::vector<EditSkin> edits;
    std::vector<ListSkin> scrolled_lists;
    std::vector<TrackbarSkin> trackbars;
    std::vector<ProgressSkin> progress_bars;
    std::vector<ComboSkin> combo_boxes;
    std::vector<UpDownSkin> updowns;
    std::vector<HeaderSkin> headers;
    std::vector<BarSkin> toolbars;
    std::vector<ControlEntry> dialog_texts;
    std::vector<ContainerSkin> tabs;
    std::vector<LabelEntry> labels;
    bool needs_full_paint = true;
    // The background, tint, band and frame of the last composition, kept
    // while size, theme and shadow stay: a composition starts from a copy.
    win::BitmapDC dc_base;
    struct BaseKey {
        int width = 0, height = 0;
        unsigned theme_generation = 0;
        bool shadow = false;
        bool operator==(const BaseKey& other) const {
            return width == other.width && height == other.height && theme_generation == other.theme_generation &&
                   shadow == other.shadow;
        }
    } base_key;
    SIZE region_size = {0, 0};    // the size the window's rounded region was made for
    win::BitmapDC dc_background;  // the rendered skin without controls
    win::BitmapDC dc_caption;     // the caption strip of dc_background, for partial redraws
    win::BitmapDC dc_status;      // the status bar of dc_background
    win::BitmapDC dc_frame;       // the composite the controls mirror themselves into
    int hot_control = 0;
    int pointer_control = 0;
    int tooltip_count = 0;
    bool in_registry = false;
    HoverFade fade;  // hover_button, hover_in, hover_out, timer_on, tracking
    RECT drag_rect = {};
    bool close_pressed = false;
    bool dragging = false;
    std::unique_ptr<ShadowWindow> shadow;
    int client_w = 0;
    int client_h = 0;
    bool hide_icon = false;
    bool has_extra_object = false;
    std::shared_ptr<gfx::NineGridImage> extra_object;

    WindowSkinRecord();
    ~WindowSkinRecord();
    WindowSkinRecord(WindowSkinRecord&&) noexcept;
    WindowSkinRecord& operator=(WindowSkinRecord&&) noexcept;

    // For the registry.
    WindowId window() const { return reinterpret_cast<WindowId>(hwnd); }
    // Calls visit(list) for every control list, toolbars last.
    template <class Visit>
    void for_each_control_list(Visit&& visit) const {
        visit(buttons), visit(edits), visit(scrolled_lists), visit(trackbars), visit(progress_bars);
        visit(combo_boxes), visit(updowns), visit(headers), visit(dialog_texts), visit(tabs), visit(toolbars);
    }
    template <class Visit>
    void for_each_control_list(Visit&& visit) {
        visit(buttons), visit(edits), visit(scrolled_lists), visit(trackbars), visit(progress_bars);
        visit(combo_boxes), visit(updowns), visit(headers), visit(dialog_texts), visit(tabs), visit(toolbars);
    }
    template <class Visit>
    void for_each_owned_window(Visit&& visit) const {
        for_each_control_list([&](const auto& list) {
            const char* owner_key = static_cast<const void*>(&list) == static_cast<const void*>(&toolbars) ? kPropToolbarOwner : kPropOwner;
            for (const ControlEntry& entry : list) {
                visit(OwnedWindow{reinterpret_cast<WindowId>(entry.hwnd), owner_key});
                for (HWND auxiliary : entry.auxiliary)
                    visit(OwnedWindow{reinterpret_cast<WindowId>(auxiliary), owner_key});
            }
        });
        for (const LabelEntry& label : labels) visit(OwnedWindow{reinterpret_cast<WindowId>(label.hwnd), kPropOwner});
    }

    bool has_status_bar() const { return status_height > 0; }
    HWND shadow_hwnd() const;
};

// The engine's theme.
struct SkinTheme {
    COLORREF accent_colour = 14535202;  // 0xDDCA22
    COLORREF base_colour = 0;
    int image_mode = 0;
    ByteBuffer image;
    std::shared_ptr<gfx::Bitmap> picture;  // image decoded once
};

}  // namespace skin
