/*
 * Wraps the GDI+ flat region calls: areas built from rectangles, paths, GDI regions or saved data,
 * then combined, moved, tested and read back. create, the from_ methods and clone supply the
 * native handle that the other methods work on. Combining changes this region in place and leaves
 * the operand alone. Several queries need a Graphics because the answer depends on its transform
 * and resolution. The list and byte getters work in two steps, size first and contents second, and
 * the region must stay unchanged between them.
 */
#include "gfx/region.h"

#include "gfx/graphics.h"
#include "gfx/matrix.h"
#include "gfx/path.h"

namespace gfx {

using detail::check;

namespace {
// Lets the hit tests run without a graphics; the methods that take a Graphics by reference require
// one and skip this helper.
Gdiplus::GpGraphics* graphics_handle(const Graphics* graphics) {
    return graphics ? graphics->native_handle() : nullptr;
}
}  // namespace

// GDI+ starts a new region as infinite, not empty. To gather shapes by union, call set_empty()
// first, or the union stays infinite.
bool Region::create() {
    Gdiplus::GpRegion* h = nullptr;
    GpStatus status = flat::GdipCreateRegion(&h);
    return adopt(status, h);
}
bool Region::from_rect(const RectF& rect) {
    Gdiplus::GpRegion* h = nullptr;
    GpStatus status = flat::GdipCreateRegionRect(detail::gp(&rect), &h);
    return adopt(status, h);
}
bool Region::from_rect_i(const Rect& rect) {
    Gdiplus::GpRegion* h = nullptr;
    GpStatus status = flat::GdipCreateRegionRectI(detail::gp(&rect), &h);
    return adopt(status, h);
}
// The region takes the path's filled area, so the path's fill mode decides whether overlaps become
// holes.
bool Region::from_path(const GraphicsPath& path) {
    Gdiplus::GpRegion* h = nullptr;
    GpStatus status = flat::GdipCreateRegionPath(path.path(), &h);
    return adopt(status, h);
}
// Does not delete hrgn, so the caller keeps the duty to free it.
bool Region::from_hrgn(HRGN hrgn) {
    Gdiplus::GpRegion* h = nullptr;
    GpStatus status = flat::GdipCreateRegionHrgn(hrgn, &h);
    return adopt(status, h);
}
// Reads the bytes that data() produces, so the two form a save and restore pair.
bool Region::from_data(const ByteBuffer& data) {
    Gdiplus::GpRegion* h = nullptr;
    GpStatus status = flat::GdipCreateRegionRgnData(data.empty() ? nullptr : data.data(),
                                                    static_cast<INT>(data.size()), &h);
    return adopt(status, h);
}
bool Region::clone(Region& target) const {
    Gdiplus::GpRegion* h = nullptr;
    GpStatus status = flat::GdipCloneRegion(region(), &h);
    return target.adopt(status, h);
}

bool Region::set_infinite() { return check(flat::GdipSetInfinite(region())); }
bool Region::set_empty() { return check(flat::GdipSetEmpty(region())); }
// This region is the left operand of the mode. With this covering 0 to 100 across and rect 50 to
// 150, exclude leaves 0 to 50, while complement leaves 100 to 150.
bool Region::combine_rect(const RectF& rect, Gdiplus::CombineMode mode) {
    return check(flat::GdipCombineRegionRect(region(), detail::gp(&rect), mode));
}
bool Region::combine_rect_i(const Rect& rect, Gdiplus::CombineMode mode) {
    return check(flat::GdipCombineRegionRectI(region(), detail::gp(&rect), mode));
}
bool Region::combine_region(const Region& other, Gdiplus::CombineMode mode) {
    return check(flat::GdipCombineRegionRegion(region(), other.region(), mode));
}
bool Region::combine_path(const GraphicsPath& path, Gdiplus::CombineMode mode) {
    return check(flat::GdipCombineRegionPath(region(), path.path(), mode));
}
bool Region::translate(float dx, float dy) { return check(flat::GdipTranslateRegion(region(), dx, dy)); }
bool Region::translate_i(int dx, int dy) { return check(flat::GdipTranslateRegionI(region(), dx, dy)); }
// Changes the region itself, unlike the matrix passed to scans(), which affects only the
// rectangles returned.
bool Region::transform(const Matrix& matrix) { return check(flat::GdipTransformRegion(region(), matrix.matrix())); }

RectF Region::bounds(const Graphics& graphics) const {
    RectF rect;
    check(flat::GdipGetRegionBounds(region(), graphics.native_handle(), detail::gp(&rect)));
    return rect;
}
Rect Region::bounds_i(const Graphics& graphics) const {
    Rect rect;
    check(flat::GdipGetRegionBoundsI(region(), graphics.native_handle(), detail::gp(&rect)));
    return rect;
}
UINT Region::data_size() const { return detail::get<UINT>(flat::GdipGetRegionDataSize, region()); }
// An empty buffer stands for failure; a region without area still has a header and so yields
// bytes.
ByteBuffer Region::data() const {
    UINT size = 0;
    if (!check(flat::GdipGetRegionDataSize(region(), &size)) || size == 0) return ByteBuffer();
    ByteBuffer bytes(size);
    UINT filled = 0;
    if (!check(flat::GdipGetRegionData(region(), bytes.data(), size, &filled))) return ByteBuffer();
    // size is the capacity and filled is what GDI+ wrote, so unused tail bytes are cut off and
    // from_data() does not receive them.
    if (filled < size) bytes.resize(filled);
    return bytes;
}
// The caller receives ownership through the wrapper. A null result can mean failure, but GDI+ also
// gives a null HRGN for an infinite region; is_infinite() tells them apart.
win::unique_hrgn Region::hrgn(const Graphics& graphics) const {
    HRGN result = nullptr;
    if (!check(flat::GdipGetRegionHRgn(region(), graphics.native_handle(), &result))) return win::unique_hrgn();
    return win::unique_hrgn(result);
}
bool Region::is_empty(const Graphics& graphics) const {
    return detail::get<BOOL>(flat::GdipIsEmptyRegion, region(), graphics.native_handle()) != FALSE;
}
bool Region::is_infinite(const Graphics& graphics) const {
    return detail::get<BOOL>(flat::GdipIsInfiniteRegion, region(), graphics.native_handle()) != FALSE;
}
// Compares the covered area as seen through graphics, so regions built in different ways can be
// equal.
bool Region::is_equal(const Region& other, const Graphics& graphics) const {
    return detail::get<BOOL>(flat::GdipIsEqualRegion, region(), other.region(), graphics.native_handle()) != FALSE;
}
bool Region::is_visible_point(float x, float y, const Graphics* graphics) const {
    return detail::get<BOOL>(flat::GdipIsVisibleRegionPoint, region(), x, y, graphics_handle(graphics)) != FALSE;
}
bool Region::is_visible_point_i(int x, int y, const Graphics* graphics) const {
    return detail::get<BOOL>(flat::GdipIsVisibleRegionPointI, region(), x, y, graphics_handle(graphics)) != FALSE;
}
// True as soon as part of the rectangle overlaps the region; it need not lie fully inside.
bool Region::is_visible_rect(const RectF& r, const Graphics* graphics) const {
    return detail::get<BOOL>(flat::GdipIsVisibleRegionRect, region(), r.x, r.y, r.width, r.height,
                             graphics_handle(graphics)) != FALSE;
}
bool Region::is_visible_rect_i(const Rect& r, const Graphics* graphics) const {
    return detail::get<BOOL>(flat::GdipIsVisibleRegionRectI, region(), r.x, r.y, r.width, r.height,
                             graphics_handle(graphics)) != FALSE;
}
// The count belongs to this matrix alone: a rotated region breaks into different rectangles than
// an upright one.
UINT Region::scans_count(const Matrix& matrix) const {
    UINT count = 0;
    check(flat::GdipGetRegionScansCount(region(), &count, matrix.matrix()));
    return count;
}
// Breaks the region into rectangles that together cover it. The same matrix goes to both native
// calls, since another one could change the count and make the buffer the wrong size.
bool Region::scans(const Matrix& matrix, std::vector<RectF>& out) const {
    UINT count = 0;
    if (!check(flat::GdipGetRegionScansCount(region(), &count, matrix.matrix()))) return false;
    std::vector<RectF> rects(count);
    // A region without area is a success, so out is emptied here instead of keeping old
    // rectangles.
    if (count == 0) {
        out.clear();
        return true;
    }
    // Carries the buffer's capacity in and the number written out; the API uses INT here but UINT
    // for the count query, hence the cast.
    INT filled = static_cast<INT>(count);
    if (!check(flat::GdipGetRegionScans(region(), detail::list_data(rects), &filled, matrix.matrix()))) return false;
    // If 5 were announced and 3 written, the list shrinks to 3 so that no unwritten rectangles
    // reach the caller. The sign test comes first because a negative value cast to UINT would look
    // huge.
    if (filled >= 0 && static_cast<UINT>(filled) < count) rects.resize(filled);
    out = std::move(rects);
    return true;
}
// Follows the same steps with whole-number rectangles, and likewise leaves out unchanged when
// either call fails.
bool Region::scans_i(const Matrix& matrix, std::vector<Rect>& out) const {
    UINT count = 0;
    if (!check(flat::GdipGetRegionScansCount(region(), &count, matrix.matrix()))) return false;
    std::vector<Rect> rects(count);
    if (count == 0) {
        out.clear();
        return true;
    }
    INT filled = static_cast<INT>(count);
    if (!check(flat::GdipGetRegionScansI(region(), detail::list_data(rects), &filled, matrix.matrix()))) return false;
    if (filled >= 0 && static_cast<UINT>(filled) < count) rects.resize(filled);
    out = std::move(rects);
    return true;
}

}  // namespace gfx
