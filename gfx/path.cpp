/*
 * Wraps the GDI+ flat path calls: it builds a native path, appends figures to it, reshapes it and
 * answers questions about it. create, the create_from_points pair and clone supply the handle that
 * the other methods pass to GDI+, so one of them normally comes first. Added shapes accumulate in
 * the current figure or start a new one, which makes call order part of the result. List getters
 * read the count, fill a local vector and move it out after success. transform, flatten, widen,
 * outline and warp overwrite the stored points, so clone first if the original shape is still
 * needed.
 */
#include "gfx/path.h"

#include <algorithm>
#include <cmath>

#include "gfx/graphics.h"
#include "gfx/matrix.h"
#include "gfx/pen.h"
#include "gfx/text.h"

namespace gfx {

using detail::check;
using detail::list_count;
using detail::list_data;

namespace {

// GDI+'s PathData record (the header declares it opaque).
struct FlatPathData {
    // Field order and types must match GDI+'s own record, because path_data passes the address
    // through a reinterpret_cast that the compiler cannot check. On input this is the capacity of
    // both arrays.
    INT count;
    // Borrowed storage: both pointers aim at vectors owned by path_data, and GDI+ writes into them
    // without allocating.
    Gdiplus::GpPointF* points;
    BYTE* types;
};

// These three helpers turn an optional wrapper into an optional native pointer, so public methods
// can accept nullptr for no matrix, graphics or format without dereferencing it.
Gdiplus::GpMatrix* matrix_handle(const Matrix* m) { return m ? m->matrix() : nullptr; }
Gdiplus::GpGraphics* graphics_handle(const Graphics* g) { return g ? g->native_handle() : nullptr; }
Gdiplus::GpStringFormat* format_handle(const StringFormat* f) { return f ? f->native_handle() : nullptr; }

}  // namespace

bool GraphicsPath::create(Gdiplus::FillMode fill_mode) {
    // Starting from null means adopt() is not handed an indeterminate pointer if GDI+ fails before
    // writing the handle. The other creators and clone do the same.
    Gdiplus::GpPath* h = nullptr;
    GpStatus status = flat::GdipCreatePath(fill_mode, &h);
    return adopt(status, h);
}

bool GraphicsPath::create_from_points(const std::vector<PointF>& points, const std::vector<BYTE>& types,
                                      Gdiplus::FillMode fill_mode) {
    // GDI+ gets a single count for both arrays, so 3 points with 2 type bytes would make it read
    // past the types. A mismatch is refused before the native call.
    if (points.size() != types.size()) return detail::fail();
    Gdiplus::GpPath* h = nullptr;
    // data() of an empty vector has an unspecified value, so an empty type list is passed as an
    // explicit nullptr with count 0.
    GpStatus status = flat::GdipCreatePath2(list_data(points), types.empty() ? nullptr : types.data(),
                                            list_count(points), fill_mode, &h);
    return adopt(status, h);
}

bool GraphicsPath::create_from_points_i(const std::vector<Point>& points, const std::vector<BYTE>& types,
                                        Gdiplus::FillMode fill_mode) {
    if (points.size() != types.size()) return detail::fail();
    Gdiplus::GpPath* h = nullptr;
    GpStatus status = flat::GdipCreatePath2I(list_data(points), types.empty() ? nullptr : types.data(),
                                             list_count(points), fill_mode, &h);
    return adopt(status, h);
}

// The new handle goes to target.adopt(), not to this object, so source and copy can then be edited
// separately.
bool GraphicsPath::clone(GraphicsPath& target) const {
    Gdiplus::GpPath* h = nullptr;
    GpStatus status = flat::GdipClonePath(path(), &h);
    return target.adopt(status, h);
}

// Empties the path but keeps the handle, so no new create() is needed. GDI+ also returns the fill
// mode to alternate, so a winding path must have its mode set again.
bool GraphicsPath::reset() { return check(flat::GdipResetPath(path())); }

// detail::get supplies the getter's trailing output argument and returns the value, which leaves
// no bool to report a failure with.
Gdiplus::FillMode GraphicsPath::fill_mode() const { return detail::get<Gdiplus::FillMode>(flat::GdipGetPathFillMode, path()); }
bool GraphicsPath::set_fill_mode(Gdiplus::FillMode mode) { return check(flat::GdipSetPathFillMode(path(), mode)); }

// Both lists are built in locals and moved out together at the end, so a failure in either native
// call leaves the caller's vectors as they were.
bool GraphicsPath::path_data(std::vector<PointF>& points, std::vector<BYTE>& types) const {
    INT count = 0;
    // A negative count must be stopped here: converted to the vector's unsigned size, -1 would ask
    // for an enormous allocation.
    if (!check(flat::GdipGetPointCount(path(), &count)) || count < 0) return false;
    std::vector<PointF> new_points(count);
    std::vector<BYTE> new_types(count);
    // An empty path skips the second call and succeeds with two empty lists.
    if (count > 0) {
        FlatPathData data{count, list_data(new_points), new_types.data()};
        if (!check(flat::GdipGetPathData(path(), reinterpret_cast<Gdiplus::GpPathData*>(&data)))) return false;
    }
    points = std::move(new_points);
    types = std::move(new_types);
    return true;
}

// Entry i belongs to entry i of points(), provided the path is not changed between the two calls;
// path_data fetches both at once. A closed triangle reads 0x00, 0x01, 0x81: start, line, line with
// the close flag.
bool GraphicsPath::types(std::vector<BYTE>& out) const {
    INT count = 0;
    if (!check(flat::GdipGetPointCount(path(), &count)) || count < 0) return false;
    std::vector<BYTE> result(count);
    if (count > 0 && !check(flat::GdipGetPathTypes(path(), result.data(), count))) return false;
    out = std::move(result);
    return true;
}

bool GraphicsPath::points(std::vector<PointF>& out) const {
    INT count = 0;
    if (!check(flat::GdipGetPointCount(path(), &count)) || count < 0) return false;
    std::vector<PointF> result(count);
    if (count > 0 && !check(flat::GdipGetPathPoints(path(), list_data(result), count))) return false;
    out = std::move(result);
    return true;
}

// The path stores floats, so fractions are lost here; use points() when the list will be used to
// rebuild the path.
bool GraphicsPath::points_i(std::vector<Point>& out) const {
    INT count = 0;
    if (!check(flat::GdipGetPointCount(path(), &count)) || count < 0) return false;
    std::vector<Point> result(count);
    if (count > 0 && !check(flat::GdipGetPathPointsI(path(), list_data(result), count))) return false;
    out = std::move(result);
    return true;
}

// Leaves the current figure open and begins another, so the next line or arc is not joined to the
// last point.
bool GraphicsPath::start_figure() { return check(flat::GdipStartPathFigure(path())); }
// Adds a straight edge back to the figure's first point and ends the figure. Drawing a line back
// by hand would leave it open, with end caps instead of a join when stroked.
bool GraphicsPath::close_figure() { return check(flat::GdipClosePathFigure(path())); }
bool GraphicsPath::close_all_figures() { return check(flat::GdipClosePathFigures(path())); }
bool GraphicsPath::set_marker() { return check(flat::GdipSetPathMarker(path())); }
bool GraphicsPath::clear_markers() { return check(flat::GdipClearPathMarkers(path())); }
// Also flips the direction of the figures, which matters for winding fill, where direction helps
// decide what is inside.
bool GraphicsPath::reverse() { return check(flat::GdipReversePath(path())); }
// With an empty path GDI+ has no point to give, and the default-constructed point is returned.
PointF GraphicsPath::last_point() const {
    PointF point;
    check(flat::GdipGetPathLastPoint(path(), detail::gp(&point)));
    return point;
}

// In an open figure GDI+ links a new line to the last point: (0,0)-(10,0) followed by
// (10,10)-(0,10) also yields the edge (10,0)-(10,10).
bool GraphicsPath::add_line(float x1, float y1, float x2, float y2) { return check(flat::GdipAddPathLine(path(), x1, y1, x2, y2)); }
bool GraphicsPath::add_line_i(int x1, int y1, int x2, int y2) { return check(flat::GdipAddPathLineI(path(), x1, y1, x2, y2)); }
bool GraphicsPath::add_lines(const std::vector<PointF>& p) { return check(flat::GdipAddPathLine2(path(), list_data(p), list_count(p))); }
bool GraphicsPath::add_lines_i(const std::vector<Point>& p) { return check(flat::GdipAddPathLine2I(path(), list_data(p), list_count(p))); }
// The box is that of the whole ellipse, not of the arc. Angles are degrees clockwise from the
// positive x axis, so start 270 with sweep 90 runs from the top of the box to its right side.
bool GraphicsPath::add_arc(float x, float y, float w, float h, float start, float sweep) {
    return check(flat::GdipAddPathArc(path(), x, y, w, h, start, sweep));
}
bool GraphicsPath::add_arc_i(int x, int y, int w, int h, float start, float sweep) {
    return check(flat::GdipAddPathArcI(path(), x, y, w, h, start, sweep));
}
bool GraphicsPath::add_bezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    return check(flat::GdipAddPathBezier(path(), x1, y1, x2, y2, x3, y3, x4, y4));
}
bool GraphicsPath::add_bezier_i(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return check(flat::GdipAddPathBezierI(path(), x1, y1, x2, y2, x3, y3, x4, y4));
}
// Every curve after the first starts at the previous end point, so the list needs 3n + 1 points: 4
// for one curve, 7 for two.
bool GraphicsPath::add_beziers(const std::vector<PointF>& p) { return check(flat::GdipAddPathBeziers(path(), list_data(p), list_count(p))); }
bool GraphicsPath::add_beziers_i(const std::vector<Point>& p) { return check(flat::GdipAddPathBeziersI(path(), list_data(p), list_count(p))); }
bool GraphicsPath::add_curve(const std::vector<PointF>& p) { return check(flat::GdipAddPathCurve(path(), list_data(p), list_count(p))); }
bool GraphicsPath::add_curve_i(const std::vector<Point>& p) { return check(flat::GdipAddPathCurveI(path(), list_data(p), list_count(p))); }
bool GraphicsPath::add_curve(const std::vector<PointF>& p, float tension) {
    return check(flat::GdipAddPathCurve2(path(), list_data(p), list_count(p), tension));
}
bool GraphicsPath::add_curve_i(const std::vector<Point>& p, float tension) {
    return check(flat::GdipAddPathCurve2I(path(), list_data(p), list_count(p), tension));
}
// Draws part of the spline while the remaining points still shape its tangents. With 6 points,
// offset 1 and segments 3 it runs from p[1] to p[4], so offset + segments must stay below the
// point count.
bool GraphicsPath::add_curve(const std::vector<PointF>& p, int offset, int segments, float tension) {
    return check(flat::GdipAddPathCurve3(path(), list_data(p), list_count(p), offset, segments, tension));
}
bool GraphicsPath::add_curve_i(const std::vector<Point>& p, int offset, int segments, float tension) {
    return check(flat::GdipAddPathCurve3I(path(), list_data(p), list_count(p), offset, segments, tension));
}
// GDI+ adds the smooth segment from the last point back to the first, so the first point need not
// be repeated.
bool GraphicsPath::add_closed_curve(const std::vector<PointF>& p) { return check(flat::GdipAddPathClosedCurve(path(), list_data(p), list_count(p))); }
bool GraphicsPath::add_closed_curve_i(const std::vector<Point>& p) { return check(flat::GdipAddPathClosedCurveI(path(), list_data(p), list_count(p))); }
bool GraphicsPath::add_closed_curve(const std::vector<PointF>& p, float tension) {
    return check(flat::GdipAddPathClosedCurve2(path(), list_data(p), list_count(p), tension));
}
bool GraphicsPath::add_closed_curve_i(const std::vector<Point>& p, float tension) {
    return check(flat::GdipAddPathClosedCurve2I(path(), list_data(p), list_count(p), tension));
}
bool GraphicsPath::add_rectangle(float x, float y, float w, float h) { return check(flat::GdipAddPathRectangle(path(), x, y, w, h)); }
bool GraphicsPath::add_rectangle_i(int x, int y, int w, int h) { return check(flat::GdipAddPathRectangleI(path(), x, y, w, h)); }
bool GraphicsPath::add_rectangles(const std::vector<RectF>& r) { return check(flat::GdipAddPathRectangles(path(), list_data(r), list_count(r))); }
bool GraphicsPath::add_rectangles_i(const std::vector<Rect>& r) { return check(flat::GdipAddPathRectanglesI(path(), list_data(r), list_count(r))); }
bool GraphicsPath::add_ellipse(float x, float y, float w, float h) { return check(flat::GdipAddPathEllipse(path(), x, y, w, h)); }
bool GraphicsPath::add_ellipse_i(int x, int y, int w, int h) { return check(flat::GdipAddPathEllipseI(path(), x, y, w, h)); }
// Takes the same box and angles as add_arc, then joins both arc ends to the center and closes the
// figure.
bool GraphicsPath::add_pie(float x, float y, float w, float h, float start, float sweep) {
    return check(flat::GdipAddPathPie(path(), x, y, w, h, start, sweep));
}
bool GraphicsPath::add_pie_i(int x, int y, int w, int h, float start, float sweep) {
    return check(flat::GdipAddPathPieI(path(), x, y, w, h, start, sweep));
}
bool GraphicsPath::add_polygon(const std::vector<PointF>& p) { return check(flat::GdipAddPathPolygon(path(), list_data(p), list_count(p))); }
bool GraphicsPath::add_polygon_i(const std::vector<Point>& p) { return check(flat::GdipAddPathPolygonI(path(), list_data(p), list_count(p))); }

