// The canvas panel: takes over the painting of an existing child window of
// a skinned form and composes it off screen, bottom up, from the skinned
// parent's background behind it, a shape, a background picture, a glow, a
// gloss, a border or nine-grid frame, still pictures, texts and animated
// GIFs. Each GIF runs on its own one-shot window timer at its own frame
// delays. The skin engine reaches a panel through the CanvasRegistry
// (controls/canvas_registry.h).
//
// A panel object is bound to its window while attached, so it neither moves
// nor copies; the program keeps its panels as process-wide objects.
#pragma once

#include "base/types.h"
#include "base/win_handles.h"
#include "controls/animation_frames.h"
#include "controls/canvas_layout.h"
#include "controls/canvas_registry.h"
#include "gfx/nine_grid_image.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

namespace gfx {
class Graphics;
class GraphicsPath;
}  // namespace gfx

namespace controls {

inline constexpr char kPropCanvasPreviousProc[] = "Wxk_hProc";
inline constexpr char kPropNestedHost[] = "Mb_zpf";

enum PanelShape { kShapeRectangle = 0, kShapeRounded = 1, kShapeHorizontalLine = 2, kShapeVerticalLine = 3,
                  kShapeEllipse = 4 };
enum Placement { kPlaceTopLeft = 0, kPlaceTopRight = 1, kPlaceCentred = 2, kPlaceStretched = 3, kPlaceTiled = 4 };

struct AnimationItem {
    ByteBuffer data;  // the picture as given
    int x = 0, y = 0, w = 0, h = 0;
    std::uintptr_t timer_id = 0;
    int frame_count = 0;
    int current = 1;               // 1-based frame drawn at the next tick
    std::vector<int> delays{0};    // hundredths of a second per frame
    int last_good = 0;             // 0-based frame last selected
    bool paused = false;
    bool removed = false;
    DecodedFrames frames;     // decoded once, when added
    DrawnFrames drawn;        // frames as drawn at (x, y) over the clean picture
    unsigned timer_ms = 0;    // interval the item's timer runs at; 0 while stopped
};

struct PictureItem {
    ByteBuffer data;
    int x = 0, y = 0, w = 0, h = 0;
};

struct TextItem {
    Text text;
    Text font_name = "宋体";
    int font_size = 12;  // pixels
    int font_style = 0;
    COLORREF colour = 0;
    bool outline_effect = false;
    bool glow_effect = false;  // wins over the outline
    COLORREF effect_colour = 0xFFFFFF;
    int align = 0;
    int line_align = 0;
    RECT rect = {};
    bool wrap = true;
    bool ellipsis = false;
};

// attach's optional arguments; what is left empty takes the default.
struct CanvasOptions {
    std::optional<int> shape;       // 1, rounded
    std::optional<int> glow_edges;  // 0
    std::optional<bool> border;     // off
    std::optional<COLORREF> line_colour;
    ByteBuffer background;          // may stay empty
    std::optional<int> placement;   // 0, top-left
    const gfx::NineGridImage* nine_grid = nullptr;  // copied when it holds cut pictures
};

// add_text's and modify_text's optional arguments.
struct TextOptions {
    std::optional<int> x, y, width, height;
    std::optional<Text> font_name;
    std::optional<int> font_size;
    std::optional<COLORREF> colour;
    std::optional<int> font_style, align, line_align;
    std::optional<bool> outline_effect;
    std::optional<COLORREF> effect_colour;
    std::optional<bool> glow_effect, wrap, ellipsis;
};

using PanelCallback = std::function<void(HWND)>;

class CanvasPanel {
public:
    CanvasPanel() = default;
    ~CanvasPanel();
    CanvasPanel(const CanvasPanel&) = delete;
    CanvasPanel& operator=(const CanvasPanel&) = delete;

    // The window procedure while attached.
    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    // The engine's commands (see CanvasCommand); other codes answer 0.
    LRESULT command(UINT code, WPARAM value, LPARAM packed_size);
    // Fills the entries of CanvasRecord `index` (this panel's by default).
    bool build_entries(std::optional<std::size_t> index = std::nullopt);
    // Rebuild at the next paint and ask for it.
    void refresh();

    void set_dirty(bool dirty) { dirty_ = dirty; }
    bool is_dirty() const { return dirty_; }
    void set_window(HWND window) { window_ = window; }
    HWND get_window() const { return window_; }
    void set_registry_index(std::size_t index) { registry_index_ = index; }
    std::size_t get_registry_index() const { return registry_index_; }
    void set_size(int width, int height) { width_ = width; height_ = height; }

    // Takes over the window; the registry index, 0 when the window is no
    // window or already carries a panel.
    std::size_t attach(HWND window, const CanvasOptions& options = {});

    void set_gloss(std::optional<int> mode, std::optional<COLORREF> colour_1 = std::nullopt,
                   std::optional<int> alpha_1 = std::nullopt, std::optional<COLORREF> colour_2 = std::nullopt,
                   std::optional<int> alpha_2 = std::nullopt);
    void set_glow(int edges, int width, COLORREF colour, int alpha);
    void set_border_colour(std::optional<COLORREF> colour, std::optional<int> alpha = std::nullopt);
    void set_on_hover(PanelCallback routine) { on_hover_ = std::move(routine); }
    void set_on_leave(PanelCallback routine) { on_leave_ = std::move(routine); }
    void set_background(const ByteBuffer& data, std::optional<int> placement = std::nullopt);

