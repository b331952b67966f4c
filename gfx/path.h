// GraphicsPath: figures of lines, curves and shapes, including the rounded
// rectangle the skin draws its frames with.
#pragma once

#include "gfx/core.h"

namespace gfx {

// The signatures below use these types by reference or pointer, so declarations are enough here.
// Code that calls their members, such as path.cpp, includes the full headers.
class FontFamily;
class Graphics;
class Matrix;
class Pen;
class StringFormat;

namespace detail {
// Tells NativeObject which handle type it holds and how to free it; a path must go to
// GdipDeletePath and not to another GDI+ delete call.
struct PathTraits {
    using Handle = Gdiplus::GpPath*;
    static GpStatus release(Handle h) { return flat::GdipDeletePath(h); }
};
}  // namespace detail

// The geometry lives in the native path, not in C++ fields. Methods ending in _i use whole-number
// coordinates but work on the same float path, so both kinds can be mixed. The bool results report
// whether the native call succeeded.
class GraphicsPath : public NativeObject<detail::PathTraits> {
public:
    // A borrowed handle for passing to flat calls; deleting it directly would leave this object
    // holding a dead pointer.
    Gdiplus::GpPath* path() const { return native_handle(); }

    bool delete_() { return release_native(); }
    // With the alternate default, an area covered by two overlapping figures is left unfilled;
    // winding fills it when both run in the same direction.
    bool create(Gdiplus::FillMode fill_mode = Gdiplus::FillModeAlternate);
    // points[i] pairs with types[i]. Lists of different lengths return false.
    bool create_from_points(const std::vector<PointF>& points, const std::vector<BYTE>& types,
                            Gdiplus::FillMode fill_mode = Gdiplus::FillModeAlternate);
    bool create_from_points_i(const std::vector<Point>& points, const std::vector<BYTE>& types,
                              Gdiplus::FillMode fill_mode = Gdiplus::FillModeAlternate);
    // Overwrites whatever target held with the outcome of the copy and leaves this path as it is.
    bool clone(GraphicsPath& target) const;
    bool reset();

    Gdiplus::FillMode fill_mode() const;
    bool set_fill_mode(Gdiplus::FillMode mode);
    // Points and types together; false (lists untouched) when the count
    // cannot be read.
    bool path_data(std::vector<PointF>& points, std::vector<BYTE>& types) const;
    // The three single-list getters replace out on success and leave it alone on failure, so a
    // false result must be tested before the contents are used.
    bool types(std::vector<BYTE>& out) const;
    bool points(std::vector<PointF>& out) const;
    bool points_i(std::vector<Point>& out) const;

    bool start_figure();
    bool close_figure();
    bool close_all_figures();
    // Marks the current last point as the end of a section, for code that walks the path piece by
    // piece; no geometry is added.
    bool set_marker();
    bool clear_markers();
    bool reverse();
    PointF last_point() const;