// Relies on GDI+ joining consecutive arcs with straight lines: the corners go clockwise from the
// top right, and those joins become the right, bottom and left sides. Changing the order would
// draw edges across the shape. An open figure already in the path would be linked to the first
// arc.
bool GraphicsPath::add_round_rect(float x, float y, float width, float height, int roundness) {
    roundness = std::clamp(roundness, 1, 100);
    // These are full arc boxes, so the corner radius is half of them. For 200 by 100 with
    // roundness 20, aw is 40 and ah is 20, giving radii of 20 and 10. At roundness 100 the box is
    // the whole rectangle and the result an ellipse.
    const float aw = std::round(width * roundness / 100.0f);
    const float ah = std::round(height * roundness / 100.0f);
    // With x and y at 0 and the sizes above, the four boxes start at (160,0), (160,80), (0,80) and
    // (0,0).
    add_arc(x + width - aw, y, aw, ah, 270, 90);
    add_arc(x + width - aw, y + height - ah, aw, ah, 0, 90);
    add_arc(x, y + height - ah, aw, ah, 90, 90);
    add_arc(x, y, aw, ah, 180, 90);
    // The last arc ends on the top edge, so closing supplies the top side back to the start of the
    // first arc.
    return close_figure();
}

bool GraphicsPath::add_path(const GraphicsPath& other, bool connect) {
    return check(flat::GdipAddPathPath(path(), other.path(), connect ? TRUE : FALSE));
}

