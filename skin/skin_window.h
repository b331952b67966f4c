// The one call that turns an ordinary top-level window into a skinned one.
#pragma once

#include "base/types.h"
#include "gfx/nine_grid_image.h"
#include "skin/window_record.h"

#include <windows.h>

#include <optional>
#include <vector>

namespace skin {

// Every value left empty takes its default.
struct SkinWindowOptions {
    std::optional<int> caption_height;  // 24 or less gives 25
    std::optional<bool> caption_bar;    // 1
    std::optional<bool> resizable;      // 1
    std::optional<bool> help_button;    // 0
    std::optional<bool> menu_button;    // 0
    std::optional<bool> caption_text;   // 1
    std::optional<bool> caption_band;   // 0
    std::optional<int> status_height;   // no status bar
    std::vector<StatusItem> status_panes;
    ByteBuffer background_image;        // empty: the theme's picture
    std::optional<int> image_mode;      // the theme's
    std::optional<int> tint_colour;     // -1: none
    std::optional<int> tint_alpha;      // 255
    bool no_close_button = false;
    bool hide_icon = false;
    const gfx::NineGridImage* button_face = nullptr;
};

// Skins the window once; the record's index, or 0 when the window already
// had one or cannot be skinned.
std::size_t skin_window(HWND window, const SkinWindowOptions& options = {});

// The record a skin_window call would fill, before it is added: defaults,
// caption buttons and their strip. Plain enough to check without a window.
WindowSkinRecord fill_window_record(HWND window, DWORD style, int client_width, int client_height,
                                    const SkinWindowOptions& options);

}  // namespace skin
