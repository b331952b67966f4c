/*
 * Wraps the GDI+ flat functions that work on one drawing surface: its settings, transforms,
 * outlines, fills, text, pictures, clip and saved states. The from_ methods obtain a native handle
 * and pass it with its status to adopt; the other methods give graphics() to a flat call and turn
 * the status into a bool through check, or fetch a single value through get. Settings, transform
 * and clip live in the native object, so they carry over from one call to the next until changed
 * or restored. Methods that take a Text widen it and go on to their _wide form. resize_picture
 * puts these pieces together to draw one picture into a new bitmap.
 */
#include "gfx/graphics.h"

#include <cmath>

namespace gfx {

using detail::check;
using detail::get;
using detail::list_count;
using detail::list_data;

namespace {
// GdipDrawString and GdipMeasureString accept a null format and then lay the text out with GDI+
// defaults, so null is passed on as null and only a real object is unwrapped.
Gdiplus::GpStringFormat* format_handle(const StringFormat* format) { return format ? format->format() : nullptr; }
}  // namespace

// The status goes through check, but the method returns nothing, so the caller gets no result
// here.
void Graphics::flush(Gdiplus::FlushIntention intention) { check(flat::GdipFlush(graphics(), intention)); }

// Colour management is chosen when the surface is made, which is why icm picks between two
// creation calls instead of being a later setting. The handle starts as null so that adopt
// receives a defined value even when the call writes nothing.
bool Graphics::from_window(HWND window, bool icm) {
    Gdiplus::GpGraphics* h = nullptr;
    GpStatus status = icm ? flat::GdipCreateFromHWNDICM(window, &h) : flat::GdipCreateFromHWND(window, &h);
    return adopt(status, h);
}
// GDI+ draws through the DC without owning it, so the DC has to stay valid until this surface has
// been released.
bool Graphics::from_dc(HDC dc, HANDLE device) {
    Gdiplus::GpGraphics* h = nullptr;
    GpStatus status = device ? flat::GdipCreateFromHDC2(dc, device, &h) : flat::GdipCreateFromHDC(dc, &h);
    return adopt(status, h);
}
// The surface draws straight into the pixels of the image, so the image must outlive it.
bool Graphics::from_image(const Image& image) {
    Gdiplus::GpGraphics* h = nullptr;
    GpStatus status = flat::GdipGetImageGraphicsContext(image.image(), &h);
    return adopt(status, h);
}
// get receives the flat function itself, not its result: it calls it with the surface, any further
// arguments and the address of a local value as the last argument, then returns that value. This
// fits flat getters with exactly one trailing out parameter.
HDC Graphics::get_dc() { return get<HDC>(flat::GdipGetDC, graphics()); }
// Takes the DC that get_dc returned for this same surface, and makes the surface usable for GDI+
// again.
bool Graphics::release_dc(HDC dc) { return check(flat::GdipReleaseDC(graphics(), dc)); }

Gdiplus::CompositingMode Graphics::compositing_mode() const {
    return get<Gdiplus::CompositingMode>(flat::GdipGetCompositingMode, graphics());
}
// SourceOver blends by alpha, while SourceCopy overwrites the destination, alpha included.
// SourceCopy does not go together with ClearType text.
bool Graphics::set_compositing_mode(Gdiplus::CompositingMode mode) { return check(flat::GdipSetCompositingMode(graphics(), mode)); }
// The flat call has two out parameters, so get does not fit and the coordinates are written
// straight into the fields of the point. The caller receives the point without a status.
Point Graphics::rendering_origin() const {
    Point origin;
    check(flat::GdipGetRenderingOrigin(graphics(), &origin.x, &origin.y));
    return origin;
}
// The origin anchors the pattern of hatch brushes and dithering, so moving it shifts the pattern
// and not the shapes that are filled with it.
bool Graphics::set_rendering_origin(int x, int y) { return check(flat::GdipSetRenderingOrigin(graphics(), x, y)); }
Gdiplus::CompositingQuality Graphics::compositing_quality() const {
    return get<Gdiplus::CompositingQuality>(flat::GdipGetCompositingQuality, graphics());
}
bool Graphics::set_compositing_quality(Gdiplus::CompositingQuality quality) {
    return check(flat::GdipSetCompositingQuality(graphics(), quality));
}
// Smoothing acts on lines, curves and the edges of fills. Text follows set_text_rendering_hint
// instead, so smooth output of both needs both settings.
bool Graphics::set_smoothing_mode(Gdiplus::SmoothingMode mode) { return check(flat::GdipSetSmoothingMode(graphics(), mode)); }
Gdiplus::SmoothingMode Graphics::smoothing_mode() const {
    return get<Gdiplus::SmoothingMode>(flat::GdipGetSmoothingMode, graphics());
}
bool Graphics::set_text_rendering_hint(Gdiplus::TextRenderingHint hint) {
    return check(flat::GdipSetTextRenderingHint(graphics(), hint));
}
Gdiplus::TextRenderingHint Graphics::text_rendering_hint() const {
    return get<Gdiplus::TextRenderingHint>(flat::GdipGetTextRenderingHint, graphics());
}
// The mode decides how pixels are computed when a picture is scaled or rotated, so it has to be
// set before the draw_image call it is meant for.
bool Graphics::set_interpolation_mode(Gdiplus::InterpolationMode mode) {
    return check(flat::GdipSetInterpolationMode(graphics(), mode));
}
Gdiplus::InterpolationMode Graphics::interpolation_mode() const {
    return get<Gdiplus::InterpolationMode>(flat::GdipGetInterpolationMode, graphics());
}
// The mode decides where a pixel centre lies in coordinates: with PixelOffsetModeNone the centre
// of the first pixel is at (0, 0), with PixelOffsetModeHalf it is at (0.5, 0.5). This moves edges
// and picture samples by half a pixel.
bool Graphics::set_pixel_offset_mode(Gdiplus::PixelOffsetMode mode) {
    return check(flat::GdipSetPixelOffsetMode(graphics(), mode));
}
Gdiplus::PixelOffsetMode Graphics::pixel_offset_mode() const {
    return get<Gdiplus::PixelOffsetMode>(flat::GdipGetPixelOffsetMode, graphics());
}

// Replaces the whole world transform, unlike the multiply, translate, scale and rotate calls,
// which combine with what is there. GDI+ refuses a matrix that cannot be inverted.
bool Graphics::set_transform(const Matrix& matrix) { return check(flat::GdipSetWorldTransform(graphics(), matrix.matrix())); }
// GDI+ copies the transform into the native matrix that target already holds. Later changes to
// target reach the surface only through set_transform or multiply_transform.
bool Graphics::get_transform(Matrix& target) const { return check(flat::GdipGetWorldTransform(graphics(), target.matrix())); }
// Only the world transform goes back to identity; page unit and page scale are kept separately and
// stay as they are.
bool Graphics::reset_transform() { return check(flat::GdipResetWorldTransform(graphics())); }
bool Graphics::multiply_transform(const Matrix& matrix, Order order) {
    return check(flat::GdipMultiplyWorldTransform(graphics(), matrix.matrix(), order));
}
// The order changes the result as soon as another transform is present. With a scale of 2 in
// force, prepending a shift of 10 moves the drawing by 20, because the shift is scaled afterwards;
// appending it moves the drawing by 10.
bool Graphics::translate_transform(float dx, float dy, Order order) {
    return check(flat::GdipTranslateWorldTransform(graphics(), dx, dy, order));
}
bool Graphics::scale_transform(float sx, float sy, Order order) {
    return check(flat::GdipScaleWorldTransform(graphics(), sx, sy, order));
}
// Scaling around a point needs shifts as well as the scaling itself, so about_centre is given both
// as callbacks. The shift callback takes its own order argument, which lets the helper choose it
// for each shift, while the scaling keeps the order of the caller. By the arithmetic of such a
// scaling, a factor of 2 around x = 10 takes x = 15 to 10 + 2 * 5 = 20 and leaves x = 10 in place.
bool Graphics::scale_transform_at(float sx, float sy, PointF centre, Order order) {
    return detail::about_centre(
        centre.x, centre.y, order, [&](float dx, float dy, Order o) { return translate_transform(dx, dy, o); },
        [&] { scale_transform(sx, sy, order); });
}
// The angle is in degrees, and a positive one turns clockwise on a surface whose y axis points
// down.
bool Graphics::rotate_transform(float angle, Order order) {
    return check(flat::GdipRotateWorldTransform(graphics(), angle, order));
}
// Built like scale_transform_at, with the rotation as the middle step, so both share the handling
// of the centre in about_centre.
bool Graphics::rotate_transform_at(float angle, PointF centre, Order order) {
    return detail::about_centre(
        centre.x, centre.y, order, [&](float dx, float dy, Order o) { return translate_transform(dx, dy, o); },
        [&] { rotate_transform(angle, order); });
}
// The page unit is applied after the world transform. With UnitInch, a page scale of 1 and 96 dpi,
// a length of 1 covers 96 pixels, and so does a pen that is 1 unit wide.
bool Graphics::set_page_unit(Gdiplus::Unit unit) { return check(flat::GdipSetPageUnit(graphics(), unit)); }
Gdiplus::Unit Graphics::page_unit() const { return get<Gdiplus::Unit>(flat::GdipGetPageUnit, graphics()); }
// Multiplies the page unit: with UnitPixel and a scale of 2, one page unit covers two pixels.
bool Graphics::set_page_scale(float scale) { return check(flat::GdipSetPageScale(graphics(), scale)); }
float Graphics::page_scale() const { return get<float>(flat::GdipGetPageScale, graphics()); }
float Graphics::dpi_x() const { return get<float>(flat::GdipGetDpiX, graphics()); }
float Graphics::dpi_y() const { return get<float>(flat::GdipGetDpiY, graphics()); }
// Destination comes before source, as in the flat call. With a world shift of (100, 50) and pixels
// as page unit, going from world to device turns (1, 2) into (101, 52). The method can be const
// because only the list changes, not the surface.
bool Graphics::transform_points(Gdiplus::CoordinateSpace destination, Gdiplus::CoordinateSpace source,
                                std::vector<PointF>& points) const {
    return check(flat::GdipTransformPoints(graphics(), destination, source, list_data(points), list_count(points)));
}
// The results are stored as whole numbers, so fractions that come out of a scale or rotation are
// lost; use transform_points where they matter.
bool Graphics::transform_points_i(Gdiplus::CoordinateSpace destination, Gdiplus::CoordinateSpace source,
                                  std::vector<Point>& points) const {
    return check(flat::GdipTransformPointsI(graphics(), destination, source, list_data(points), list_count(points)));
}
// GdipGetNearestColor reads its argument and overwrites it with the answer, so a copy of the
// colour is passed in.
ARGB Graphics::nearest_color(ARGB color) const {
    ARGB result = color;
    // On failure the copy may still hold the requested colour, so 0 is returned instead of passing
    // that off as an answer. 0 is also the value of fully transparent black.
    if (!check(flat::GdipGetNearestColor(graphics(), &result))) return 0;
    return result;
}

// ---- lines and outlines ----

bool Graphics::draw_line(const Pen& pen, float x1, float y1, float x2, float y2) {
    // Coordinates are in world units here and in the other shape calls, and go through the world
    // and page transforms on the way to pixels. With a world scale of 2, a line to (10, 0) ends at
    // pixel column 20.
    return check(flat::GdipDrawLine(graphics(), pen.pen(), x1, y1, x2, y2));
}
bool Graphics::draw_line_i(const Pen& pen, int x1, int y1, int x2, int y2) {
    return check(flat::GdipDrawLineI(graphics(), pen.pen(), x1, y1, x2, y2));
}
// Draws one connected line, so n points give n - 1 segments: four points give three. GDI+ refuses
// fewer than two points.
bool Graphics::draw_lines(const Pen& pen, const std::vector<PointF>& p) {
    return check(flat::GdipDrawLines(graphics(), pen.pen(), list_data(p), list_count(p)));
}
bool Graphics::draw_lines_i(const Pen& pen, const std::vector<Point>& p) {
    return check(flat::GdipDrawLinesI(graphics(), pen.pen(), list_data(p), list_count(p)));
}
// The rectangle bounds the full ellipse of which the arc is a part. Angles are degrees clockwise
// from the x axis, and sweep is an extent, not an end angle: start 90 with sweep 45 ends at 135.
bool Graphics::draw_arc(const Pen& pen, float x, float y, float w, float h, float start, float sweep) {
    return check(flat::GdipDrawArc(graphics(), pen.pen(), x, y, w, h, start, sweep));
}
bool Graphics::draw_arc_i(const Pen& pen, int x, int y, int w, int h, float start, float sweep) {
    return check(flat::GdipDrawArcI(graphics(), pen.pen(), x, y, w, h, start, sweep));
}
// The curve starts at the first point and ends at the fourth; the second and third only pull it
// towards them.
bool Graphics::draw_bezier(const Pen& pen, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    return check(flat::GdipDrawBezier(graphics(), pen.pen(), x1, y1, x2, y2, x3, y3, x4, y4));
}
bool Graphics::draw_bezier_i(const Pen& pen, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return check(flat::GdipDrawBezierI(graphics(), pen.pen(), x1, y1, x2, y2, x3, y3, x4, y4));
}
// Each curve after the first starts at the end of the one before and adds three points, so the
// count must be 3n + 1. Seven points give two curves that share the fourth point.
bool Graphics::draw_beziers(const Pen& pen, const std::vector<PointF>& p) {
    return check(flat::GdipDrawBeziers(graphics(), pen.pen(), list_data(p), list_count(p)));
}
bool Graphics::draw_beziers_i(const Pen& pen, const std::vector<Point>& p) {
    return check(flat::GdipDrawBeziersI(graphics(), pen.pen(), list_data(p), list_count(p)));
}
// The pen is centred on the edge. Without smoothing, a one-pixel pen with x = 0 and w = 10 touches
// columns 0 to 10, one more than fill_rectangle paints for the same numbers.
bool Graphics::draw_rectangle(const Pen& pen, float x, float y, float w, float h) {
    return check(flat::GdipDrawRectangle(graphics(), pen.pen(), x, y, w, h));
}
bool Graphics::draw_rectangle_i(const Pen& pen, int x, int y, int w, int h) {
    return check(flat::GdipDrawRectangleI(graphics(), pen.pen(), x, y, w, h));
}
bool Graphics::draw_rectangles(const Pen& pen, const std::vector<RectF>& r) {
    return check(flat::GdipDrawRectangles(graphics(), pen.pen(), list_data(r), list_count(r)));
}
bool Graphics::draw_rectangles_i(const Pen& pen, const std::vector<Rect>& r) {
    return check(flat::GdipDrawRectanglesI(graphics(), pen.pen(), list_data(r), list_count(r)));
}
bool Graphics::draw_ellipse(const Pen& pen, float x, float y, float w, float h) {
    return check(flat::GdipDrawEllipse(graphics(), pen.pen(), x, y, w, h));
}
bool Graphics::draw_ellipse_i(const Pen& pen, int x, int y, int w, int h) {
    return check(flat::GdipDrawEllipseI(graphics(), pen.pen(), x, y, w, h));
}
// Angles work as in draw_arc; two straight lines from the centre of the ellipse to the ends of the
// arc are added.
bool Graphics::draw_pie(const Pen& pen, float x, float y, float w, float h, float start, float sweep) {
    return check(flat::GdipDrawPie(graphics(), pen.pen(), x, y, w, h, start, sweep));
}
bool Graphics::draw_pie_i(const Pen& pen, int x, int y, int w, int h, float start, float sweep) {
    return check(flat::GdipDrawPieI(graphics(), pen.pen(), x, y, w, h, start, sweep));
}
// GDI+ joins the last point to the first by itself, so the first need not be repeated at the end
// of the list.
bool Graphics::draw_polygon(const Pen& pen, const std::vector<PointF>& p) {
    return check(flat::GdipDrawPolygon(graphics(), pen.pen(), list_data(p), list_count(p)));
}
bool Graphics::draw_polygon_i(const Pen& pen, const std::vector<Point>& p) {
    return check(flat::GdipDrawPolygonI(graphics(), pen.pen(), list_data(p), list_count(p)));
}
bool Graphics::draw_path(const Pen& pen, const GraphicsPath& path) {
    return check(flat::GdipDrawPath(graphics(), pen.pen(), path.path()));
}
// Draws a cardinal spline, which passes through the points themselves, unlike draw_beziers with
// its control points. The tension is the GDI+ default of 0.5.
bool Graphics::draw_curve(const Pen& pen, const std::vector<PointF>& p) {
    return check(flat::GdipDrawCurve(graphics(), pen.pen(), list_data(p), list_count(p)));
}
bool Graphics::draw_curve_i(const Pen& pen, const std::vector<Point>& p) {
    return check(flat::GdipDrawCurveI(graphics(), pen.pen(), list_data(p), list_count(p)));
}
// A tension of 0 gives straight lines between the points, and larger values give rounder bends.
bool Graphics::draw_curve_tension(const Pen& pen, const std::vector<PointF>& p, float tension) {
    return check(flat::GdipDrawCurve2(graphics(), pen.pen(), list_data(p), list_count(p), tension));
}
bool Graphics::draw_curve_tension_i(const Pen& pen, const std::vector<Point>& p, float tension) {
    return check(flat::GdipDrawCurve2I(graphics(), pen.pen(), list_data(p), list_count(p), tension));
}
// Draws only part of the spline: offset is the index of the starting point and segments the number
// of pieces from there. With five points, offset 1 and segments 2 draw from point 1 to point 3,
// while points 0 and 4 still shape the bends at the ends.
bool Graphics::draw_curve_segments(const Pen& pen, const std::vector<PointF>& p, int offset, int segments, float tension) {
    return check(flat::GdipDrawCurve3(graphics(), pen.pen(), list_data(p), list_count(p), offset, segments, tension));
}
bool Graphics::draw_curve_segments_i(const Pen& pen, const std::vector<Point>& p, int offset, int segments, float tension) {
    return check(flat::GdipDrawCurve3I(graphics(), pen.pen(), list_data(p), list_count(p), offset, segments, tension));
}
// Adds a piece from the last point back to the first, bent like the others. GDI+ needs at least
// three points for this.
bool Graphics::draw_closed_curve(const Pen& pen, const std::vector<PointF>& p) {
    return check(flat::GdipDrawClosedCurve(graphics(), pen.pen(), list_data(p), list_count(p)));
}
bool Graphics::draw_closed_curve_i(const Pen& pen, const std::vector<Point>& p) {
    return check(flat::GdipDrawClosedCurveI(graphics(), pen.pen(), list_data(p), list_count(p)));
}
bool Graphics::draw_closed_curve_tension(const Pen& pen, const std::vector<PointF>& p, float tension) {
    return check(flat::GdipDrawClosedCurve2(graphics(), pen.pen(), list_data(p), list_count(p), tension));
}
bool Graphics::draw_closed_curve_tension_i(const Pen& pen, const std::vector<Point>& p, float tension) {
    return check(flat::GdipDrawClosedCurve2I(graphics(), pen.pen(), list_data(p), list_count(p), tension));
}

// ---- fills ----

bool Graphics::clear(ARGB color) { return check(flat::GdipGraphicsClear(graphics(), color)); }
// The brush is combined with what is already there according to the compositing mode, so a
// half-transparent brush lets the old pixels show through under SourceOver.
bool Graphics::fill_rectangle(const Brush& brush, float x, float y, float w, float h) {
    return check(flat::GdipFillRectangle(graphics(), brush.brush(), x, y, w, h));
}
// Goes through fill_rectangle, so both forms stay alike when that one changes.
bool Graphics::fill_rectangle_rect(const Brush& brush, const RectF& r) {
    return fill_rectangle(brush, r.x, r.y, r.width, r.height);
}
bool Graphics::fill_rectangle_i(const Brush& brush, int x, int y, int w, int h) {
    return check(flat::GdipFillRectangleI(graphics(), brush.brush(), x, y, w, h));
}
bool Graphics::fill_rectangles(const Brush& brush, const std::vector<RectF>& r) {
    return check(flat::GdipFillRectangles(graphics(), brush.brush(), list_data(r), list_count(r)));
}
bool Graphics::fill_rectangles_i(const Brush& brush, const std::vector<Rect>& r) {
    return check(flat::GdipFillRectanglesI(graphics(), brush.brush(), list_data(r), list_count(r)));
}
// The mode matters where the outline crosses itself. For a five-pointed star drawn in one stroke,
// FillModeAlternate leaves the middle empty, since it is enclosed twice, and FillModeWinding fills
// it.
bool Graphics::fill_polygon(const Brush& brush, const std::vector<PointF>& p, Gdiplus::FillMode mode) {
    return check(flat::GdipFillPolygon(graphics(), brush.brush(), list_data(p), list_count(p), mode));
}
bool Graphics::fill_polygon_i(const Brush& brush, const std::vector<Point>& p, Gdiplus::FillMode mode) {
    return check(flat::GdipFillPolygonI(graphics(), brush.brush(), list_data(p), list_count(p), mode));
}
bool Graphics::fill_ellipse(const Brush& brush, float x, float y, float w, float h) {
    return check(flat::GdipFillEllipse(graphics(), brush.brush(), x, y, w, h));
}
bool Graphics::fill_ellipse_i(const Brush& brush, int x, int y, int w, int h) {
    return check(flat::GdipFillEllipseI(graphics(), brush.brush(), x, y, w, h));
}
bool Graphics::fill_pie(const Brush& brush, float x, float y, float w, float h, float start, float sweep) {
    return check(flat::GdipFillPie(graphics(), brush.brush(), x, y, w, h, start, sweep));
}
bool Graphics::fill_pie_i(const Brush& brush, int x, int y, int w, int h, float start, float sweep) {
    return check(flat::GdipFillPieI(graphics(), brush.brush(), x, y, w, h, start, sweep));
}
// There is no fill mode parameter because the path carries its own. Open figures are filled as if
// closed by a straight line.
bool Graphics::fill_path(const Brush& brush, const GraphicsPath& path) {
    return check(flat::GdipFillPath(graphics(), brush.brush(), path.path()));
}
// Uses the GDI+ defaults, tension 0.5 and alternate filling; fill_closed_curve_tension lets the
// caller choose both.
bool Graphics::fill_closed_curve(const Brush& brush, const std::vector<PointF>& p) {
    return check(flat::GdipFillClosedCurve(graphics(), brush.brush(), list_data(p), list_count(p)));
}
bool Graphics::fill_closed_curve_tension(const Brush& brush, const std::vector<PointF>& p, float tension,
                                         Gdiplus::FillMode mode) {
    return check(flat::GdipFillClosedCurve2(graphics(), brush.brush(), list_data(p), list_count(p), tension, mode));
}
bool Graphics::fill_closed_curve_i(const Brush& brush, const std::vector<Point>& p) {
    return check(flat::GdipFillClosedCurveI(graphics(), brush.brush(), list_data(p), list_count(p)));
}
bool Graphics::fill_closed_curve_tension_i(const Brush& brush, const std::vector<Point>& p, float tension,
                                           Gdiplus::FillMode mode) {
    return check(flat::GdipFillClosedCurve2I(graphics(), brush.brush(), list_data(p), list_count(p), tension, mode));
}
// What is painted is the part of the region that also lies inside the current clip.
bool Graphics::fill_region(const Brush& brush, const Region& region) {
    return check(flat::GdipFillRegion(graphics(), brush.brush(), region.region()));
}

// ---- text ----

bool Graphics::draw_string(const Text& text, const Font& font, const Brush& brush, const RectF& layout,
                           const StringFormat* format) {
    // The widened string is a temporary that lives until the call has returned, so the pointer
    // taken from it in the _wide form stays valid for GDI+.
    return draw_string_wide(to_wide(text), font, brush, layout, format);
}
// Text wraps at the width of the layout rectangle unless the format says otherwise. A width or
// height of 0 means no limit in that direction, so a rectangle with only a position draws
// unwrapped text from there.
bool Graphics::draw_string_wide(const std::wstring& text, const Font& font, const Brush& brush, const RectF& layout,
                                const StringFormat* format) {
    // The length is counted up to the first null character, not taken from size(): a string
    // holding a, b, null, c has size 4 but is drawn as two characters. The other _wide methods
    // count the same way.
    return check(flat::GdipDrawString(graphics(), text.c_str(), lstrlenW(text.c_str()), font.font(),
                                      detail::gp(&layout), format_handle(format), brush.brush()));
}
bool Graphics::measure_string(const Text& text, const Font& font, const RectF& layout, const StringFormat* format,
                              RectF& bounds) const {
    return measure_string_wide(to_wide(text), font, layout, format, bounds);
}
// With the default format the box includes some space beside the glyphs, so the widths of two
// pieces measured apart do not add up to the width of the joined text. Measure with the font,
// format and rendering hint that will be used for drawing.
bool Graphics::measure_string_wide(const std::wstring& text, const Font& font, const RectF& layout,
                                   const StringFormat* format, RectF& bounds) const {
    // The last two arguments are optional outputs for the number of characters and lines that
    // fitted; null leaves them out.
    return check(flat::GdipMeasureString(graphics(), text.c_str(), lstrlenW(text.c_str()), font.font(),
                                         detail::gp(&layout), format_handle(format), detail::gp(&bounds),
                                         nullptr, nullptr));
}
bool Graphics::measure_character_ranges(const Text& text, const Font& font, const RectF& layout,
                                        const StringFormat* format, int region_count, std::vector<Region>& out) const {
    return measure_character_ranges_wide(to_wide(text), font, layout, format, region_count, out);
}
// GDI+ fills regions that already exist, so the method creates them first, lends their handles for
// the call and passes the owners to the caller at the end. The format must have its measurable
// ranges set beforehand, and region_count must be at least their number or GDI+ refuses the call.
bool Graphics::measure_character_ranges_wide(const std::wstring& text, const Font& font, const RectF& layout,
                                             const StringFormat* format, int region_count,
                                             std::vector<Region>& out) const {
    // Tested before the cast to size_t below, which would turn a count of -1 into a huge size.
    if (region_count <= 0) return detail::fail();
    // Owned from the start, so every early return frees what was made.
    std::vector<Region> regions(static_cast<std::size_t>(region_count));
    // A flat array of borrowed handles, because the flat call cannot read them out of Region
    // objects. The regions vector keeps ownership and must not change until the call is over.
    std::vector<Gdiplus::GpRegion*> handles;
    handles.reserve(regions.size());
    for (Region& region : regions) {
        // The native region has to be made before its handle is collected in the next step. A
        // failure here leaves out untouched.
        if (!region.create()) return false;
        handles.push_back(region.region());
    }
    // GDI+ takes the layout rectangle by reference in this function and by pointer in
    // GdipMeasureString, hence the dereference.
    if (!check(flat::GdipMeasureCharacterRanges(graphics(), text.c_str(), lstrlenW(text.c_str()), font.font(),
                                                *detail::gp(&layout), format_handle(format), region_count,
                                                handles.data())))
        return false;
    // Moving hands over the storage with the Region objects in it, so nothing is copied. The
    // earlier contents of out are given up only here, once the measurement has succeeded.
    out = std::move(regions);
    return true;
}
bool Graphics::draw_driver_string(const Text& text, const Font& font, const Brush& brush,
                                  std::vector<PointF>& positions, int flags, const Matrix* matrix) {
    return draw_driver_string_wide(to_wide(text), font, brush, positions, flags, matrix);
}
// Places characters one by one at given points, with no layout rectangle, wrapping or format. The
// optional matrix is applied to the text in addition to the world transform.
bool Graphics::draw_driver_string_wide(const std::wstring& text, const Font& font, const Brush& brush,
                                       std::vector<PointF>& positions, int flags, const Matrix* matrix) {
    // The same length serves the position check and the draw call, so GDI+ cannot be told of more
    // characters than were checked.
    const INT length = lstrlenW(text.c_str());
    // GDI+ reads one position per character (or one with RealizedAdvance).
    const bool one_position = (flags & Gdiplus::DriverStringOptionsRealizedAdvance) != 0;
    // Stops before GDI+ could read past the end of the list. Three characters with two positions
    // fail; with the realized-advance flag one position is enough, and GDI+ works out the rest
    // from the advance widths. Surplus positions are accepted.
    if (positions.size() < (one_position ? std::size_t(1) : std::size_t(length))) return detail::fail();
    // wchar_t is 16 bits wide on Windows, so the cast keeps the data as it is. The flat function
    // takes UINT16 because the array may hold glyph indices; with DriverStringOptionsCmapLookup it
    // holds characters.
    return check(flat::GdipDrawDriverString(graphics(), reinterpret_cast<const UINT16*>(text.c_str()), length,
                                            font.font(), brush.brush(), list_data(positions), flags,
                                            matrix ? matrix->matrix() : nullptr));
}
bool Graphics::set_text_contrast(UINT contrast) { return check(flat::GdipSetTextContrast(graphics(), contrast)); }
UINT Graphics::text_contrast() const { return get<UINT>(flat::GdipGetTextContrast, graphics()); }

// ---- pictures ----

bool Graphics::draw_image(const Image& image, float x, float y) {
    // No size is given, so GDI+ uses the physical size of the picture: 300 pixels at 150 dpi are 2
    // inches and cover 192 pixels on a 96 dpi surface. Use draw_image_rect for a size that does
    // not depend on resolution.
    return check(flat::GdipDrawImage(graphics(), image.image(), x, y));
}
bool Graphics::draw_image_i(const Image& image, int x, int y) {
    return check(flat::GdipDrawImageI(graphics(), image.image(), x, y));
}
// The flat call takes whole coordinates, so they are rounded to the nearest, halves away from
// zero: 2.5 becomes 3 and -2.5 becomes -3. GDI+ refuses cached bitmaps while the world transform
// does more than shift.
bool Graphics::draw_cached_bitmap(Gdiplus::GpCachedBitmap* cached, float x, float y) {
    return check(flat::GdipDrawCachedBitmap(graphics(), cached, static_cast<INT>(std::lround(x)),
                                            static_cast<INT>(std::lround(y))));
}
// Looks up the pixel size of the picture and uses all of it as the source rectangle. These sizes
// are pixel counts, which is what the default UnitPixel expects; unit describes the source and not
// the destination.
bool Graphics::draw_image_rect(const Image& image, float x, float y, float w, float h, Gdiplus::Unit unit) {
    UINT width = 0, height = 0;
    flat::GdipGetImageWidth(image.image(), &width);
    flat::GdipGetImageHeight(image.image(), &height);
    // The three nulls mean no colour adjustment, no abort callback and no data for one.
    return check(flat::GdipDrawImageRectRect(graphics(), image.image(), x, y, w, h, 0, 0, float(width), float(height),
                                             unit, nullptr, nullptr, nullptr));
}
bool Graphics::draw_image_rect_i(const Image& image, int x, int y, int w, int h, Gdiplus::Unit unit) {
    UINT width = 0, height = 0;
    flat::GdipGetImageWidth(image.image(), &width);
    flat::GdipGetImageHeight(image.image(), &height);
    return check(flat::GdipDrawImageRectRectI(graphics(), image.image(), x, y, w, h, 0, 0, INT(width), INT(height),
                                              unit, nullptr, nullptr, nullptr));
}
// The three corners fix a parallelogram and GDI+ derives the fourth: (0, 0), (100, 0) and (0, 50)
// give (100, 50). Other corners can rotate, skew or mirror the picture. The array type guarantees
// the count of 3 that is passed on.
bool Graphics::draw_image_points(const Image& image, const std::array<PointF, 3>& points) {
    return check(flat::GdipDrawImagePoints(graphics(), image.image(), detail::gp(points.data()), 3));
}
bool Graphics::draw_image_points_i(const Image& image, const std::array<Point, 3>& points) {
    return check(flat::GdipDrawImagePointsI(graphics(), image.image(), detail::gp(points.data()), 3));
}
// Draws a part of the picture without stating a destination size, so its resolution matters as in
// draw_image.
bool Graphics::draw_image_point_rect(const Image& image, float x, float y, const RectF& s, Gdiplus::Unit unit) {
    return check(flat::GdipDrawImagePointRect(graphics(), image.image(), x, y, s.x, s.y, s.width, s.height, unit));
}
bool Graphics::draw_image_point_rect_i(const Image& image, int x, int y, const Rect& s, Gdiplus::Unit unit) {
    return check(flat::GdipDrawImagePointRectI(graphics(), image.image(), x, y, s.x, s.y, s.width, s.height, unit));
}
// Source and destination sizes together set the scale, separately for each axis: a source 50 wide
// and 50 high in a destination 100 wide and 50 high is stretched only sideways.
bool Graphics::draw_image_rect_rect(const Image& image, const RectF& d, const RectF& s, Gdiplus::Unit unit,
                                    Gdiplus::GpImageAttributes* attributes) {
    return check(flat::GdipDrawImageRectRect(graphics(), image.image(), d.x, d.y, d.width, d.height, s.x, s.y, s.width,
                                             s.height, unit, attributes, nullptr, nullptr));
}
bool Graphics::draw_image_rect_rect_i(const Image& image, const Rect& d, const Rect& s, Gdiplus::Unit unit,
                                      Gdiplus::GpImageAttributes* attributes) {
    return check(flat::GdipDrawImageRectRectI(graphics(), image.image(), d.x, d.y, d.width, d.height, s.x, s.y,
                                              s.width, s.height, unit, attributes, nullptr, nullptr));
}
// Combines the parallelogram of draw_image_points with a source rectangle, so a part of the
// picture can be rotated or skewed.
bool Graphics::draw_image_points_rect(const Image& image, const std::array<PointF, 3>& points, const RectF& s,
                                      Gdiplus::Unit unit, Gdiplus::GpImageAttributes* attributes) {
    return check(flat::GdipDrawImagePointsRect(graphics(), image.image(), detail::gp(points.data()), 3, s.x, s.y,
                                               s.width, s.height, unit, attributes, nullptr, nullptr));
}
bool Graphics::draw_image_points_rect_i(const Image& image, const std::array<Point, 3>& points, const Rect& s,
                                        Gdiplus::Unit unit, Gdiplus::GpImageAttributes* attributes) {
    return check(flat::GdipDrawImagePointsRectI(graphics(), image.image(), detail::gp(points.data()), 3, s.x, s.y,
                                                s.width, s.height, unit, attributes, nullptr, nullptr));
}

// ---- clipping ----

bool Graphics::set_clip_graphics(const Graphics& other, Gdiplus::CombineMode mode) {
    // Only the clip of the other surface is read; its transform and settings are not taken over.
    return check(flat::GdipSetClipGraphics(graphics(), other.graphics(), mode));
}
bool Graphics::set_clip_path(const GraphicsPath& path, Gdiplus::CombineMode mode) {
    return check(flat::GdipSetClipPath(graphics(), path.path(), mode));
}
// The rectangle goes through the world transform in force at this moment. A later change of the
// transform does not move the clip that has been set.
bool Graphics::set_clip_rect(float x, float y, float w, float h, Gdiplus::CombineMode mode) {
    return check(flat::GdipSetClipRect(graphics(), x, y, w, h, mode));
}
bool Graphics::set_clip_rect_i(int x, int y, int w, int h, Gdiplus::CombineMode mode) {
    return check(flat::GdipSetClipRectI(graphics(), x, y, w, h, mode));
}
bool Graphics::set_clip_region(const Region& region, Gdiplus::CombineMode mode) {
    return check(flat::GdipSetClipRegion(graphics(), region.region(), mode));
}
// A GDI region is in device units, so the world transform is not applied to it. It stays the
// property of the caller, who still has to delete it.
bool Graphics::set_clip_hrgn(HRGN hrgn, Gdiplus::CombineMode mode) {
    return check(flat::GdipSetClipHrgn(graphics(), hrgn, mode));
}
// Makes the clip infinite again, so drawing is limited only by the surface itself.
bool Graphics::reset_clip() { return check(flat::GdipResetClip(graphics())); }
bool Graphics::translate_clip(float dx, float dy) { return check(flat::GdipTranslateClip(graphics(), dx, dy)); }
bool Graphics::translate_clip_i(int dx, int dy) { return check(flat::GdipTranslateClipI(graphics(), dx, dy)); }
bool Graphics::get_clip(Region& target) const { return check(flat::GdipGetClip(graphics(), target.region())); }
// Without a clip the area is infinite and the result is a very large rectangle, not the size of
// the surface; visible_clip_bounds gives the part that can really be drawn on.
RectF Graphics::clip_bounds() const {
    RectF r;
    check(flat::GdipGetClipBounds(graphics(), detail::gp(&r)));
    return r;
}
Rect Graphics::clip_bounds_i() const {
    Rect r;
    check(flat::GdipGetClipBoundsI(graphics(), detail::gp(&r)));
    return r;
}
// Intersects the clip with the visible area of the surface, so it suits skipping work that would
// not show.
RectF Graphics::visible_clip_bounds() const {
    RectF r;
    check(flat::GdipGetVisibleClipBounds(graphics(), detail::gp(&r)));
    return r;
}
Rect Graphics::visible_clip_bounds_i() const {
    Rect r;
    check(flat::GdipGetVisibleClipBoundsI(graphics(), detail::gp(&r)));
    return r;
}
// A BOOL is an int in which every non-zero value counts as true, so it is compared with FALSE and
// not with TRUE.
bool Graphics::is_clip_empty() const { return get<BOOL>(flat::GdipIsClipEmpty, graphics()) != FALSE; }
bool Graphics::is_visible_clip_empty() const { return get<BOOL>(flat::GdipIsVisibleClipEmpty, graphics()) != FALSE; }
// The coordinates travel through get to the flat function, between the surface and the result
// pointer.
bool Graphics::is_visible_point(float x, float y) const {
    return get<BOOL>(flat::GdipIsVisiblePoint, graphics(), x, y) != FALSE;
}
bool Graphics::is_visible_point_i(int x, int y) const {
    return get<BOOL>(flat::GdipIsVisiblePointI, graphics(), x, y) != FALSE;
}
// True as soon as some part of the rectangle is visible; it need not lie inside completely.
bool Graphics::is_visible_rect(float x, float y, float w, float h) const {
    return get<BOOL>(flat::GdipIsVisibleRect, graphics(), x, y, w, h) != FALSE;
}
bool Graphics::is_visible_rect_i(int x, int y, int w, int h) const {
    return get<BOOL>(flat::GdipIsVisibleRectI, graphics(), x, y, w, h) != FALSE;
}

// ---- state ----

Gdiplus::GraphicsState Graphics::save_state() { return get<Gdiplus::GraphicsState>(flat::GdipSaveGraphics, graphics()); }
// Saved states are nested. After saving A and then B, restoring A also discards B, so B can no
// longer be restored.
bool Graphics::restore_state(Gdiplus::GraphicsState state) { return check(flat::GdipRestoreGraphics(graphics(), state)); }
// Maps the source rectangle onto the destination for what is drawn inside the container: a source
// 100 wide and a destination 200 wide double the size. The returned token belongs to
// end_container.
Gdiplus::GraphicsContainer Graphics::begin_container(const RectF& d, const RectF& s, Gdiplus::Unit unit) {
    return get<Gdiplus::GraphicsContainer>(flat::GdipBeginContainer, graphics(), detail::gp(&d), detail::gp(&s), unit);
}
Gdiplus::GraphicsContainer Graphics::begin_container_i(const Rect& d, const Rect& s, Gdiplus::Unit unit) {
    return get<Gdiplus::GraphicsContainer>(flat::GdipBeginContainerI, graphics(), detail::gp(&d), detail::gp(&s), unit);
}
// Starts a container without any mapping, for callers who only want settings, transform and clip
// isolated.
Gdiplus::GraphicsContainer Graphics::begin_container_plain() {
    return get<Gdiplus::GraphicsContainer>(flat::GdipBeginContainer2, graphics());
}
// Brings back the state from before the matching begin call and discards containers opened inside
// it.
bool Graphics::end_container(Gdiplus::GraphicsContainer state) { return check(flat::GdipEndContainer(graphics(), state)); }
// The bytes matter when the surface records a metafile, where they become a comment record. An
// empty buffer is passed as null with length 0, so no pointer to missing data is handed over.
bool Graphics::comment(const ByteBuffer& data) {
    return check(flat::GdipComment(graphics(), static_cast<UINT>(data.size()), data.empty() ? nullptr : data.data()));
}

// The target size is taken as given, without keeping proportions: 400 x 300 drawn into 100 x 100
// is squeezed more in width than in height. After a failure resized may already hold the new blank
// picture, so its contents count only when the result is true.
bool resize_picture(const Image& source, int width, int height, Bitmap& resized) {
    Graphics graphics;
    ImageAttributes edges;
    // The order matters: the size is tested first, and the blank bitmap must exist before a
    // surface can be opened on it. Bicubic scaling also reads pixels beyond the edge; the flipped
    // tiling makes it find mirrored picture pixels there instead of transparent ones.
    if (width <= 0 || height <= 0 || !resized.create_blank(width, height, PixelFormat32bppARGB) ||
        !graphics.from_image(resized) || !edges.create() || !edges.set_wrap_mode(Gdiplus::WrapModeTileFlipXY))
        return false;
    graphics.set_interpolation_mode(Gdiplus::InterpolationModeHighQualityBicubic);
    graphics.set_pixel_offset_mode(Gdiplus::PixelOffsetModeHighQuality);
    // The new bitmap starts out blank, so pixels are copied with their alpha instead of being
    // blended with the empty background.
    graphics.set_compositing_mode(Gdiplus::CompositingModeSourceCopy);
    // Each axis is scaled by itself: 400 x 300 into 200 x 150 gives a factor of 0.5 on both. The
    // attributes with the wrap mode act only because they are passed to this call.
    return graphics.draw_image_rect_rect_i(source, Rect{0, 0, width, height}, Rect{0, 0, source.width(), source.height()},
                                           Gdiplus::UnitPixel, edges.attributes());
}

}  // namespace gfx