bool GraphicsPath::add_string(const Text& text, const FontFamily& family, int style, float em_size,
                              const RectF& layout, const StringFormat* format) {
    return add_string_wide(to_wide(text), family, style, em_size, layout, format);
}
bool GraphicsPath::add_string_wide(const std::wstring& text, const FontFamily& family, int style, float em_size,
                                   const RectF& layout, const StringFormat* format) {
    // The length stops at the first null character, so text holding an embedded null is cut there:
    // "ab", null, "cd" passes 2.
    return check(flat::GdipAddPathString(path(), text.c_str(), lstrlenW(text.c_str()), family.native_handle(), style,
                                         em_size, detail::gp(&layout), format_handle(format)));
}
bool GraphicsPath::add_string_i(const Text& text, const FontFamily& family, int style, float em_size,
                                const Rect& layout, const StringFormat* format) {
    return add_string_i_wide(to_wide(text), family, style, em_size, layout, format);
}
bool GraphicsPath::add_string_i_wide(const std::wstring& text, const FontFamily& family, int style, float em_size,
                                     const Rect& layout, const StringFormat* format) {
    return check(flat::GdipAddPathStringI(path(), text.c_str(), lstrlenW(text.c_str()), family.native_handle(), style,
                                          em_size, detail::gp(&layout), format_handle(format)));
}

