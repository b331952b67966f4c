/*
 * Draws a layered panel over a window and animates pictures on it. attach subclasses the window,
 * after which messages arrive through canvas_handler at handle_message; a dirty WM_PAINT runs
 * full_redraw, a clean one copies the ready picture. composed_dc_ holds what the screen shows and
 * clean_dc_ the same without animation frames, so a timer tick can wipe one frame and draw the
 * next without composing anew. Code that changes what lies under an animation must therefore
 * update both pictures and forget the drawn frames there. detach and window_gone undo attach,
 * whichever side ends first.
 */
#include "controls/canvas_panel.h"

#include "base/ui_scale.h"
#include "base/window_subclass.h"
#include "gfx/brushes.h"
#include "gfx/graphics.h"
#include "gfx/image.h"
#include "gfx/path.h"
#include "gfx/pen.h"
#include "gfx/text.h"
#include "skin/background.h"
#include "skin/controls/containers.h"
#include "skin/controls/control_common.h"
#include "skin/engine.h"
#include "skin/paint.h"
#include "skin/rounded_rect.h"
#include "skin/window_layout.h"

#include <algorithm>

namespace controls {

namespace {

// Declared ahead because panel_of needs the handler as the key of the subclassing, while the
// handler's body calls panel_of.
LRESULT CALLBACK canvas_handler(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The panel is the state given to install_subclass, so this is nullptr for a window without a
// panel and for one whose subclassing has ended; callers test for it.
CanvasPanel* panel_of(HWND window) { return static_cast<CanvasPanel*>(win::subclass_state(window, canvas_handler)); }

LRESULT CALLBACK canvas_handler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (CanvasPanel* panel = panel_of(window)) return panel->handle_message(window, message, wparam, lparam);
    return win::call_previous(window, canvas_handler, message, wparam, lparam);
}

// Runs when the subclassing ends, through remove_subclass or with the window itself. The panel
// object outlives this call; it merely lets go of the window.
void subclass_ended(HWND, void* state) { static_cast<CanvasPanel*>(state)->window_gone(); }

LRESULT CALLBACK command_entry(HWND window, UINT code, WPARAM value, LPARAM packed_size) {
    CanvasPanel* panel = panel_of(window);
    return panel ? panel->command(code, value, packed_size) : 0;
}

// Gives the record's hook_entry something callable; it reads neither argument and changes nothing.
void reserved_hook(INT_PTR, INT_PTR) {}

// A missing property reads as 0, so a stored 0 and no property look the same to callers.
INT_PTR property_value(HWND window, const char* key) { return reinterpret_cast<INT_PTR>(::GetPropA(window, key)); }
// Through the engine's writer: the engine may be painting with what it
// read of these keys in memory.
void set_property(HWND window, const char* key, INT_PTR value) { skin::write_property(window, key, value); }

// The walk begins at the parent, so a window that already carries the host mark does not find
// itself. nullptr when the chain of parents ends without a marked one.
HWND nearest_host_above(HWND window) {
    for (HWND walk = ::GetParent(window); walk; walk = ::GetParent(walk))
        if (property_value(walk, skin::kPropCanvasHost) == 1) return walk;
    return nullptr;
}

// Keeps the low byte of alpha, so 255 stays opaque while 256 wraps to 0, fully transparent.
gfx::ARGB colour_with(COLORREF colour, int alpha) { return skin::to_argb(colour, alpha & 0xFF); }

RECT rect_of(int x, int y, int w, int h) { return RECT{x, y, x + w, y + h}; }

// A font `size` pixels high; the engine's point-sized fallbacks when the
// face is missing.
bool make_pixel_font(gfx::Font& font, const Text& face, int size, int style) {
    // In world units with no transform set, one unit is one pixel. The fallback takes points, and
    // at 96 DPI a point is 4/3 of a pixel, hence the 0.75: 16 pixels become 12 points.
    if (font.create_by_name(face, float(size), style, Gdiplus::UnitWorld)) return true;
    return skin::make_font(font, face, float(size) * 0.75f, style);
}

// Translates an item for the skin's glow and outline text, with the same pixel-to-point factor as
// make_pixel_font's fallback. Of the font style it carries over just the bold bit.
skin::TextStyle effect_style(const TextItem& item) {
    skin::TextStyle style;
    style.font = item.font_name;
    style.size = float(item.font_size) * 0.75f;
    style.bold = (item.font_style & Gdiplus::FontStyleBold) != 0;
    style.align = item.align;
    style.line_align = item.line_align;
    style.no_wrap = !item.wrap;
    style.trimming = item.ellipsis;
    return style;
}

// Measures on a 1 x 1 scratch bitmap, since GDI+ needs some graphics to measure with but draws
// nothing. The layout box is a million units wide, so the text is not broken at a box edge. Any
// failure on the way gives 0.
int measure_text_width(const Text& text, const Text& face, int size, int style) {
    gfx::Bitmap scratch;
    gfx::Graphics graphics;
    gfx::Font font;
    gfx::StringFormat format;
    if (!scratch.create_blank(1, 1) || !graphics.from_image(scratch) || !make_pixel_font(font, face, size, style) ||
        !format.create(0x2000, 0))
        return 0;
    gfx::RectF bounds;
    if (!graphics.measure_string(text, font, {0, 0, 1e6f, 1e6f}, &format, bounds)) return 0;
    // Rounds up so the last glyph is not cut: a width of 41.2 gives 42, while 41.0 stays 41.
    return int(bounds.width + 0.999f);
}

}  // namespace

// --- attach, commands, detach ------------------------------------------

CanvasPanel::~CanvasPanel() { dispose(); }

// Puts the panel on a window and returns its registry index, or 0 when refused. The order matters:
// the registry record, the properties and the engine's container come first and the subclassing
// last, so the first message to reach the panel finds it fully set up.
std::size_t CanvasPanel::attach(HWND window, const CanvasOptions& options) {
    // Tested before anything changes, so a refused window leaves the panel as it was, still on its
    // present window. The property test covers a previous procedure already stored under the
    // panel's key.
    if (!::IsWindow(window) || canvas_registry().record_of(window) || ::GetPropA(window, kPropCanvasPreviousProc))
        return 0;
    // One panel object serves one window at a time; moving to a new one first undoes everything
    // done to the old.
    if (window_) dispose();
    window_ = window;
    RECT client;
    ::GetClientRect(window, &client);

    CanvasRegistry& registry = canvas_registry();
    registry_index_ = registry.take();
    animations_.clear();
    pictures_.clear();
    texts_.clear();

    // window_gone reads the owner from this property to find the container list, so it has to be
    // there before the container is made.
    set_property(window, skin::kPropOwner, INT_PTR(skin::find_owner_record(window)));
    set_property(window, kPropCanvasIndex, INT_PTR(registry_index_));
    CanvasRecord& record = registry.at(registry_index_);
    record.free = false;
    record.window = window;
    std::vector<HWND>& floating = skin::engine().floating_windows;
    // Looked up first so the window stands in the list once, even if another part of the program
    // has already put it there.
    if (std::find(floating.begin(), floating.end(), window) == floating.end()) floating.push_back(window);

    dirty_ = true;
    // Uses registry_index_ and fills in the same record as above, so it has to follow take().
    build_entries();

    // An option left out takes its default here, not the value from an earlier window.
    shape_ = options.shape.value_or(kShapeRounded);
    glow_edges_ = options.glow_edges.value_or(0);
    border_ = options.border.value_or(false);
    line_colour_ = options.line_colour.value_or(0);
    background_ = options.background;
    background_picture_.reset();
    background_decoded_ = false;
    placement_ = options.placement.value_or(kPlaceTopLeft);
    width_ = client.right;
    height_ = client.bottom;

    // The nine-grid frame needs a loaded image and the rounded shape; set_nine_grid keeps the same
    // rule. Otherwise the member is emptied, so no image from an earlier attach stays behind.
    nine_grid_mode_ = options.nine_grid && options.nine_grid->is_loaded() && shape_ == kShapeRounded;
    nine_grid_ = nine_grid_mode_ ? *options.nine_grid : gfx::NineGridImage();

    // Working defaults, unlike the zeros of reset. The edge size is the width of the glow strips
    // and also the corner radius of the rounded shape.
    edge_size_ = ui::px(6);
    glow_alpha_ = 255;
    glow_colour_ = 0;
    border_colour_ = 0;
    border_alpha_ = 150;
    gloss_colour_1_ = gloss_colour_2_ = 0xFFFFFF;
    gloss_alpha_1_ = gloss_alpha_2_ = 120;

    child_skinning_ = false;
    // Decided from the children the window has at this moment, and only when the engine skins push
    // buttons.
    if (::GetWindow(window, GW_CHILD) && skin::engine().skin_push_buttons) {
        // The children take the skin through the engine's container, whose
        // procedure stays below the panel's for their messages.
        skin::skin_container(window, false);
        set_property(window, skin::kPropCanvasHost, 1);
        // The search starts above this window, so the host mark set on the line before does not
        // make the panel its own nested host.
        set_property(window, kPropNestedHost, reinterpret_cast<INT_PTR>(nearest_host_above(window)));
        child_skinning_ = true;
    }

    // Goes on after the container's procedure, which puts the panel's on top of it. On failure
    // detach takes back the record, the properties, the list entry and the container; it finds no
    // subclassing of this panel and skips that step.
    if (!win::install_subclass<canvas_handler>(window, kPropCanvasPreviousProc, this, subclass_ended)) {
        detach();
        return 0;
    }
    return registry_index_;
}

// Fills the three entry points of a registry record, this panel's own when no index is given. The
// message entry is the property-based procedure, which can be called directly with just the
// window.
bool CanvasPanel::build_entries(std::optional<std::size_t> index) {
    CanvasRegistry& registry = canvas_registry();
    const std::size_t at = index.value_or(registry_index_);
    if (!registry.valid_index(at)) return false;
    CanvasRecord& record = registry.at(at);
    record.message_entry = &win::subclass_proc<canvas_handler>;
    record.hook_entry = &reserved_hook;
    record.command_entry = &command_entry;
    return true;
}

// Serves callers that know just the window and reach the panel through the registry record's
// command_entry. Unknown codes answer 0, the same as a window without a panel.
LRESULT CanvasPanel::command(UINT code, WPARAM value, LPARAM packed_size) {
    switch (code) {
    // A value other than 1 clears the flag. Nothing is invalidated, so the choice between
    // composing and copying is made at the next WM_PAINT.
    case kCommandSetDirty: dirty_ = value == 1; return 0;
    case kCommandIsDirty: return dirty_ ? 1 : 0;
    case kCommandRefresh: refresh(); return 1;
    case kCommandSize: return pack_size(width_, height_);
    // Stores the size without resizing the window: blit_to_screen copies that many pixels, and
    // redraw_background_rect lays out by it.
    case kCommandSetSize: unpack_size(packed_size, width_, height_); return 0;
    default: return 0;
    }
}

// Leaves the drawing to WM_PAINT, so several changes in a row cost one full redraw. No erase is
// asked for, since the composed picture covers the whole client area.
void CanvasPanel::refresh() {
    dirty_ = true;
    if (window_) ::InvalidateRect(window_, nullptr, FALSE);
}

// Takes the panel off a living window. The handle is held in a local because window_gone clears
// window_.
void CanvasPanel::detach() {
    HWND window = window_;
    if (window) {
        // Ending the subclassing calls window_gone through subclass_ended. The direct call after
        // it then returns at once, and does the work when no subclassing was installed, as when
        // attach fails.
        if (panel_of(window) == this) win::remove_subclass(window, canvas_handler);
        window_gone();
    }
    reset();
}

// Undoes what attach left on the window and in the engine's lists. It may be reached twice for one
// window; the cleared window_ makes the second call do nothing. Timers go first, because
// stop_timer needs window_.
void CanvasPanel::window_gone() {
    HWND window = window_;
    if (!window) return;
    for (AnimationItem& item : animations_) stop_timer(item);
    animations_.clear();
    // A panel that took its children into the engine's container list
    // leaves it, so the other containers keep dense indexes.
    const auto owner = std::size_t(property_value(window, skin::kPropOwner));
    // The owner property is read above and taken off below; in the other order the container could
    // no longer be found.
    if (skin::engine().registry.valid_index(owner)) {
        const std::vector<skin::ContainerSkin>& tabs = skin::record_at(owner).tabs;
        for (std::size_t i = 0; i < tabs.size(); ++i)
            if (tabs[i].hwnd == window) {
                // Container indexes are 1-based, hence i + 1. The loop must end here, since the
                // removal changes the very list it walks.
                skin::remove_container(owner, i + 1);
                break;
            }
    }
    // The picture property names the DC of composed_dc_, so it goes before that DC is freed at the
    // end of this function.
    for (const char* key : {kPropCanvasIndex, skin::kPropCanvasPicture, skin::kPropCanvasHost, kPropNestedHost,
                            skin::kPropOwner})
        skin::take_property(window, key);
    std::vector<HWND>& floating = skin::engine().floating_windows;
    floating.erase(std::remove(floating.begin(), floating.end(), window), floating.end());
    // The index is given back once and then zeroed, so it cannot be released a second time after
    // another panel has taken it.
    if (registry_index_ >= 1) canvas_registry().release(registry_index_);
    registry_index_ = 0;
    window_ = nullptr;
    composed_dc_.reset();
    clean_dc_.reset();
}

// Clears fields and touches neither the window nor its timers, so window_gone must come first. The
// gloss mode and the hover callbacks are not set by attach; the zeros given here are what the next
// attach starts from.
void CanvasPanel::reset() {
    animations_.clear();
    pictures_.clear();
    texts_.clear();
    background_.clear();
    window_ = nullptr;
    button_down_ = force_redraw_ = childless_ = false;
    shape_ = glow_edges_ = edge_size_ = 0;
    glow_colour_ = border_colour_ = line_colour_ = 0;
    glow_alpha_ = border_alpha_ = 0;
    border_ = false;
    placement_ = gloss_mode_ = 0;
    gloss_colour_1_ = gloss_colour_2_ = 0;
    gloss_alpha_1_ = gloss_alpha_2_ = 0;
    child_skinning_ = false;
    on_hover_ = nullptr;
    on_leave_ = nullptr;
    hovering_ = false;
    nine_grid_mode_ = false;
    nine_grid_ = gfx::NineGridImage();
}

// The full teardown, used by the destructor, by attach when it changes windows and by WM_DESTROY.
// Without a window it comes down to clearing fields, so repeated calls do no harm.
void CanvasPanel::dispose() {
    // "Wxk_Cj" must not name a DC that is gone.
    if (window_) skin::take_property(window_, skin::kPropCanvasPicture);
    composed_dc_.reset();
    clean_dc_.reset();
    detach();
}

// --- messages ------------------------------------------------------------

LRESULT CanvasPanel::pass_on(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return win::call_previous(window, canvas_handler, message, wparam, lparam);
}

// True for a tick the panel has to act on. KillTimer does not take back a WM_TIMER already in the
// queue, so a late tick of a paused or removed animation can still arrive and is turned down here.
bool CanvasPanel::own_timer(WPARAM id) const {
    const int index = animation_of_timer(id, animations_.size());
    if (!index) return false;
    const AnimationItem& item = animations_[std::size_t(index) - 1];
    return !item.removed && !item.paused;
}

// A case that breaks lets the message go on down the chain at the end; a case that returns has
// answered it, and the procedures below do not see it from here.
LRESULT CanvasPanel::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_DESTROY: {
        // The message goes down the whole chain first: letting go of the
        // container takes its procedure out of it.
        const LRESULT result = pass_on(window, message, wparam, lparam);
        // After this window_ is null and the subclassing has ended, which is why the result was
        // taken beforehand and nothing more of the panel is used.
        dispose();
        return result;
    }
    case WM_MOVE: {
        // Straight to the procedure the engine's own skinning replaced, if
        // any: the container's repaint marking is the panel's job here.
        LRESULT result = 0;
        if (auto engine_previous = reinterpret_cast<WNDPROC>(::GetPropA(window, skin::kPropPreviousProc)))
            result = ::CallWindowProcW(engine_previous, window, message, wparam, lparam);
        // The picture contains what lies behind the panel, and that differs at the new place, so
        // copying the old one would show the wrong background.
        dirty_ = true;
        ::InvalidateRect(window, nullptr, FALSE);
        return result;
    }
    // The ready picture has the old size; the mark makes the next paint compose a new one instead
    // of copying it.
    case WM_SIZE:
        dirty_ = true;
        break;
    // Sent when a child is created or destroyed. Clearing the flag does not claim there are
    // children, it makes draw_frame look again.
    case WM_PARENTNOTIFY:
        childless_ = false;
        break;
    // Answered here without the chain below. The inner block ends the paint before DefWindowProcW
    // runs, so the update region is already validated when the default handling does its own begin
    // and end.
    case WM_PAINT: {
        {
            win::PaintDC paint(window);
            // The marks are cleared after the redraw. Without either mark the ready picture is
            // copied, so uncovering the panel costs no composing.
            if (dirty_ || force_redraw_) {
                full_redraw();
                dirty_ = force_redraw_ = false;
            } else {
                blit_to_screen(paint.get());
            }
        }
        return ::DefWindowProcW(window, message, wparam, lparam);
    }
    // Reports the background as erased. The paint covers the whole area with the composed picture,
    // and an erase before it would flicker.
    case WM_ERASEBKGND:
        ::SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
        return 1;
    case WM_SHOWWINDOW:
        // Hiding stops the timers without marking the items paused, so showing the window again
        // arms just those that ran before, each at the frame it had reached.
        if (!wparam) {
            for (AnimationItem& item : animations_) stop_timer(item);
        } else {
            for (AnimationItem& item : animations_)
                if (!item.removed && !item.paused) arm_timer(item);
            ::InvalidateRect(window, nullptr, FALSE);
        }
        break;
    case WM_WINDOWPOSCHANGING:
        skin::mark_parent_moved(window);
        break;
    // The panel sets its timers without a callback, so lparam is 0 for them; a timer with a
    // callback carries its address there and is left alone even if the id looks alike.
    case WM_TIMER:
        // Only the panel's own ticks; every other timer of the window is
        // the window's business and goes on untouched.
        if (lparam == 0 && own_timer(wparam)) {
            on_timer(wparam);
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
        // Asked for on each move until the hover arrives, which takes about a millisecond. From
        // then on hovering_ blocks further requests, and the leave clears it for the next entry.
        if (!hovering_) {
            TRACKMOUSEEVENT track = {};
            track.cbSize = sizeof track;
            track.dwFlags = TME_HOVER | TME_LEAVE;
            track.hwndTrack = window;
            track.dwHoverTime = 1;
            ::TrackMouseEvent(&track);
        }
        break;
    case WM_LBUTTONDOWN: button_down_ = true; break;
    case WM_LBUTTONUP: button_down_ = false; break;
    case WM_MOUSEHOVER:
        hovering_ = true;
        // Only the leave is still wanted; asked for alone it is watched at
        // the system's hover time, not at the 1 ms the hover asked for.
        skin::track_mouse(window, TME_LEAVE);
        if (on_hover_) on_hover_(window);
        break;
    case WM_MOUSELEAVE:
        // The button may be released outside the panel, where no WM_LBUTTONUP would reach it, so
        // leaving also counts as a release.
        button_down_ = false;
        hovering_ = false;
        if (on_leave_) on_leave_(window);
        break;
    default:
        break;
    }
    return pass_on(window, message, wparam, lparam);
}

