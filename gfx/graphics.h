// Graphics: a GDI+ drawing surface on a DC, a window or a picture.
#pragma once

#include <array>

#include "gfx/brushes.h"
#include "gfx/core.h"
#include "gfx/image.h"
#include "gfx/matrix.h"
#include "gfx/path.h"
#include "gfx/pen.h"
#include "gfx/region.h"
#include "gfx/text.h"

namespace gfx {

namespace detail {
// Tells NativeObject which handle type a Graphics holds and which GDI+ call gives it back. The
// status of that call is returned rather than dropped.
struct GraphicsTraits {
    using Handle = Gdiplus::GpGraphics*;
    static GpStatus release(Handle h) { return flat::GdipDeleteGraphics(h); }
};
}  // namespace detail

// Needs one successful from_ call before anything else is useful. Setters and drawing calls report
// success as a bool, while getters return the value itself and so have no room for a status. Names
// ending in _i take whole-number coordinates where their counterparts take floats. GDI+ objects
// are not meant for use by several threads at once, so callers have to serialise access to one
// surface.
class Graphics : public NativeObject<detail::GraphicsTraits> {
public:
    using Order = Gdiplus::MatrixOrder;
    // The default order for the transform calls, as in GDI+ itself: the new step acts on
    // coordinates before the transform already in place.
    static constexpr Order kPrepend = Gdiplus::MatrixOrderPrepend;

    // Lends the native handle for flat calls. It still belongs to this object, so the borrower
    // must not delete it.
    Gdiplus::GpGraphics* graphics() const { return native_handle(); }

    // Releases the surface before the object goes out of scope, which is needed when its DC or
    // image has to be given up first. The underscore is there because delete is a C++ keyword.
    bool delete_() { return release_native(); }
    // The default starts pending drawing without waiting for it. Pass FlushIntentionSync when the
    // pixels must be finished on return, for instance before GDI draws on the same target.
    void flush(Gdiplus::FlushIntention intention = Gdiplus::FlushIntentionFlush);
    // The surface covers the client area of the window.
    bool from_window(HWND window, bool icm = false);
    // device: the HDC2 form when given.
    bool from_dc(HDC dc, HANDLE device = nullptr);
    // GDI+ does not open a surface on pictures with an indexed pixel format; convert such a
    // picture to a format like 32 bits per pixel first.
    bool from_image(const Image& image);
    // Pair with release_dc and make no GDI+ calls on this surface in between; they fail as busy
    // while the DC is out.
    HDC get_dc();
    bool release_dc(HDC dc);

    // The settings from here on apply to later drawing and leave existing pixels alone. Put
    // save_state and restore_state around a temporary change.
    Gdiplus::CompositingMode compositing_mode() const;
    bool set_compositing_mode(Gdiplus::CompositingMode mode);
    Point rendering_origin() const;
    bool set_rendering_origin(int x, int y);
    Gdiplus::CompositingQuality compositing_quality() const;
    bool set_compositing_quality(Gdiplus::CompositingQuality quality);
    bool set_smoothing_mode(Gdiplus::SmoothingMode mode);
    Gdiplus::SmoothingMode smoothing_mode() const;
    // ClearType hints suit opaque backgrounds; on a transparent bitmap plain antialiasing gives
    // cleaner edges.
    bool set_text_rendering_hint(Gdiplus::TextRenderingHint hint);
    Gdiplus::TextRenderingHint text_rendering_hint() const;
    bool set_interpolation_mode(Gdiplus::InterpolationMode mode);
    Gdiplus::InterpolationMode interpolation_mode() const;
    bool set_pixel_offset_mode(Gdiplus::PixelOffsetMode mode);
    Gdiplus::PixelOffsetMode pixel_offset_mode() const;