// Rewrites the stored points, so repeated calls add up: scaling by 2 twice gives a factor of 4.
bool GraphicsPath::transform(const Matrix& matrix) { return check(flat::GdipTransformPath(path(), matrix.matrix())); }
bool GraphicsPath::flatten(const Matrix* matrix, float flatness) {
    return check(flat::GdipFlattenPath(path(), matrix_handle(matrix), flatness));
}
// The path becomes the outline of the area the pen would cover, so filling it afterwards looks
// like stroking the original. A second call widens that outline, not the first shape.
bool GraphicsPath::widen(const Pen& pen, const Matrix* matrix, float flatness) {
    return check(flat::GdipWidenPath(path(), pen.pen(), matrix_handle(matrix), flatness));
}
bool GraphicsPath::outline(const Matrix* matrix, float flatness) {
    return check(flat::GdipWindingModeOutline(path(), matrix_handle(matrix), flatness));
}
// Three destination points place the upper-left, upper-right and lower-left corners of source, and
// GDI+ derives the fourth as a parallelogram. Four points place all corners freely.
bool GraphicsPath::warp(const Matrix* matrix, const std::vector<PointF>& destination, const RectF& source,
                        Gdiplus::WarpMode mode, float flatness) {
    return check(flat::GdipWarpPath(path(), matrix_handle(matrix), list_data(destination), list_count(destination),
                                    source.x, source.y, source.width, source.height, mode, flatness));
}

