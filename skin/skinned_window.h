// The skinned top-level window: its procedure, caption, caption buttons with
// their hover fade, status bar, mouse moves and resizes, and close effects.
#pragma once

#include "base/types.h"
#include "gfx/graphics.h"
#include "skin/shadow.h"
#include "skin/window_record.h"

#include <windows.h>

#include <optional>

namespace skin {

// Puts the skinned-window procedure on the window (once); false when it is
// on already or cannot be installed.
bool install_skinned_window_proc(HWND window);
// Takes the skin off a live window: the procedure comes off (or passes
// everything on while another sits above it) and the record goes.
bool unskin_window(HWND window);

// Gives the window a drop shadow, or new shadow settings; 0 for a window
// without a record.
int set_shadow(HWND window, const ShadowSettings& settings);

// Moves the window's shadow to where a position change puts the window.
void keep_shadow_in_place(WindowSkinRecord& record, const WINDOWPOS& position);

// Close animation 0-3; 0 for a window without a record.
int set_window_option(HWND window, int close_effect);
// Called on WM_CLOSE; only a result of 1 lets the close go on.
int set_close_callback(HWND window, Callback callback);
// Replaces a status pane's text (and icon and colour when given) and
// redraws it. From another thread the request is handed to the window's
// thread, which carries it out.
int set_status_pane(HWND window, int pane, const Text& text, const ByteBuffer* icon = nullptr,
                    std::optional<COLORREF> colour = std::nullopt);

void click_caption_button(std::size_t index, int button);
// Plays close effect 1-3 on the window, made layered, from its look on screen.
void play_close_effect(HWND window, int effect);
// Marks the window's skinned controls for a fresh background.
void mark_controls_dirty(HWND window, bool tabs_only);

enum class ButtonState { normal, hover, pressed };
// The part painters; they draw into the record's dc_background through
// `graphics` (a graphics on that DC).
void paint_title(WindowSkinRecord& record, gfx::Graphics& graphics, const Text* new_text);
void paint_caption_button(WindowSkinRecord& record, int button, gfx::Graphics& graphics, ButtonState state,
                          int alpha);
void paint_status_pane(WindowSkinRecord& record, gfx::Graphics& graphics, int pane);
// Lays out the caption buttons and the status panes for the client size.
void layout_caption(WindowSkinRecord& record, int client_width);
void layout_status(WindowSkinRecord& record, int client_width, int client_height);

// The fade timer's id on a skinned window: the window handle.
inline UINT_PTR fade_timer_id(HWND window) { return reinterpret_cast<UINT_PTR>(window); }

}  // namespace skin