// --- styles ----------------------------------------------------------------

void CanvasPanel::set_gloss(std::optional<int> mode, std::optional<COLORREF> colour_1, std::optional<int> alpha_1,
                            std::optional<COLORREF> colour_2, std::optional<int> alpha_2) {
    // Options left out keep their present values. Nothing is redrawn here, so the new gloss shows
    // with the next full redraw.
    if (mode) gloss_mode_ = *mode;
    if (colour_1) gloss_colour_1_ = *colour_1;
    if (alpha_1) gloss_alpha_1_ = *alpha_1 & 0xFF;
    if (colour_2) gloss_colour_2_ = *colour_2;
    if (alpha_2) gloss_alpha_2_ = *alpha_2 & 0xFF;
}

// The width is given unscaled. As edge_size_ is also the corner radius in shape_path, a new glow
// width changes the rounding of the shape, and the redraw composes everything anew.
void CanvasPanel::set_glow(int edges, int width, COLORREF colour, int alpha) {
    glow_edges_ = edges;
    edge_size_ = ui::px(width);
    glow_colour_ = colour;
    glow_alpha_ = alpha;
    refresh();
}

// Changes the given values without redrawing. The alpha is stored as it comes and cut to a byte by
// colour_with when the border is drawn.
void CanvasPanel::set_border_colour(std::optional<COLORREF> colour, std::optional<int> alpha) {
    if (colour) border_colour_ = *colour;
    if (alpha) border_alpha_ = *alpha;
}

