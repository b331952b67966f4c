/*
 * Works out where caption buttons and status panes sit, what a point hits, and how strong each
 * fade or close frame is. The layouts feed the hit tests: caption_button_at searches the strip
 * from layout_caption_buttons and status_pane_at the panes from layout_status_bar, so both need a
 * new layout when the client size changes. Constants go through ui::px, while client sizes, the
 * status height and pane widths are used as screen pixels. The only state kept between calls is
 * the caller's HoverFade: mouse moves and leaves load its slots, and advance_fade steps them.
 */
#include "skin/window_layout.h"

#include "base/ui_scale.h"

#include <algorithm>

namespace skin {

// Swaps red and blue and ignores the top byte of `colour`: 0xDDCA22 at alpha 255 gives 0xFF22CADD.
std::uint32_t to_argb(std::uint32_t colour, int alpha) {
    const std::uint32_t a = static_cast<std::uint32_t>(std::clamp(alpha, 0, 255));
    return (a << 24) | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

ColourAlpha from_argb(std::uint32_t argb) {
    return {((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF), static_cast<int>(argb >> 24)};
}

// The close button has to stay last, because layout_caption_buttons places each button as if those
// before it had the normal width.
std::vector<CaptionKind> caption_button_kinds(bool help, bool menu, bool minimise, bool maximise, bool close) {
    std::vector<CaptionKind> kinds;
    if (help) kinds.push_back(CaptionKind::help);
    if (menu) kinds.push_back(CaptionKind::main_menu);
    if (minimise) kinds.push_back(CaptionKind::minimise);
    if (maximise) kinds.push_back(CaptionKind::maximise);
    if (close) kinds.push_back(CaptionKind::close);
    return kinds;
}

int caption_button_width(CaptionKind kind) {
    return ui::px(kind == CaptionKind::close ? kCloseButtonWidth : kCaptionButtonWidth);
}

int button_strip_width(const std::vector<CaptionKind>& kinds) {
    if (kinds.empty()) return 0;
    // In logical pixels, scaled once: the strip ends where the scaled buttons do.
    int width = 0;
    for (CaptionKind kind : kinds) width += kind == CaptionKind::close ? kCloseButtonWidth : kCaptionButtonWidth;
    // One pixel between neighbours plus 3 for the ends: minimise, maximise and close give 26 + 26
    // + 38 + 2 + 3 = 95 before scaling.
    return ui::px(width + static_cast<int>(kinds.size()) - 1 + 3);
}

ButtonStrip layout_caption_buttons(const std::vector<CaptionKind>& kinds, int client_width) {
    ButtonStrip strip;
    strip.width = button_strip_width(kinds);
    strip.x = client_width - strip.width + 1;
    strip.y = 0;
    strip.height = ui::px(kButtonStripHeight);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // The close button's hit area reaches two pixels further than its face.
        const int width = kinds[i] == CaptionKind::close ? 40 : kCaptionButtonWidth;
        // The step of 27 is a 26-pixel button and its gap. Unscaled, with three buttons and a
        // client width of 500, the strip starts at 406 and the close button at 462, so its
        // 38-pixel face ends exactly at 500.
        strip.rects.push_back({float(strip.x + ui::px(2 + int(i) * 27)), float(strip.y + ui::px(1)),
                               float(ui::px(width)), float(ui::px(kCaptionButtonHeight))});
    }
    return strip;
}

int caption_button_at(const ButtonStrip& strip, int x, int y) {
    if (x < strip.x || y < strip.y || y > strip.y + strip.height) return 0;
    for (std::size_t i = 0; i < strip.rects.size(); ++i)
        if (strip.rects[i].contains_strictly(float(x), float(y))) return int(i) + 1;
    return 0;
}

// Reaches two pixels further left than caption_button_at and includes the gaps, so the fade timer
// keeps running while the mouse crosses between buttons.
bool in_button_strip_for_hover(const ButtonStrip& strip, int x, int y) {
    return x >= strip.x - 2 && x <= strip.x + strip.width && y <= strip.height && y >= 0;
}

StatusLayout layout_status_bar(int client_width, int client_height, int status_height,
                               const std::vector<int>& pane_widths) {
    StatusLayout layout;
    const int e = ui::px(kFrameMargin);
    layout.bar = {e, client_height - e - status_height - ui::px(1), client_width - 2 * e, status_height};
    int x = e;
    for (int width : pane_widths) {
        // Any negative width takes what is left up to the right margin, never less than 0.
        // Unscaled, in a client 400 wide, widths {100, -1} give panes at 3 and 103, the second 294
        // wide.
        const int taken = width < 0 ? std::max(0, client_width - e - x) : width;
        layout.panes.push_back({x, layout.bar.y, taken, status_height});
        x += taken;
    }
    return layout;
}

int status_pane_at(const StatusLayout& layout, int status_height, int x, int y) {
    // Fixed panes are not clipped to the bar, so the bar test comes first and rejects points on an
    // overhanging part.
    if (status_height <= 0 || !layout.bar.contains(x, y)) return 0;
    for (std::size_t i = 0; i < layout.panes.size(); ++i)
        if (layout.panes[i].contains(x, y)) return int(i) + 1;
    return 0;
}

Cursor resize_cursor_at(int x, int y, int w, int h) {
    const int e = ui::px(kFrameMargin), corner = ui::px(10);
    if ((x <= e || x >= w - e) && y > corner && y < h - corner) return Cursor::size_we;
    if ((y <= e || y >= h - e) && x > corner && x < w - corner) return Cursor::size_ns;
    if (x <= corner && y <= corner) return Cursor::size_nwse;
    if (x >= w - corner && y <= corner) return Cursor::size_nesw;
    if (x <= corner && y >= h - corner) return Cursor::size_nesw;
    if (x >= w - corner && y >= h - corner) return Cursor::size_nwse;
    return Cursor::none;
}

// Must split the border as resize_cursor_at does, or the cursor would promise another resize than
// the press starts. Sides leave out the corner rows and columns, and a corner is a whole square:
// unscaled, (8, 8) is zone 4 but (8, 50) is 0.
int resize_zone_at(int x, int y, int w, int h) {
    const int e = ui::px(kFrameMargin), corner = ui::px(10);
    const bool side_rows = y >= corner + 1 && y < h - corner;
    const bool side_columns = x >= corner + 1 && x < w - corner;
    if (x <= e && side_rows) return 1;
    if (x >= w - e && side_rows) return 2;
    if (y <= e && side_columns) return 3;
    if (y >= h - e && side_columns) return 6;
    if (x <= corner && y <= corner) return 4;
    if (x >= w - corner && y <= corner) return 5;
    if (x <= corner && y >= h - corner) return 7;
    if (x >= w - corner && y >= h - corner) return 8;
    return 0;
}

Cursor cursor_of_zone(int zone) {
    switch (zone) {
    case 1: case 2: return Cursor::size_we;
    case 3: case 6: return Cursor::size_ns;
    case 4: case 8: return Cursor::size_nwse;
    case 5: case 7: return Cursor::size_nesw;
    default: return Cursor::none;
    }
}

FadeTick advance_fade(HoverFade& fade) {
    FadeTick tick;
    // A slot is finished once its step is 8, so fade-in alphas run 30 to 240 and fade-out alphas
    // 210 down to 0.
    if (fade.in.button >= 1 && fade.in.step <= kFadeSteps) {
        ++fade.in.step;
        tick.in_button = fade.in.button;
        tick.in_alpha = fade.in.step * kFadeStepAlpha;
    }
    if (fade.out.button >= 1 && fade.out.step <= kFadeSteps) {
        ++fade.out.step;
        tick.out_button = fade.out.button;
        tick.out_alpha = 240 - fade.out.step * kFadeStepAlpha;
    }
    const bool fade_out_over = fade.out.button == 0 || fade.out.step > kFadeSteps;
    // Tested after the steps above, so the last fade-out frame and the stop can come in one tick.
    // While the mouse stays tracked in the strip, the timer runs on even with nothing to draw.
    if (!(fade.tracking && fade.timer_on) && fade_out_over) {
        tick.stop_timer = true;
        fade.timer_on = false;
        fade.hover_button = 0;
        fade.in = {};
        fade.out = {};
    }
    return tick;
}

FadeMove fade_on_mouse_move(HoverFade& fade, int button, bool in_strip) {
    FadeMove move;
    if (in_strip) {
        move.start_timer = !fade.timer_on;
        fade.timer_on = true;
    } else {
        // Only drops the wish for the timer; ticks go on until advance_fade has finished the
        // fade-out and reports stop_timer.
        fade.timer_on = false;
    }
    if (fade.hover_button >= 1 && fade.hover_button != button) {
        // The single fade-out slot is about to be overwritten, so a button still fading there
        // would stay half lit. Moving quickly from 1 to 2 and back returns 1 here, then fades out
        // 2 and fades in 1.
        if (fade.out.step <= kFadeSteps) move.redraw_normal = fade.out.button;
        fade.out = {fade.hover_button, 0};
    }
    if (button >= 1 && button != fade.hover_button) fade.in = {button, 0};
    // Set last, since both tests above compare with the previous button.
    fade.hover_button = button;
    return move;
}

int fade_on_mouse_leave(HoverFade& fade) {
    fade.tracking = false;
    if (fade.hover_button < 1) return 0;
    int redraw = 0;
    // With both fades unfinished, the fade-in is dropped so it cannot light the button again, and
    // the old fade-out button is handed back for a normal redraw.
    if (fade.in.step <= kFadeSteps && fade.out.step <= kFadeSteps) {
        redraw = fade.out.button;
        fade.in = {};
    }
    fade.out = {fade.hover_button, 0};
    fade.hover_button = 0;
    return redraw;
}

std::vector<CloseFrame> close_effect_frames(int effect) {
    std::vector<CloseFrame> frames;
    if (effect < 1 || effect > 3) return frames;
    // Carried from frame to frame by effect 3 only, whose waits shrink faster and faster: 76, 68,
    // 56, 40, 20, then 1.
    int wait = 80;
    for (int i = 1; i <= 10; ++i) {
        CloseFrame frame;
        frame.alpha = 255 - 25 * i;
        if (effect == 1) {
            frame.scale = 1.0 - i / 10.0;
            frame.wait_ms = 20 - i;
        } else if (effect == 2) {
            // Shrinks to 0.90 by frame 5 and grows back to full size by frame 10, while effect 1
            // shrinks steadily to 0.
            frame.scale = i <= 5 ? 1.0 - 0.02 * i : 0.90 + 0.02 * (i - 5);
            frame.wait_ms = 30 - 2 * i;
        } else {
            if (i == 10) frame.alpha = 255;
            wait = std::max(wait - 4 * i, 1);
            frame.wait_ms = wait;
        }
        frames.push_back(frame);
    }
    return frames;
}

}  // namespace skin