    // The item's index, -1 for empty data or a replace index out of range.
    int add_animation(const ByteBuffer& data, int x, int y, std::optional<int> w = std::nullopt,
                      std::optional<int> h = std::nullopt, std::optional<int> replace_index = std::nullopt);
    bool move_animation(std::optional<int> x, std::optional<int> y, std::optional<int> w = std::nullopt,
                        std::optional<int> h = std::nullopt, int index = 1);
    bool pause_animation(int index = 1);
    bool resume_animation(int index = 1);
    void remove_animation(int index);
    void remove_all_animations();

    // The new index, 0 for empty data.
    int add_picture(const ByteBuffer& data, int x, int y, std::optional<int> w, std::optional<int> h,
                    bool draw_now);
    bool redraw_picture(int index);
    bool modify_picture(int index, const std::optional<ByteBuffer>& data, std::optional<int> x = std::nullopt,
                        std::optional<int> y = std::nullopt, std::optional<int> w = std::nullopt,
                        std::optional<int> h = std::nullopt);
    int picture_count() const { return int(pictures_.size()); }
    int picture_x(int index) const;
    int picture_y(int index) const;
    int picture_w(int index) const;
    int picture_h(int index) const;

    // Texts are drawn at the next full redraw or by redraw_text.
    int add_text(const Text& text, const TextOptions& options = {});
    int text_count() const { return int(texts_.size()); }
    Text get_text(int index = 1) const;
    bool redraw_text(int index);
    bool modify_text(int index, const std::optional<Text>& text, const TextOptions& options = {});

    HDC get_composed_dc() const { return composed_dc_.get(); }
    // Accepted only for cut pictures on a rounded panel.
    bool set_nine_grid(const gfx::NineGridImage& nine_grid, bool redraw = true);

    void blit_to_screen(HDC dc = nullptr);
    void full_redraw(HDC dc = nullptr);

    // Stops the timers and gives the window back; the memory DCs go first
    // in dispose and on the window's destruction.
    void detach();
    void dispose();

    // State the program and its tests read.
    const AnimationItem* animation(int index) const;
    HDC get_clean_dc() const { return clean_dc_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    bool nine_grid_mode() const { return nine_grid_mode_; }
    // Milliseconds the animation's current frame stays.
    unsigned animation_interval(int index) const;

    // The subclassing ended under the panel (final destroy): forget the window.
    void window_gone();

private:
    LRESULT pass_on(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    bool own_timer(WPARAM id) const;
    void on_timer(std::uintptr_t id);
    void draw_frame(int index, bool to_screen, bool inside_redraw);
    void restore_rect(HDC dc, const RECT& rect);
    void redraw_background_rect(const RECT& rect, gfx::Graphics* graphics, bool to_screen);
    void draw_glow(gfx::Graphics& graphics, int edges, int width, int height);
    void draw_gloss(gfx::Graphics& graphics, const gfx::GraphicsPath& shape_path);
    bool shape_path(gfx::GraphicsPath& path, const PanelRect& inner) const;
    void draw_background_picture(gfx::Graphics& graphics, const PanelRect& inner);
    void draw_picture(int index, gfx::Graphics* graphics, bool inside_redraw);
    void draw_text_item(int index, gfx::Graphics* graphics, bool inside_redraw);
    void copy_to_screen(const RECT& rect);
    void arm_timer(AnimationItem& item);
    void stop_timer(AnimationItem& item);
    // Client rectangles of the visible children that are not transparent.
    std::vector<RECT> opaque_child_rects() const;
    // The clean picture changed under `rect`: drawn frames there are stale.
    void forget_drawn_frames_over(const RECT& rect);
    void repaint_child_labels();
    void reset();

    HWND window_ = nullptr;
    bool dirty_ = true;
    std::size_t registry_index_ = 0;
    int width_ = 0, height_ = 0;
    bool button_down_ = false;
    bool force_redraw_ = false;
    bool childless_ = false;  // no children at the last look (see draw_frame)
    win::BitmapDC composed_dc_;  // published as "Wxk_Cj"
    win::BitmapDC clean_dc_;     // composed_dc_ without the animations
    int shape_ = kShapeRounded;
    int glow_edges_ = 0;
    COLORREF glow_colour_ = 0;
    int glow_alpha_ = 255;
    int edge_size_ = 6;
    bool border_ = false;
    COLORREF border_colour_ = 0;
    int border_alpha_ = 150;
    COLORREF line_colour_ = 0;
    ByteBuffer background_;
    // The background decoded once, and for the placements that keep its
    // size, scaled once to the display scale.
    std::shared_ptr<gfx::Bitmap> background_picture_;
    bool background_decoded_ = false;
    const gfx::Bitmap* background_picture();
    int placement_ = kPlaceTopLeft;
    bool child_skinning_ = false;
    int gloss_mode_ = 0;
    COLORREF gloss_colour_1_ = 0xFFFFFF, gloss_colour_2_ = 0xFFFFFF;
    int gloss_alpha_1_ = 120, gloss_alpha_2_ = 120;
    PanelCallback on_hover_, on_leave_;
    bool hovering_ = false;
    std::vector<AnimationItem> animations_;
    std::vector<PictureItem> pictures_;
    std::vector<TextItem> texts_;
    bool nine_grid_mode_ = false;
    gfx::NineGridImage nine_grid_;
};

}  // namespace controls