// Stores the bytes and leaves decoding to the first draw. The decoded flag must be cleared, or
// background_picture would go on returning the earlier result. A placement left out means
// top-left, not the previous placement.
void CanvasPanel::set_background(const ByteBuffer& data, std::optional<int> placement) {
    background_ = data;
    background_picture_.reset();
    background_decoded_ = false;
    placement_ = placement.value_or(kPlaceTopLeft);
    refresh();
}

// Refuses without changing anything when the image is not loaded or the shape is not the rounded
// one. With redraw false the caller can make further changes and refresh once.
bool CanvasPanel::set_nine_grid(const gfx::NineGridImage& nine_grid, bool redraw) {
    if (!nine_grid.is_loaded() || shape_ != kShapeRounded) return false;
    nine_grid_mode_ = true;
    nine_grid_ = nine_grid;
    if (redraw) refresh();
    return true;
}

// --- composition -----------------------------------------------------------

bool CanvasPanel::shape_path(gfx::GraphicsPath& path, const PanelRect& inner) const {
    // Builds the outline that serves as clip for the background, as area for the gloss and, with a
    // smaller rectangle, as border line. False means the path could not be made.
    if (!path.create(Gdiplus::FillModeAlternate)) return false;
    if (nine_grid_mode_) {
        const int i = nine_grid_.get_frame_inset();
        return skin::rounded_rect_path(path, float(inner.x + i - 1), float(inner.y + i - 1), float(inner.w - i - 1),
                                       float(inner.h - i - 1), nine_grid_.get_frame_radius());
    }
    switch (shape_) {
    case kShapeRectangle: return path.add_rectangle_i(inner.x, inner.y, inner.w, inner.h);
    case kShapeRounded:
        return skin::rounded_rect_path(path, float(inner.x), float(inner.y), float(inner.w), float(inner.h),
                                       edge_size_);
    case kShapeEllipse: return path.add_ellipse_i(inner.x, inner.y, inner.w, inner.h);
    default: return true;  // separators: an empty path
    }
}