int GraphicsPath::point_count() const { return detail::get<INT>(flat::GdipGetPointCount, path()); }
RectF GraphicsPath::world_bounds(const Matrix* matrix, const Pen* pen) const {
    RectF rect;
    // A null pen measures the bare geometry; a pen enlarges the box to make room for the stroke.
    check(flat::GdipGetPathWorldBounds(path(), detail::gp(&rect), matrix_handle(matrix), pen ? pen->pen() : nullptr));
    return rect;
}
Rect GraphicsPath::world_bounds_i(const Matrix* matrix, const Pen* pen) const {
    Rect rect;
    check(flat::GdipGetPathWorldBoundsI(path(), detail::gp(&rect), matrix_handle(matrix), pen ? pen->pen() : nullptr));
    return rect;
}
bool GraphicsPath::is_visible_point(float x, float y, const Graphics* graphics) const {
    return detail::get<BOOL>(flat::GdipIsVisiblePathPoint, path(), x, y, graphics_handle(graphics)) != FALSE;
}
bool GraphicsPath::is_visible_point_i(int x, int y, const Graphics* graphics) const {
    return detail::get<BOOL>(flat::GdipIsVisiblePathPointI, path(), x, y, graphics_handle(graphics)) != FALSE;
}
// Tests the stroke, not the interior: for a 100 by 100 rectangle at the origin and a pen 2 wide,
// (0,50) hits and (50,50) does not.
bool GraphicsPath::is_outline_visible_point(float x, float y, const Pen& pen, const Graphics* graphics) const {
    return detail::get<BOOL>(flat::GdipIsOutlineVisiblePathPoint, path(), x, y, pen.pen(), graphics_handle(graphics)) != FALSE;
}
bool GraphicsPath::is_outline_visible_point_i(int x, int y, const Pen& pen, const Graphics* graphics) const {
    return detail::get<BOOL>(flat::GdipIsOutlineVisiblePathPointI, path(), x, y, pen.pen(), graphics_handle(graphics)) != FALSE;
}

}  // namespace gfx
