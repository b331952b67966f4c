// Region: areas built from rectangles, paths and other regions.
#pragma once

#include "base/win_handles.h"
#include "gfx/core.h"

namespace gfx {

class Graphics;
class GraphicsPath;
class Matrix;

namespace detail {
// Binds NativeObject to GDI+ regions: it names the handle type and the flat call that frees one,
// so each GpRegion must end in exactly one GdipDeleteRegion.
struct RegionTraits {
    using Handle = Gdiplus::GpRegion*;
    static GpStatus release(Handle h) { return flat::GdipDeleteRegion(h); }
};
}  // namespace detail

class Region : public NativeObject<detail::RegionTraits> {
public:
    Gdiplus::GpRegion* region() const { return native_handle(); }

    bool delete_() { return release_native(); }
    // An infinite region.
    bool create();
    bool from_rect(const RectF& rect);
    bool from_rect_i(const Rect& rect);
    bool from_path(const GraphicsPath& path);
    bool from_hrgn(HRGN hrgn);
    bool from_data(const ByteBuffer& data);
    bool clone(Region& target) const;

    bool set_infinite();
    bool set_empty();
    // The default mode intersects, so a call that leaves it out can only shrink the area. A region
    // spanning x 0 to 100 combined with a rectangle spanning 50 to 150 keeps 50 to 100;
    // CombineModeUnion would give 0 to 150.
    bool combine_rect(const RectF& rect, Gdiplus::CombineMode mode = Gdiplus::CombineModeIntersect);
    bool combine_rect_i(const Rect& rect, Gdiplus::CombineMode mode = Gdiplus::CombineModeIntersect);
    bool combine_region(const Region& other, Gdiplus::CombineMode mode = Gdiplus::CombineModeIntersect);
    bool combine_path(const GraphicsPath& path, Gdiplus::CombineMode mode = Gdiplus::CombineModeIntersect);
    bool translate(float dx, float dy);
    bool translate_i(int dx, int dy);
    bool transform(const Matrix& matrix);

    // GDI+ measures a region against a Graphics because its world transform and page units affect
    // the result; the same region can report different bounds on two surfaces.
    RectF bounds(const Graphics& graphics) const;
    Rect bounds_i(const Graphics& graphics) const;
    UINT data_size() const;
    // The region's serialised form (for from_data); empty on failure.
    ByteBuffer data() const;
    win::unique_hrgn hrgn(const Graphics& graphics) const;
    bool is_empty(const Graphics& graphics) const;
    bool is_infinite(const Graphics& graphics) const;
    bool is_equal(const Region& other, const Graphics& graphics) const;
    // The Graphics is optional in the hit tests; with null, GDI+ applies no world transform to the
    // question.
    bool is_visible_point(float x, float y, const Graphics* graphics = nullptr) const;
    bool is_visible_point_i(int x, int y, const Graphics* graphics = nullptr) const;
    bool is_visible_rect(const RectF& rect, const Graphics* graphics = nullptr) const;
    bool is_visible_rect_i(const Rect& rect, const Graphics* graphics = nullptr) const;
    // GDI+ applies the matrix to the region before cutting it into rectangles, so count and fetch
    // must use the same matrix to agree.
    UINT scans_count(const Matrix& matrix) const;
    bool scans(const Matrix& matrix, std::vector<RectF>& out) const;
    bool scans_i(const Matrix& matrix, std::vector<Rect>& out) const;
};

}  // namespace gfx