const gfx::Bitmap* CanvasPanel::background_picture() {
    // Decodes once per background. The flag is set before loading, so bytes that do not decode
    // give nullptr from then on instead of being tried at each redraw. The panel owns the result,
    // which holds until the background is changed.
    if (!background_decoded_) {
        background_decoded_ = true;
        // Stretched, the picture is drawn to the panel's size anyway; placed
        // at its own size, it takes the display scale once, here.
        background_picture_ = placement_ == kPlaceStretched ? skin::load_picture(background_)
                                                            : skin::load_display_picture(background_);
    }
    return background_picture_.get();
}

// Draws the whole picture; the caller's clip confines it to the shape or to the part being
// redrawn. A picture at its own size may reach beyond inner.
void CanvasPanel::draw_background_picture(gfx::Graphics& graphics, const PanelRect& inner) {
    if (background_.empty()) return;
    const gfx::Bitmap* shown = background_picture();
    if (!shown) return;
    const gfx::Bitmap& picture = *shown;
    const PanelRect at = place_background(placement_, inner, picture.width(), picture.height());
    // A texture brush starts its pattern at the origin of the graphics, not at the filled
    // rectangle, so the tiles meet whether the whole panel or a part of it is drawn.
    if (placement_ == kPlaceTiled) {
        gfx::TextureBrush tiles;
        if (tiles.create(picture, Gdiplus::WrapModeTile)) graphics.fill_rectangle_i(tiles, at.x, at.y, at.w, at.h);
        return;
    }
    graphics.draw_image_rect_i(picture, at.x, at.y, at.w, at.h);
}

// Paints one gradient over the whole panel and lets the clip choose what shows: a strip along one
// edge, or the ring between the outer outline and a hole inset by the edge size.
void CanvasPanel::draw_glow(gfx::Graphics& graphics, int edges, int width, int height) {
    const int e = edge_size_;
    const float w = float(width), h = float(height);
    graphics.set_compositing_quality(Gdiplus::CompositingQualityHighQuality);
    gfx::GraphicsPath glow;
    if (!glow.create()) return;
    if (shape_ == kShapeEllipse)
        glow.add_ellipse_i(0, 0, width, height);
    else
        skin::rounded_rect_path(glow, 0, 0, w, h, 2 * e);
    gfx::PathGradientBrush brush;
    if (!brush.from_path(glow)) return;
    brush.set_center_point(gfx::PointF{0.5f * w, 0.6f * h});
    const float focus = ui::pxf(20);
    // The focus scales set the inner share that keeps the full colour. At scale 1 a panel 220 wide
    // gives 200 / 220, so the fade takes the outer 10 pixels on each side. The test keeps a zero
    // size from dividing.
    if (width > 0 && height > 0) brush.set_focus_scales((w - focus) / w, (h - focus) / h);
    brush.set_center_color(colour_with(glow_colour_, glow_alpha_));
    // The outline itself is fully transparent, so the glow fades out towards the panel's edge.
    brush.set_surround_colors({0});
    bool drawn = true;
    switch (edges) {
    case kGlowTop: graphics.set_clip_rect_i(0, 0, width, e); break;
    case kGlowBottom: graphics.set_clip_rect_i(0, height - e, width, e); break;
    case kGlowLeft: graphics.set_clip_rect_i(0, 0, e, height); break;
    case kGlowRight: graphics.set_clip_rect_i(width - e, 0, e, height); break;
    // The hole lies inside the outer area, so combining by XOR removes it and leaves a ring e
    // pixels wide. For 100 x 50 and e = 6 the hole is 88 x 38 at (6, 6).
    case kGlowAll: {
        gfx::GraphicsPath hole;
        if (!hole.create()) return;
        if (shape_ == kShapeEllipse) {
            graphics.set_clip_path(glow);
            hole.add_ellipse_i(e, e, width - 2 * e, height - 2 * e);
        } else {
            graphics.set_clip_rect_i(0, 0, width, height);
            skin::rounded_rect_path(hole, float(e), float(e), float(width - 2 * e), float(height - 2 * e), e + 1);
        }
        graphics.set_clip_path(hole, Gdiplus::CombineModeXor);
        break;
    }
    // Combinations such as top and left together draw nothing; inner_rect gives the whole panel
    // for the same values, so no empty strip is left.
    default: drawn = false; break;
    }
    if (drawn) graphics.fill_path(brush, glow);
    // Without this the layers that follow would be confined to the glow strip.
    graphics.reset_clip();
}

void CanvasPanel::draw_gloss(gfx::Graphics& graphics, const gfx::GraphicsPath& path) {
    // Separator shapes give an empty path, which has no bounds to lay a gradient over.
    if (path.point_count() <= 0) return;
    const gfx::RectF bounds = path.world_bounds();
    GlossLine line;
    if (!gloss_line(gloss_mode_, bounds.x, bounds.y, bounds.width, bounds.height, line)) return;
    gfx::LinearGradientBrush brush;
    if (!brush.create({line.x1, line.y1}, {line.x2, line.y2}, colour_with(gloss_colour_1_, gloss_alpha_1_),
                      colour_with(gloss_colour_2_, gloss_alpha_2_)))
        return;
    brush.set_wrap_mode(Gdiplus::WrapModeTile);
    // Modes 5 and 6 peak in the middle: the colour goes halfway towards the second one at the
    // centre and returns to the first at the far end.
    if (line.linear_blend) brush.set_linear_blend(0.5f, 0.5f);
    graphics.fill_path(brush, path);
}