    bool set_transform(const Matrix& matrix);
    // Fills the caller's (created) matrix with the world transform.
    bool get_transform(Matrix& target) const;
    bool reset_transform();
    // Combines the matrix with the current transform, first or last according to order. The matrix
    // itself is not changed.
    bool multiply_transform(const Matrix& matrix, Order order = kPrepend);
    bool translate_transform(float dx, float dy, Order order = kPrepend);
    bool scale_transform(float sx, float sy, Order order = kPrepend);
    // The centre is given in coordinates, not as a fraction of the drawing. Factors of 1 leave the
    // picture as it is, and a negative factor mirrors it.
    bool scale_transform_at(float sx, float sy, PointF centre, Order order = kPrepend);
    bool rotate_transform(float angle, Order order = kPrepend);
    // Angle in degrees, as for rotate_transform.
    bool rotate_transform_at(float angle, PointF centre, Order order = kPrepend);
    bool set_page_unit(Gdiplus::Unit unit);
    Gdiplus::Unit page_unit() const;
    bool set_page_scale(float scale);
    float page_scale() const;
    // The resolution belongs to the surface and can only be read here; it decides how many pixels
    // an inch or a point covers.
    float dpi_x() const;
    float dpi_y() const;
    // The points are transformed in place.
    bool transform_points(Gdiplus::CoordinateSpace destination, Gdiplus::CoordinateSpace source,
                          std::vector<PointF>& points) const;
    bool transform_points_i(Gdiplus::CoordinateSpace destination, Gdiplus::CoordinateSpace source,
                            std::vector<Point>& points) const;
    // Returns the colour the surface can really show for the one requested, or 0 on failure.
    ARGB nearest_color(ARGB color) const;

