// Pen: line width, caps, joins, dashes and its own transform.
#pragma once

#include "gfx/brushes.h"
#include "gfx/core.h"
#include "gfx/matrix.h"

namespace gfx {

namespace detail {
// Pairs the pen handle with GdipDeletePen for NativeObject, so the generic owner needs no pen code
// of its own.
struct PenTraits {
    using Handle = Gdiplus::GpPen*;
    static GpStatus release(Handle h) { return flat::GdipDeletePen(h); }
};
}  // namespace detail

// Combines two bases: NativeObject holds the handle, and TransformGroup adds the pen's transform
// methods. That transform shapes the pen tip, so unequal scaling makes line thickness vary with
// direction.
class Pen : public NativeObject<detail::PenTraits>, public TransformGroup<Pen, detail::PenTransformFlat> {
public:
    Gdiplus::GpPen* pen() const { return native_handle(); }
    // Returns the same handle as pen(). It has to stay public to be reachable from a base that
    // knows Pen as a template argument.
    Gdiplus::GpPen* typed_handle() const { return native_handle(); }

    bool delete_() { return release_native(); }
    bool create(ARGB color, float width = 1.0f, Gdiplus::Unit unit = Gdiplus::UnitWorld);
    bool create_brush(const Brush& brush, float width = 1.0f, Gdiplus::Unit unit = Gdiplus::UnitWorld);
    bool clone(Pen& target) const;

    float width() const;
    // Dash lengths and compound bands are relative to the width, so changing it rescales them too.
    bool set_width(float width);
    Gdiplus::Unit unit() const;
    bool set_unit(Gdiplus::Unit unit);
    bool set_line_cap(Gdiplus::LineCap start, Gdiplus::LineCap end, Gdiplus::DashCap dash);
    bool set_start_cap(Gdiplus::LineCap cap);
    bool set_end_cap(Gdiplus::LineCap cap);
    bool set_dash_cap(Gdiplus::DashCap cap);
    Gdiplus::LineCap start_cap() const;
    Gdiplus::LineCap end_cap() const;
    Gdiplus::DashCap dash_cap() const;
    bool set_line_join(Gdiplus::LineJoin join);
    Gdiplus::LineJoin line_join() const;
    // Custom caps are the caller's handles; the getters hand out new caps
    // the caller deletes (GdipDeleteCustomLineCap).
    bool set_custom_start_cap(Gdiplus::GpCustomLineCap* cap);
    Gdiplus::GpCustomLineCap* custom_start_cap() const;
    bool set_custom_end_cap(Gdiplus::GpCustomLineCap* cap);
    Gdiplus::GpCustomLineCap* custom_end_cap() const;
    bool set_miter_limit(float limit);
    float miter_limit() const;
    // Chooses whether the stroke is centered on the line or kept inside a closed shape.
    bool set_mode(Gdiplus::PenAlignment alignment);
    Gdiplus::PenAlignment mode() const;

    ARGB color() const;
    bool set_color(ARGB color);
    bool set_brush(const Brush& brush);
    // The pen's fill as a new brush owned by the target.
    bool brush(Brush& target) const;
    Gdiplus::PenType fill_type() const;
    // A predefined style discards the pattern from set_dash_array, so the later of the two calls
    // wins.
    bool set_dash_style(Gdiplus::DashStyle style);
    Gdiplus::DashStyle dash_style() const;
    float dash_offset() const;
    bool set_dash_offset(float offset);
    // Both array getters overwrite out on success and leave it unchanged on failure.
    bool dash_array(std::vector<float>& out) const;
    bool set_dash_array(const std::vector<float>& dashes);
    bool set_compound_array(const std::vector<float>& values);
    bool compound_array(std::vector<float>& out) const;
};

}  // namespace gfx