// Composes the panel from the bottom up: what lies behind, glow, background picture, separator
// lines, gloss, frame or border, pictures, texts. Then comes the clean copy, and the animation
// frames last. Moving a layer across the clean copy changes what restore_rect brings back under an
// animation.
void CanvasPanel::full_redraw(HDC dc) {
    if (!window_) return;
    childless_ = false;
    // The old pictures go through their owners, bitmaps and all.
    skin::take_property(window_, skin::kPropCanvasPicture);
    composed_dc_.reset();
    clean_dc_.reset();

    RECT client;
    ::GetClientRect(window_, &client);
    const int W = client.right, H = client.bottom;
    composed_dc_ = skin::compose_background(window_, client);
    if (!composed_dc_) {
        // No skinned window behind: the panel still works over a plain face.
        composed_dc_ = skin::new_memory_dc(std::max(W, 1), std::max(H, 1));
        // Without a DC there is nothing to draw on. The other drawing methods test composed_dc_
        // and do nothing until a later redraw succeeds.
        if (!composed_dc_) return;
        ::FillRect(composed_dc_.get(), &client, ::GetSysColorBrush(COLOR_BTNFACE));
    }
    // Publishes the DC for those who draw on top of the panel. The property lends the handle, so
    // it has to be taken off before composed_dc_ is reset, as at the start of this function.
    skin::write_property(window_, skin::kPropCanvasPicture, reinterpret_cast<INT_PTR>(composed_dc_.get()));
    {
        // The block ends the graphics before the picture is copied below; GDI+ may hold back
        // drawing until it is flushed or deleted.
        gfx::Graphics graphics;
        if (graphics.from_dc(composed_dc_.get())) {
            const PanelRect inner = inner_rect(W, H, edge_size_, glow_edges_, nine_grid_mode_);
            if (nine_grid_mode_) {
                graphics.set_smoothing_mode(Gdiplus::SmoothingModeAntiAlias);
                graphics.set_pixel_offset_mode(Gdiplus::PixelOffsetModeHighQuality);
                // redraw_background_rect draws the frame without setting a target, and relies on
                // the one set here.
                nine_grid_.set_target(0, 0, W, H);
            }
            if (glow_edges_ != 0 && !nine_grid_mode_) draw_glow(graphics, glow_edges_, W, H);
            gfx::GraphicsPath path;
            shape_path(path, inner);
            // Separators have no area, so they take neither background picture nor border.
            const bool filled_shape = shape_ == kShapeRectangle || shape_ == kShapeRounded || shape_ == kShapeEllipse;
            if (!background_.empty() && filled_shape) {
                // The clip stays for the layers above.
                graphics.set_clip_path(path);
                draw_background_picture(graphics, inner);
            }
            if (shape_ == kShapeHorizontalLine || shape_ == kShapeVerticalLine) {
                gfx::Pen dark, light;
                const bool across = shape_ == kShapeHorizontalLine;
                const int d = ui::px(1);
                dark.create(colour_with(line_colour_, 120), float(d));
                light.create(colour_with(0xFFFFFF, across ? 100 : 120), float(d));
                if (across) {
                    // Two lines side by side look engraved. With H = 20 and d = 1 the dark one is
                    // at y 10, the light one at y 9, and the clip spans 8 to 12.
                    graphics.set_clip_rect_i(0, H / 2 - 2 * d, W, 4 * d);
                    graphics.draw_line_i(dark, 0, H / 2, W, H / 2);
                    graphics.draw_line_i(light, 0, H / 2 - d, W, H / 2 - d);
                } else {
                    graphics.set_clip_rect_i(W / 2 - 2 * d, 0, 4 * d, H);
                    graphics.draw_line_i(dark, W / 2, 0, W / 2, H);
                    graphics.draw_line_i(light, W / 2 - d, 0, W / 2 - d, H);
                }
            }
            if (gloss_mode_ != 0) draw_gloss(graphics, path);
            if (nine_grid_mode_) {
                // The frame reaches outside the shape's path, so the clip left by the background
                // has to go first.
                graphics.reset_clip();
                nine_grid_.draw_state(graphics, 1);
            } else if (border_ && filled_shape) {
                gfx::GraphicsPath outer, inner_line;
                gfx::Pen outer_pen, inner_pen;
                // Lines a scaled pixel wide, the light one inside the dark.
                const int d = ui::px(1), o = (d - 1) / 2;
                // A pen is centred on its path. With d = 3, o is 1: the dark line covers pixels 0
                // to 2, and the light one, centred on 4, covers 3 to 5. One more pixel comes off
                // the sizes because the far edge of a drawn path lies on its last coordinate.
                const bool paths =
                    shape_path(outer, {inner.x + o, inner.y + o, inner.w - 1 - 2 * o, inner.h - 1 - 2 * o}) &&
                    shape_path(inner_line, {inner.x + o + d, inner.y + o + d, inner.w - 1 - 2 * (o + d),
                                            inner.h - 1 - 2 * (o + d)});
                if (paths && outer_pen.create(colour_with(border_colour_, border_alpha_), float(d)) &&
                    inner_pen.create(colour_with(0xFFFFFF, 100), float(d))) {
                    graphics.draw_path(outer_pen, outer);
                    graphics.draw_path(inner_pen, inner_line);
                }
            }
            // Pictures lie below texts, whatever order they were added in. Told they are inside a
            // redraw, both methods use this graphics and skip restoring the background and copying
            // to the screen. clean_dc_ is still empty, so their copy into it is skipped too.
            for (std::size_t i = 1; i <= pictures_.size(); ++i) draw_picture(int(i), &graphics, true);
            for (std::size_t i = 1; i <= texts_.size(); ++i) draw_text_item(int(i), &graphics, true);
        }
    }
    // Taken after the last still layer and before the first animation frame; restore_rect depends
    // on exactly that point.
    clean_dc_ = skin::new_memory_dc(std::max(W, 1), std::max(H, 1));
    if (clean_dc_) ::BitBlt(clean_dc_.get(), 0, 0, W, H, composed_dc_.get(), 0, 0, SRCCOPY);
    for (std::size_t i = 1; i <= animations_.size(); ++i) {
        AnimationItem& item = animations_[i - 1];
        // The kept copies contain the old background, which fit cannot notice, so they are dropped
        // by hand. The frame then goes into the composed picture alone, as the whole picture is
        // copied to the screen below.
        item.drawn.forget();
        if (!item.removed && item.current >= 1) draw_frame(int(i), false, true);
    }
    skin::mirror_to_composite(window_, composed_dc_.get(), false, false);
    {
        skin::ChildClippedDC screen(window_, dc);
        if (screen) ::BitBlt(screen.get(), 0, 0, W, H, composed_dc_.get(), 0, 0, SRCCOPY);
    }
    set_size(W, H);
    if (child_skinning_) repaint_child_labels();
}

// Engine-drawn labels on the panel take their background from its picture:
// a new picture means a new look for them.
void CanvasPanel::repaint_child_labels() {
    const auto owner = std::size_t(property_value(window_, skin::kPropOwner));
    // Without a valid owner record there is no label list to go through.
    if (!skin::engine().registry.valid_index(owner)) return;
    for (skin::LabelEntry& label : skin::record_at(owner).labels)
        if (::GetParent(label.hwnd) == window_) {
            label.dirty = true;
            ::InvalidateRect(label.hwnd, nullptr, FALSE);
        }
}

// Brings the ready picture to the screen without composing. It copies the stored size, not the
// present client area.
void CanvasPanel::blit_to_screen(HDC dc) {
    if (!window_ || !composed_dc_) return;
    {
        skin::ChildClippedDC screen(window_, dc);
        if (screen) ::BitBlt(screen.get(), 0, 0, width_, height_, composed_dc_.get(), 0, 0, SRCCOPY);
    }
    skin::mirror_to_composite(window_, composed_dc_.get(), false, false);
}

// Brings one part of the composed picture to the screen; both sides use client coordinates, so the
// rectangle serves as source and target.
void CanvasPanel::copy_to_screen(const RECT& rect) {
    if (!window_ || !composed_dc_) return;
    skin::ChildClippedDC screen(window_);
    if (screen)
        ::BitBlt(screen.get(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 composed_dc_.get(), rect.left, rect.top, SRCCOPY);
}

// Wipes an animation frame by putting back the still layers, pictures and texts included, from the
// clean copy.
void CanvasPanel::restore_rect(HDC dc, const RECT& rect) {
    if (!dc || !clean_dc_) return;
    ::BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, clean_dc_.get(), rect.left,
             rect.top, SRCCOPY);
}