    bool draw_line(const Pen& pen, float x1, float y1, float x2, float y2);
    bool draw_line_i(const Pen& pen, int x1, int y1, int x2, int y2);
    // Needs at least two points; the line is left open, unlike in draw_polygon.
    bool draw_lines(const Pen& pen, const std::vector<PointF>& points);
    bool draw_lines_i(const Pen& pen, const std::vector<Point>& points);
    // The sweep may be negative to run anticlockwise.
    bool draw_arc(const Pen& pen, float x, float y, float w, float h, float start, float sweep);
    bool draw_arc_i(const Pen& pen, int x, int y, int w, int h, float start, float sweep);
    bool draw_bezier(const Pen& pen, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
    bool draw_bezier_i(const Pen& pen, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    // The number of points must be 4, 7, 10 and so on.
    bool draw_beziers(const Pen& pen, const std::vector<PointF>& points);
    bool draw_beziers_i(const Pen& pen, const std::vector<Point>& points);
    bool draw_rectangle(const Pen& pen, float x, float y, float w, float h);
    bool draw_rectangle_i(const Pen& pen, int x, int y, int w, int h);
    bool draw_rectangles(const Pen& pen, const std::vector<RectF>& rects);
    bool draw_rectangles_i(const Pen& pen, const std::vector<Rect>& rects);
    bool draw_ellipse(const Pen& pen, float x, float y, float w, float h);
    bool draw_ellipse_i(const Pen& pen, int x, int y, int w, int h);
    bool draw_pie(const Pen& pen, float x, float y, float w, float h, float start, float sweep);
    bool draw_pie_i(const Pen& pen, int x, int y, int w, int h, float start, float sweep);
    bool draw_polygon(const Pen& pen, const std::vector<PointF>& points);
    bool draw_polygon_i(const Pen& pen, const std::vector<Point>& points);
    bool draw_path(const Pen& pen, const GraphicsPath& path);
    bool draw_curve(const Pen& pen, const std::vector<PointF>& points);
    bool draw_curve_i(const Pen& pen, const std::vector<Point>& points);
    bool draw_curve_tension(const Pen& pen, const std::vector<PointF>& points, float tension);
    bool draw_curve_tension_i(const Pen& pen, const std::vector<Point>& points, float tension);
    // The offset counts from 0, and offset + segments must not go past the last point: with five
    // points it is at most 4.
    bool draw_curve_segments(const Pen& pen, const std::vector<PointF>& points, int offset, int segments, float tension);
    bool draw_curve_segments_i(const Pen& pen, const std::vector<Point>& points, int offset, int segments, float tension);
    bool draw_closed_curve(const Pen& pen, const std::vector<PointF>& points);
    bool draw_closed_curve_i(const Pen& pen, const std::vector<Point>& points);
    bool draw_closed_curve_tension(const Pen& pen, const std::vector<PointF>& points, float tension);
    bool draw_closed_curve_tension_i(const Pen& pen, const std::vector<Point>& points, float tension);

    // Sets the pixels inside the clip to the colour, alpha included, without blending. Clearing
    // with alpha 0 therefore makes a bitmap with an alpha channel transparent, where filling with
    // such a brush would change nothing under SourceOver.
    bool clear(ARGB color);
    bool fill_rectangle(const Brush& brush, float x, float y, float w, float h);
    bool fill_rectangle_rect(const Brush& brush, const RectF& rect);
    bool fill_rectangle_i(const Brush& brush, int x, int y, int w, int h);
    bool fill_rectangles(const Brush& brush, const std::vector<RectF>& rects);
    bool fill_rectangles_i(const Brush& brush, const std::vector<Rect>& rects);
    // Alternate filling is the default, so areas enclosed an even number of times stay empty.
    bool fill_polygon(const Brush& brush, const std::vector<PointF>& points,
                      Gdiplus::FillMode mode = Gdiplus::FillModeAlternate);
    bool fill_polygon_i(const Brush& brush, const std::vector<Point>& points,
                        Gdiplus::FillMode mode = Gdiplus::FillModeAlternate);
    bool fill_ellipse(const Brush& brush, float x, float y, float w, float h);
    bool fill_ellipse_i(const Brush& brush, int x, int y, int w, int h);
    bool fill_pie(const Brush& brush, float x, float y, float w, float h, float start, float sweep);
    bool fill_pie_i(const Brush& brush, int x, int y, int w, int h, float start, float sweep);
    bool fill_path(const Brush& brush, const GraphicsPath& path);
    bool fill_closed_curve(const Brush& brush, const std::vector<PointF>& points);
    // Tension comes before the fill mode, so a caller who wants another mode must name a tension
    // too; 0.5 matches the simple form.
    bool fill_closed_curve_tension(const Brush& brush, const std::vector<PointF>& points, float tension,
                                   Gdiplus::FillMode mode = Gdiplus::FillModeAlternate);
    bool fill_closed_curve_i(const Brush& brush, const std::vector<Point>& points);
    bool fill_closed_curve_tension_i(const Brush& brush, const std::vector<Point>& points, float tension,
                                     Gdiplus::FillMode mode = Gdiplus::FillModeAlternate);
    bool fill_region(const Brush& brush, const Region& region);

    // The layout rectangle is in world coordinates; a null format means the GDI+ defaults for
    // alignment, wrapping and trimming.
    bool draw_string(const Text& text, const Font& font, const Brush& brush, const RectF& layout,
                     const StringFormat* format = nullptr);
    bool draw_string_wide(const std::wstring& text, const Font& font, const Brush& brush, const RectF& layout,
                          const StringFormat* format = nullptr);
    // The format has no default value because the output follows it, so pass nullptr for the
    // standard layout. The result in bounds counts only when true is returned.
    bool measure_string(const Text& text, const Font& font, const RectF& layout, const StringFormat* format,
                        RectF& bounds) const;
    bool measure_string_wide(const std::wstring& text, const Font& font, const RectF& layout,
                             const StringFormat* format, RectF& bounds) const;
    // One region per measurable character range of the format; the out list
    // is replaced only on success.
    bool measure_character_ranges(const Text& text, const Font& font, const RectF& layout,
                                  const StringFormat* format, int region_count, std::vector<Region>& out) const;
    bool measure_character_ranges_wide(const std::wstring& text, const Font& font, const RectF& layout,
                                       const StringFormat* format, int region_count, std::vector<Region>& out) const;
    // One position per character; flags default to DriverStringOptionsCmapLookup.
    bool draw_driver_string(const Text& text, const Font& font, const Brush& brush, std::vector<PointF>& positions,
                            int flags = Gdiplus::DriverStringOptionsCmapLookup, const Matrix* matrix = nullptr);
    bool draw_driver_string_wide(const std::wstring& text, const Font& font, const Brush& brush,
                                 std::vector<PointF>& positions,
                                 int flags = Gdiplus::DriverStringOptionsCmapLookup, const Matrix* matrix = nullptr);
    // Acts on antialiased and ClearType text. GDI+ accepts values from 0 to 12.
    bool set_text_contrast(UINT contrast);
    UINT text_contrast() const;

    bool draw_image(const Image& image, float x, float y);
    bool draw_image_i(const Image& image, int x, int y);
    // The cached bitmap is a borrowed raw handle that the caller keeps and deletes. It is made for
    // a particular surface format and has to be rebuilt when the display format changes.
    bool draw_cached_bitmap(Gdiplus::GpCachedBitmap* cached, float x, float y);
    // The whole picture scaled into the rectangle.
    bool draw_image_rect(const Image& image, float x, float y, float w, float h, Gdiplus::Unit unit = Gdiplus::UnitPixel);
    bool draw_image_rect_i(const Image& image, int x, int y, int w, int h, Gdiplus::Unit unit = Gdiplus::UnitPixel);
    // Upper-left, upper-right and lower-left destination corners.
    bool draw_image_points(const Image& image, const std::array<PointF, 3>& points);
    bool draw_image_points_i(const Image& image, const std::array<Point, 3>& points);
    // The source rectangle selects the part to draw, and the point says where its upper-left
    // corner goes.
    bool draw_image_point_rect(const Image& image, float x, float y, const RectF& source,
                               Gdiplus::Unit unit = Gdiplus::UnitPixel);
    bool draw_image_point_rect_i(const Image& image, int x, int y, const Rect& source,
                                 Gdiplus::Unit unit = Gdiplus::UnitPixel);
    // The attributes are borrowed for the call and may be null. They carry colour adjustments and
    // the wrap mode that decides what is read beyond the edges of the picture.
    bool draw_image_rect_rect(const Image& image, const RectF& destination, const RectF& source,
                              Gdiplus::Unit unit = Gdiplus::UnitPixel, Gdiplus::GpImageAttributes* attributes = nullptr);
    bool draw_image_rect_rect_i(const Image& image, const Rect& destination, const Rect& source,
                                Gdiplus::Unit unit = Gdiplus::UnitPixel, Gdiplus::GpImageAttributes* attributes = nullptr);
    bool draw_image_points_rect(const Image& image, const std::array<PointF, 3>& points, const RectF& source,
                                Gdiplus::Unit unit = Gdiplus::UnitPixel, Gdiplus::GpImageAttributes* attributes = nullptr);
    bool draw_image_points_rect_i(const Image& image, const std::array<Point, 3>& points, const Rect& source,
                                  Gdiplus::Unit unit = Gdiplus::UnitPixel, Gdiplus::GpImageAttributes* attributes = nullptr);

    // All the set_clip_ methods replace the current clip by default. Pass CombineModeIntersect to
    // narrow it instead, for example when drawing inside an area a caller has already limited.
    bool set_clip_graphics(const Graphics& other, Gdiplus::CombineMode mode = Gdiplus::CombineModeReplace);
    bool set_clip_path(const GraphicsPath& path, Gdiplus::CombineMode mode = Gdiplus::CombineModeReplace);
    bool set_clip_rect(float x, float y, float w, float h, Gdiplus::CombineMode mode = Gdiplus::CombineModeReplace);
    bool set_clip_rect_i(int x, int y, int w, int h, Gdiplus::CombineMode mode = Gdiplus::CombineModeReplace);
    bool set_clip_region(const Region& region, Gdiplus::CombineMode mode = Gdiplus::CombineModeReplace);
    bool set_clip_hrgn(HRGN hrgn, Gdiplus::CombineMode mode = Gdiplus::CombineModeReplace);
    bool reset_clip();
    // Moves the clip but not the drawing; shifting both takes translate_transform before the clip
    // is set.
    bool translate_clip(float dx, float dy);
    bool translate_clip_i(int dx, int dy);
    // Fills the caller's (created) region with the clip.
    bool get_clip(Region& target) const;
    // The bounds are the smallest upright rectangle around the clip, so for a round or rotated
    // clip they also contain points outside it.
    RectF clip_bounds() const;
    Rect clip_bounds_i() const;
    RectF visible_clip_bounds() const;
    Rect visible_clip_bounds_i() const;
    bool is_clip_empty() const;
    bool is_visible_clip_empty() const;
    // Points are given in world coordinates and are tested against both the clip and the visible
    // area of the surface.
    bool is_visible_point(float x, float y) const;
    bool is_visible_point_i(int x, int y) const;
    bool is_visible_rect(float x, float y, float w, float h) const;
    bool is_visible_rect_i(int x, int y, int w, int h) const;

    // The result is a token for restore_state on this same surface. It covers the settings, the
    // transform and the clip, but not the pixels already drawn.
    Gdiplus::GraphicsState save_state();
    bool restore_state(Gdiplus::GraphicsState state);
    // The unit measures the source rectangle, while the destination is in world coordinates. Close
    // each container with end_container, innermost first.
    Gdiplus::GraphicsContainer begin_container(const RectF& destination, const RectF& source, Gdiplus::Unit unit);
    Gdiplus::GraphicsContainer begin_container_i(const Rect& destination, const Rect& source, Gdiplus::Unit unit);
    Gdiplus::GraphicsContainer begin_container_plain();
    bool end_container(Gdiplus::GraphicsContainer state);
    bool comment(const ByteBuffer& data);
};

// `source` drawn whole into `resized`, a new width x height picture, with
// high-quality bicubic interpolation and its edge pixels repeated rather
// than faded into transparency: how a picture is made once at another size.
bool resize_picture(const Image& source, int width, int height, Bitmap& resized);

}  // namespace gfx