    // The add methods append and do not clear what is there, so reset() comes first when a path
    // object is reused for a new shape.
    bool add_line(float x1, float y1, float x2, float y2);
    bool add_line_i(int x1, int y1, int x2, int y2);
    bool add_lines(const std::vector<PointF>& points);
    bool add_lines_i(const std::vector<Point>& points);
    bool add_arc(float x, float y, float width, float height, float start_angle, float sweep_angle);
    bool add_arc_i(int x, int y, int width, int height, float start_angle, float sweep_angle);
    // Points 1 and 4 are the ends; 2 and 3 are control points that pull the curve towards them.
    bool add_bezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
    bool add_bezier_i(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    bool add_beziers(const std::vector<PointF>& points);
    bool add_beziers_i(const std::vector<Point>& points);
    bool add_curve(const std::vector<PointF>& points);
    bool add_curve_i(const std::vector<Point>& points);
    // Tension 0 gives straight segments and larger values bend more. The overload without it uses
    // the GDI+ default of 0.5.
    bool add_curve(const std::vector<PointF>& points, float tension);
    bool add_curve_i(const std::vector<Point>& points, float tension);
    bool add_curve(const std::vector<PointF>& points, int offset, int segments, float tension);
    bool add_curve_i(const std::vector<Point>& points, int offset, int segments, float tension);
    bool add_closed_curve(const std::vector<PointF>& points);
    bool add_closed_curve_i(const std::vector<Point>& points);
    bool add_closed_curve(const std::vector<PointF>& points, float tension);
    bool add_closed_curve_i(const std::vector<Point>& points, float tension);
    bool add_rectangle(float x, float y, float width, float height);
    bool add_rectangle_i(int x, int y, int width, int height);
    // Makes a separate closed figure for each rectangle, so neighbours are not linked by lines.
    bool add_rectangles(const std::vector<RectF>& rects);
    bool add_rectangles_i(const std::vector<Rect>& rects);
    bool add_ellipse(float x, float y, float width, float height);
    bool add_ellipse_i(int x, int y, int width, int height);
    bool add_pie(float x, float y, float width, float height, float start_angle, float sweep_angle);
    bool add_pie_i(int x, int y, int width, int height, float start_angle, float sweep_angle);
    bool add_polygon(const std::vector<PointF>& points);
    bool add_polygon_i(const std::vector<Point>& points);
    // Four corner arcs of w*roundness/100 by h*roundness/100 (roundness
    // clamped to 1..100) and a closed figure.
    bool add_round_rect(float x, float y, float width, float height, int roundness);
    // With connect true, the first figure of other is joined to the last figure here if both are
    // open; closed figures stay separate either way.
    bool add_path(const GraphicsPath& other, bool connect);
    // Adds glyph outlines, not drawable text, so the result can be filled, widened or warped like
    // other figures. em_size is in the path's own units, not points.
    bool add_string(const Text& text, const FontFamily& family, int style, float em_size,
                    const RectF& layout, const StringFormat* format = nullptr);
    bool add_string_wide(const std::wstring& text, const FontFamily& family, int style, float em_size,
                         const RectF& layout, const StringFormat* format = nullptr);
    bool add_string_i(const Text& text, const FontFamily& family, int style, float em_size,
                      const Rect& layout, const StringFormat* format = nullptr);
    bool add_string_i_wide(const std::wstring& text, const FontFamily& family, int style, float em_size,
                           const Rect& layout, const StringFormat* format = nullptr);

    bool transform(const Matrix& matrix);
    // flatness is the largest gap allowed between a curve and the line segments that replace it,
    // so a smaller value is more exact and costs more points. The matrix, if given, is applied
    // first.
    bool flatten(const Matrix* matrix = nullptr, float flatness = 0.25f);
    bool widen(const Pen& pen, const Matrix* matrix = nullptr, float flatness = 0.25f);
    bool outline(const Matrix* matrix = nullptr, float flatness = 0.25f);
    bool warp(const Matrix* matrix, const std::vector<PointF>& destination, const RectF& source,
              Gdiplus::WarpMode mode = Gdiplus::WarpModePerspective, float flatness = 0.25f);

    int point_count() const;
    // The box may be larger than the visible shape, since curve control points and wide joins can
    // count towards it.
    RectF world_bounds(const Matrix* matrix = nullptr, const Pen* pen = nullptr) const;
    Rect world_bounds_i(const Matrix* matrix = nullptr, const Pen* pen = nullptr) const;
    // Tests the filled area under the current fill mode, so a point in a hole is not visible. A
    // graphics makes its clipping and transform count as well.
    bool is_visible_point(float x, float y, const Graphics* graphics = nullptr) const;
    bool is_visible_point_i(int x, int y, const Graphics* graphics = nullptr) const;
    bool is_outline_visible_point(float x, float y, const Pen& pen, const Graphics* graphics = nullptr) const;
    bool is_outline_visible_point_i(int x, int y, const Pen& pen, const Graphics* graphics = nullptr) const;
};

}  // namespace gfx