// Rebuilds the background under one rectangle: what lies behind, the background picture and the
// nine-grid frame. The other layers come back with full_redraw. The caller then draws its item on
// top, through the same graphics if it passed one.
void CanvasPanel::redraw_background_rect(const RECT& rect, gfx::Graphics* graphics, bool to_screen) {
    if (!window_ || !composed_dc_) return;
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) return;
    // The composed piece has the rectangle's corner at its own (0, 0), hence the different source
    // position. If composing fails the old pixels stay and the background is drawn over them.
    if (win::BitmapDC behind = skin::compose_background(window_, rect))
        ::BitBlt(composed_dc_.get(), rect.left, rect.top, w, h, behind.get(), 0, 0, SRCCOPY);
    gfx::Graphics own;
    if (!graphics) {
        if (!own.from_dc(composed_dc_.get())) return;
        graphics = &own;
    }
    const PanelRect inner = inner_rect(width_, height_, edge_size_, glow_edges_, nine_grid_mode_);
    gfx::GraphicsPath path;
    if (shape_path(path, inner) && !background_.empty() &&
        (shape_ == kShapeRectangle || shape_ == kShapeRounded || shape_ == kShapeEllipse)) {
        graphics->set_clip_path(path);
        // The picture is drawn whole, at the same place as in a full redraw, but just the part
        // inside both shape and rectangle changes.
        graphics->set_clip_rect_i(rect.left, rect.top, w, h, Gdiplus::CombineModeIntersect);
        draw_background_picture(*graphics, inner);
    }
    if (nine_grid_mode_) {
        // Replaces the shape's clip by the bare rectangle, since the frame reaches beyond the
        // path.
        graphics->set_clip_rect_i(rect.left, rect.top, w, h);
        nine_grid_.draw_state(*graphics, 1);
    }
    graphics->reset_clip();
    // The copy below reads the DC directly, and drawing still held back by GDI+ would be missing
    // from it.
    graphics->flush(Gdiplus::FlushIntentionSync);
    // Both pictures must agree here; otherwise the next animation step would restore the old
    // background.
    if (clean_dc_) ::BitBlt(clean_dc_.get(), rect.left, rect.top, w, h, composed_dc_.get(), rect.left, rect.top, SRCCOPY);
    forget_drawn_frames_over(rect);
    if (to_screen) copy_to_screen(rect);
}

// --- pictures --------------------------------------------------------------

void CanvasPanel::draw_picture(int index, gfx::Graphics* graphics, bool inside_redraw) {
    if (index < 1 || std::size_t(index) > pictures_.size() || !composed_dc_) return;
    const PictureItem& item = pictures_[std::size_t(index) - 1];
    const RECT rect = rect_of(item.x, item.y, item.w, item.h);
    gfx::Graphics own;
    // On its own the item needs a graphics and a fresh background first, or a transparent picture
    // would pile up on its last drawing. Inside a redraw the caller has seen to both.
    if (!inside_redraw) {
        if (!own.from_dc(composed_dc_.get())) return;
        graphics = &own;
        redraw_background_rect(rect, graphics, false);
    }
    if (!graphics) return;
    gfx::Bitmap picture;
    // Decoded from the stored bytes at each draw. Bytes that do not decode leave the background
    // showing.
    if (picture.load_bytes(item.data)) graphics->draw_image_rect_i(picture, item.x, item.y, item.w, item.h);
    graphics->flush(Gdiplus::FlushIntentionSync);
    // Pictures belong to the still layers, so an animation passing over one restores it from here.
    if (clean_dc_) ::BitBlt(clean_dc_.get(), item.x, item.y, item.w, item.h, composed_dc_.get(), item.x, item.y, SRCCOPY);
    forget_drawn_frames_over(rect);
    if (!inside_redraw) {
        // The graphics lets go of the DC before the screen copy reads from it.
        own.delete_();
        copy_to_screen(rect);
    }
}

// Returns the 1-based index used by the other picture methods, 0 for empty data. Positions and
// sizes come unscaled, and a size left out is the picture's own, scaled. Without draw_now the
// picture appears at the next full redraw.
int CanvasPanel::add_picture(const ByteBuffer& data, int x, int y, std::optional<int> w, std::optional<int> h,
                             bool draw_now) {
    if (data.empty()) return 0;
    gfx::Bitmap picture;
    picture.load_bytes(data);
    PictureItem item;
    item.data = data;
    item.x = ui::px(x);
    item.y = ui::px(y);
    item.w = ui::px(w.value_or(picture.width()));
    item.h = ui::px(h.value_or(picture.height()));
    pictures_.push_back(std::move(item));
    const int index = int(pictures_.size());
    if (draw_now) draw_picture(index, nullptr, false);
    return index;
}

bool CanvasPanel::redraw_picture(int index) {
    if (index < 1 || std::size_t(index) > pictures_.size()) return false;
    draw_picture(index, nullptr, false);
    return true;
}

bool CanvasPanel::modify_picture(int index, const std::optional<ByteBuffer>& data, std::optional<int> x,
                                 std::optional<int> y, std::optional<int> w, std::optional<int> h) {
    if (index < 1 || std::size_t(index) > pictures_.size()) return false;
    PictureItem& item = pictures_[std::size_t(index) - 1];
    // Wipes the old place while the item still holds the old rectangle; after the changes below it
    // would no longer be known, and the picture would stay visible there.
    redraw_background_rect(rect_of(item.x, item.y, item.w, item.h), nullptr, true);
    if (data) item.data = *data;
    // Given values are scaled; those left out stay as they are, having been scaled when stored.
    if (x) item.x = ui::px(*x);
    if (y) item.y = ui::px(*y);
    if (w) item.w = ui::px(*w);
    if (h) item.h = ui::px(*h);
    draw_picture(index, nullptr, false);
    return true;
}

// The getters answer in scaled pixels, not in the units given to add_picture. A bad index gives 0,
// which a real coordinate can also be.
int CanvasPanel::picture_x(int index) const {
    return index >= 1 && std::size_t(index) <= pictures_.size() ? pictures_[std::size_t(index) - 1].x : 0;
}
int CanvasPanel::picture_y(int index) const {
    return index >= 1 && std::size_t(index) <= pictures_.size() ? pictures_[std::size_t(index) - 1].y : 0;
}
int CanvasPanel::picture_w(int index) const {
    return index >= 1 && std::size_t(index) <= pictures_.size() ? pictures_[std::size_t(index) - 1].w : 0;
}
int CanvasPanel::picture_h(int index) const {
    return index >= 1 && std::size_t(index) <= pictures_.size() ? pictures_[std::size_t(index) - 1].h : 0;
}

// --- texts -------------------------------------------------------------------

void CanvasPanel::draw_text_item(int index, gfx::Graphics* graphics, bool inside_redraw) {
    if (index < 1 || std::size_t(index) > texts_.size() || !composed_dc_) return;
    const TextItem& item = texts_[std::size_t(index) - 1];
    const RECT& rect = item.rect;
    gfx::Graphics own;
    // The same two ways as in draw_picture: alone, the text restores its background first so the
    // old letters do not show through.
    if (!inside_redraw) {
        if (!own.from_dc(composed_dc_.get())) return;
        graphics = &own;
        redraw_background_rect(rect, graphics, false);
    }
    if (!graphics) return;
    const gfx::RectF box{float(rect.left), float(rect.top), float(rect.right - rect.left),
                         float(rect.bottom - rect.top)};
    // The glow wins when both effects are set.
    if (item.glow_effect) {
        skin::draw_glow_text(*graphics, item.text, box, item.colour, item.effect_colour, effect_style(item));
    } else if (item.outline_effect) {
        skin::draw_outline_text(*graphics, item.text, box, item.colour, item.effect_colour, 1, effect_style(item));
    } else {
        gfx::Font font;
        gfx::StringFormat format;
        gfx::SolidBrush brush;
        if (make_pixel_font(font, item.font_name, item.font_size, item.font_style) && format.create(0x2000, 0) &&
            brush.create(colour_with(item.colour, 255))) {
            if (item.ellipsis) format.set_trimming(Gdiplus::StringTrimmingEllipsisCharacter);
            if (!item.wrap) format.set_flags(0x3000);
            // The item's numbers are those of GDI+: 0 near, 1 centre, 2 far.
            format.set_align(Gdiplus::StringAlignment(item.align));
            format.set_line_align(Gdiplus::StringAlignment(item.line_align));
            graphics->draw_string(item.text, font, brush, box, &format);
        }
    }
    graphics->flush(Gdiplus::FlushIntentionSync);
    if (clean_dc_)
        ::BitBlt(clean_dc_.get(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 composed_dc_.get(), rect.left, rect.top, SRCCOPY);
    forget_drawn_frames_over(rect);
    if (!inside_redraw) {
        own.delete_();
        copy_to_screen(rect);
    }
}

namespace {

// The look a text item takes from the options given (wrapping and ellipsis
// are set only when the item is added).
void apply_look(TextItem& item, const TextOptions& options) {
    // Fields without an option are left alone, which means the defaults of a new item in add_text
    // and the present look in modify_text.
    if (options.font_name) item.font_name = *options.font_name;
    if (options.font_size) item.font_size = *options.font_size;
    if (options.colour) item.colour = *options.colour;
    if (options.font_style) item.font_style = *options.font_style;
    if (options.align) item.align = *options.align;
    if (options.line_align) item.line_align = *options.line_align;
    if (options.outline_effect) item.outline_effect = *options.outline_effect;
    if (options.effect_colour) item.effect_colour = *options.effect_colour;
    if (options.glow_effect) item.glow_effect = *options.glow_effect;
}

}  // namespace

// Stores the text and returns its 1-based index. Nothing is drawn until redraw_text or the next
// full redraw.
int CanvasPanel::add_text(const Text& text, const TextOptions& options) {
    TextItem item;
    item.text = text;
    // The look comes first, because the measured width and the default height below depend on the
    // font.
    apply_look(item, options);
    if (options.wrap) item.wrap = *options.wrap;
    if (options.ellipsis) item.ellipsis = *options.ellipsis;
    const int x = ui::px(options.x.value_or(0)), y = ui::px(options.y.value_or(0));
    const int w = options.width ? ui::px(*options.width)
                                : measure_text_width(text, item.font_name, item.font_size, item.font_style);
    const int h = ui::px(options.height.value_or(item.font_size + 5));
    item.rect = rect_of(x, y, w, h);
    texts_.push_back(std::move(item));
    return int(texts_.size());
}

Text CanvasPanel::get_text(int index) const {
    return index >= 1 && std::size_t(index) <= texts_.size() ? texts_[std::size_t(index) - 1].text : Text();
}

bool CanvasPanel::redraw_text(int index) {
    if (index < 1 || std::size_t(index) > texts_.size()) return false;
    draw_text_item(index, nullptr, false);
    return true;
}

bool CanvasPanel::modify_text(int index, const std::optional<Text>& text, const TextOptions& options) {
    if (index < 1 || std::size_t(index) > texts_.size()) return false;
    TextItem& item = texts_[std::size_t(index) - 1];
    // Clears the old rectangle before the new text and position replace it, as modify_picture
    // does.
    redraw_background_rect(item.rect, nullptr, true);
    if (text) item.text = *text;
    apply_look(item, options);
    const int x = options.x ? ui::px(*options.x) : int(item.rect.left);
    const int y = options.y ? ui::px(*options.y) : int(item.rect.top);
    // A width left out is measured again for the new text and font, and a height left out follows
    // the font size, so an earlier explicit size is not kept. The position, in contrast, stays.
    const int w = options.width ? ui::px(*options.width)
                                : measure_text_width(item.text, item.font_name, item.font_size, item.font_style);
    const int h = ui::px(options.height.value_or(item.font_size + 5));
    item.rect = rect_of(x, y, w, h);
    draw_text_item(index, nullptr, false);
    return true;
}

// --- animations ------------------------------------------------------------

const AnimationItem* CanvasPanel::animation(int index) const {
    // Points into the list, so it holds just until an animation is added or the list is cleared.
    return index >= 1 && std::size_t(index) <= animations_.size() ? &animations_[std::size_t(index) - 1] : nullptr;
}

// Worked out from the delays and the current frame, whether or not the timer is running; 0 for a
// bad index.
unsigned CanvasPanel::animation_interval(int index) const {
    const AnimationItem* item = animation(index);
    return item ? frame_interval_ms(item->delays.data(), item->delays.size(), item->current) : 0;
}

void CanvasPanel::arm_timer(AnimationItem& item) {
    if (!window_) return;
    const unsigned interval = frame_interval_ms(item.delays.data(), item.delays.size(), item.current);
    // SetTimer with an id in use replaces that timer, so no stop is needed first. A timer_ms of 0
    // means not running; no frame has that interval, as the shortest is 20 ms.
    item.timer_ms = ::SetTimer(window_, item.timer_id, interval, nullptr) ? interval : 0;
}

void CanvasPanel::stop_timer(AnimationItem& item) {
    if (window_) ::KillTimer(window_, item.timer_id);
    item.timer_ms = 0;
}

// Adds an animation or replaces the picture of one, and returns its 1-based index, -1 for empty
// data or a bad replace_index. With no animations yet, replace_index is ignored and the new one
// becomes number 1.
int CanvasPanel::add_animation(const ByteBuffer& data, int x, int y, std::optional<int> w, std::optional<int> h,
                               std::optional<int> replace_index) {
    if (data.empty()) return -1;
    DecodedFrames frames;
    frames.decode(data);
    std::size_t index = 0;
    if (replace_index && !animations_.empty()) {
        if (*replace_index < 1 || std::size_t(*replace_index) > animations_.size()) return -1;
        index = std::size_t(*replace_index);
        AnimationItem& kept = animations_[index - 1];
        stop_timer(kept);
        // A replaced animation keeps its size unless a new one is given, while a new one below
        // takes the picture's own.
        if (w) kept.w = ui::px(*w);
        if (h) kept.h = ui::px(*h);
    } else {
        // Takes the first slot left by remove_animation before growing the list: with 1, 2 and 3
        // present and 2 removed, the new one becomes 2. The others keep their indexes and with
        // them their timer ids.
        for (std::size_t i = 0; i < animations_.size() && !index; ++i)
            if (animations_[i].removed) index = i + 1;
        if (!index) {
            animations_.push_back(AnimationItem());
            index = animations_.size();
        }
        AnimationItem& fresh = animations_[index - 1];
        fresh.w = ui::px(w.value_or(frames.width()));
        fresh.h = ui::px(h.value_or(frames.height()));
    }
    // Fetched after the push_back above, which may move the items in memory.
    AnimationItem& item = animations_[index - 1];
    item.data = data;
    item.x = ui::px(x);
    item.y = ui::px(y);
    item.paused = false;
    item.removed = false;
    item.timer_id = animation_timer_id(int(index));
    item.frame_count = frames.frame_count();
    std::vector<int> delays;
    if (frames.delays(delays) && !delays.empty()) item.delays = delays;
    // Comes after the size, count and delays have been read, since the move hands the decoded
    // frames over to the item.
    item.frames = std::move(frames);
    // fit compares count, size and left-out rectangles; a new picture equal in all three would
    // otherwise be shown with the old copies.
    item.drawn.forget();
    item.current = 1;
    // Nothing is drawn here: the first tick, one interval from now, or a full redraw before it
    // brings the first frame.
    arm_timer(item);
    return int(index);
}

// Draws the current frame, then moves on, so between ticks current names the frame to come.
void CanvasPanel::on_timer(std::uintptr_t id) {
    const int index = animation_of_timer(id, animations_.size());
    if (!index) return;
    draw_frame(index, false, false);
    AnimationItem& item = animations_[std::size_t(index) - 1];
    // Wraps after the last frame: of 3 frames, 3 becomes 4 and then 1. A still picture has count 0
    // and stays at 1.
    if (++item.current > item.frame_count) item.current = 1;
    // The timer goes on at its interval; it is set again only for a frame
    // that stays for another time.
    if (frame_interval_ms(item.delays.data(), item.delays.size(), item.current) != item.timer_ms) arm_timer(item);
}

// Lists the direct children a frame must not paint over, in client coordinates. Hidden and
// transparent ones are passed over, so frames do show there. The order is that of the windows, and
// fit compares it too.
std::vector<RECT> CanvasPanel::opaque_child_rects() const {
    std::vector<RECT> rects;
    POINT origin = {0, 0};
    ::ClientToScreen(window_, &origin);
    for (HWND child = ::GetWindow(window_, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child) || (::GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_TRANSPARENT)) continue;
        RECT r;
        ::GetWindowRect(child, &r);
        ::OffsetRect(&r, -origin.x, -origin.y);
        // With the client area at screen (100, 200), a child from (110, 220) to (150, 240) is
        // entered as (10, 20) to (50, 40).
        rects.push_back(r);
    }
    return rects;
}

// Called after the still layers change. A kept copy includes the background under it, so each one
// touched by the change is out of date; areas that merely share an edge do not intersect and keep
// theirs.
void CanvasPanel::forget_drawn_frames_over(const RECT& rect) {
    for (AnimationItem& item : animations_) {
        const RECT area = rect_of(item.x, item.y, item.w, item.h);
        RECT common;
        if (::IntersectRect(&common, &area, &rect)) item.drawn.forget();
    }
}

// Puts the current frame into the composed picture, from a kept copy where there is one, and on to
// the screen unless a full redraw will do that. Ticks pass false for both flags, full_redraw sets
// inside_redraw alone, and pause_animation sets both to have its frame shown.
void CanvasPanel::draw_frame(int index, bool to_screen, bool inside_redraw) {
    if (index < 1 || std::size_t(index) > animations_.size() || !composed_dc_) return;
    AnimationItem& item = animations_[std::size_t(index) - 1];
    const RECT rect = rect_of(item.x, item.y, item.w, item.h);
    // Frames stay out from under the panel's own children. Most panels with
    // an animation have none, which one look at the first child tells, and
    // stays true until a child is made (WM_PARENTNOTIFY) or the panel is
    // composed anew.
    const bool has_children = !childless_ && ::GetWindow(window_, GW_CHILD) != nullptr;
    childless_ = !has_children;
    const std::vector<RECT> left_out = has_children ? opaque_child_rects() : std::vector<RECT>();
    int frame = item.current - 1;
    // A frame that did not decode shows the last good one instead of a gap. If that is missing
    // too, the restored background is all that appears.
    if (item.frames.frame(frame))
        item.last_good = frame;
    else
        frame = item.last_good;
    // Must come before copy_to: it drops copies made at another size or around other children.
    item.drawn.fit(item.frames.picture_count(), item.w, item.h, left_out);
    // A kept copy holds the background as well as the frame, so it replaces the old frame without
    // any restoring.
    if (!item.drawn.copy_to(frame, composed_dc_.get(), item.x, item.y)) {
        // From the clean copy first, so transparent frames never pile up.
        restore_rect(composed_dc_.get(), rect);
        {
            gfx::Graphics graphics;
            if (!graphics.from_dc(composed_dc_.get())) return;
            // Each frame is scaled once, here: the drawn copies are kept.
            if (item.w != item.frames.width() || item.h != item.frames.height()) {
                graphics.set_interpolation_mode(Gdiplus::InterpolationModeHighQualityBicubic);
                graphics.set_pixel_offset_mode(Gdiplus::PixelOffsetModeHighQuality);
            }
            for (const RECT& r : left_out)
                graphics.set_clip_rect_i(r.left, r.top, r.right - r.left, r.bottom - r.top,
                                         Gdiplus::CombineModeExclude);
            if (const gfx::Bitmap* picture = item.frames.frame(frame))
                graphics.draw_image_rect_rect_i(*picture, gfx::Rect{item.x, item.y, item.w, item.h},
                                                gfx::Rect{0, 0, item.frames.width(), item.frames.height()},
                                                Gdiplus::UnitPixel);
            graphics.flush(Gdiplus::FlushIntentionSync);
        }
        // Reads the area back after the graphics has gone, so the copy holds the finished pixels.
        // Pictures too big for a strip are not kept and come this way at each step.
        item.drawn.keep(frame, composed_dc_.get(), item.x, item.y);
    }
    if (inside_redraw && !to_screen) return;
    if (has_children) {
        copy_to_screen(rect);
    } else {
        // With no children there is nothing to clip, so a plain window DC will do for the tick.
        win::WindowDC screen(window_);
        if (screen)
            ::BitBlt(screen.get(), rect.left, rect.top, item.w, item.h, composed_dc_.get(), rect.left, rect.top,
                     SRCCOPY);
    }
}

// The mark makes own_timer turn down a tick still waiting in the queue. The current frame is drawn
// once more, so the one to resume from is on view.
bool CanvasPanel::pause_animation(int index) {
    if (index < 1 || std::size_t(index) > animations_.size()) return false;
    AnimationItem& item = animations_[std::size_t(index) - 1];
    stop_timer(item);
    item.paused = true;
    draw_frame(index, true, true);
    return true;
}

bool CanvasPanel::resume_animation(int index) {
    if (index < 1 || std::size_t(index) > animations_.size()) return false;
    AnimationItem& item = animations_[std::size_t(index) - 1];
    // Refused while running, so a second call does not restart the interval.
    if (!item.paused) return false;
    // Brings the frame back into 1 to frame_count; a still picture, with count 0, settles at 1.
    if (item.current < 1 || item.current > item.frame_count) item.current = 1;
    arm_timer(item);
    item.paused = false;
    return true;
}

// Takes positions and sizes as final pixels, without the scaling add_animation applies; values
// left out stay. A removed animation is refused.
bool CanvasPanel::move_animation(std::optional<int> x, std::optional<int> y, std::optional<int> w,
                                 std::optional<int> h, int index) {
    if (index < 1 || std::size_t(index) > animations_.size() || animations_[std::size_t(index) - 1].removed)
        return false;
    const bool running = !animations_[std::size_t(index) - 1].paused;
    // Stopped while it moves and resumed only if it ran before. The frame at the new place comes
    // with the next tick or full redraw, not from here.
    if (running) pause_animation(index);
    AnimationItem& item = animations_[std::size_t(index) - 1];
    const RECT old = rect_of(item.x, item.y, item.w, item.h);
    // The composed picture first: later paints copy from it, so a frame
    // left there would come back at the old place.
    restore_rect(composed_dc_.get(), old);
    // The kept copies contain the background of the old place, and fit would not notice a change
    // of position alone.
    item.drawn.forget();
    copy_to_screen(old);
    if (composed_dc_) skin::mirror_to_composite(window_, composed_dc_.get(), false, false);
    if (x) item.x = *x;
    if (y) item.y = *y;
    if (w) item.w = *w;
    if (h) item.h = *h;
    if (running) resume_animation(index);
    return true;
}

// Marks the slot instead of erasing it, because erasing would shift the later indexes and their
// timer ids. The redraw leaves out removed items, which wipes the last frame.
void CanvasPanel::remove_animation(int index) {
    if (index < 1 || std::size_t(index) > animations_.size()) return;
    AnimationItem& item = animations_[std::size_t(index) - 1];
    stop_timer(item);
    item.removed = true;
    refresh();
}

// Stops the timers while the items still hold their ids, then empties the list, so numbering
// starts again at 1. It does not redraw: the last frames stay visible until the caller refreshes.
void CanvasPanel::remove_all_animations() {
    for (AnimationItem& item : animations_) stop_timer(item);
    animations_.clear();
}

}  // namespace controls
