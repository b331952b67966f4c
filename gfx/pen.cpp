/*
 * Wraps the GDI+ flat pen calls. create, create_brush and clone obtain a native pen, and the
 * remaining methods read or change one property of it through the handle, so a pen has to exist
 * first. Setters return the checked status, while simple getters use detail::get and return the
 * bare value. The two array getters ask for the count, fill a local vector and replace the
 * caller's list after both calls succeed. Color and brush are two views of the same fill, so
 * setting one replaces the other.
 */
#include "gfx/pen.h"

namespace gfx {

using detail::check;
using detail::get;

// width is measured in unit. With UnitWorld it scales with the drawing: a width of 2 under a
// doubling transform is drawn 4 pixels wide at one pixel per unit.
bool Pen::create(ARGB color, float width, Gdiplus::Unit unit) {
    Gdiplus::GpPen* h = nullptr;
    GpStatus status = flat::GdipCreatePen1(color, width, unit, &h);
    return adopt(status, h);
}
bool Pen::create_brush(const Brush& brush, float width, Gdiplus::Unit unit) {
    Gdiplus::GpPen* h = nullptr;
    GpStatus status = flat::GdipCreatePen2(brush.brush(), width, unit, &h);
    return adopt(status, h);
}
// The copy is handed to target, so later changes to either pen do not reach the other.
bool Pen::clone(Pen& target) const {
    Gdiplus::GpPen* h = nullptr;
    GpStatus status = flat::GdipClonePen(pen(), &h);
    return target.adopt(status, h);
}

float Pen::width() const { return get<float>(flat::GdipGetPenWidth, pen()); }
bool Pen::set_width(float width) { return check(flat::GdipSetPenWidth(pen(), width)); }
Gdiplus::Unit Pen::unit() const { return get<Gdiplus::Unit>(flat::GdipGetPenUnit, pen()); }
bool Pen::set_unit(Gdiplus::Unit unit) { return check(flat::GdipSetPenUnit(pen(), unit)); }
// Sets all three caps in one call; dash applies to the ends of the dashes inside the line, start
// and end to the line itself.
bool Pen::set_line_cap(Gdiplus::LineCap start, Gdiplus::LineCap end, Gdiplus::DashCap dash) {
    return check(flat::GdipSetPenLineCap197819(pen(), start, end, dash));
}
bool Pen::set_start_cap(Gdiplus::LineCap cap) { return check(flat::GdipSetPenStartCap(pen(), cap)); }
bool Pen::set_end_cap(Gdiplus::LineCap cap) { return check(flat::GdipSetPenEndCap(pen(), cap)); }
bool Pen::set_dash_cap(Gdiplus::DashCap cap) { return check(flat::GdipSetPenDashCap197819(pen(), cap)); }
Gdiplus::LineCap Pen::start_cap() const { return get<Gdiplus::LineCap>(flat::GdipGetPenStartCap, pen()); }
Gdiplus::LineCap Pen::end_cap() const { return get<Gdiplus::LineCap>(flat::GdipGetPenEndCap, pen()); }
Gdiplus::DashCap Pen::dash_cap() const { return get<Gdiplus::DashCap>(flat::GdipGetPenDashCap197819, pen()); }
bool Pen::set_line_join(Gdiplus::LineJoin join) { return check(flat::GdipSetPenLineJoin(pen(), join)); }
Gdiplus::LineJoin Pen::line_join() const { return get<Gdiplus::LineJoin>(flat::GdipGetPenLineJoin, pen()); }
bool Pen::set_custom_start_cap(Gdiplus::GpCustomLineCap* cap) { return check(flat::GdipSetPenCustomStartCap(pen(), cap)); }
Gdiplus::GpCustomLineCap* Pen::custom_start_cap() const {
    return get<Gdiplus::GpCustomLineCap*>(flat::GdipGetPenCustomStartCap, pen());
}
bool Pen::set_custom_end_cap(Gdiplus::GpCustomLineCap* cap) { return check(flat::GdipSetPenCustomEndCap(pen(), cap)); }
Gdiplus::GpCustomLineCap* Pen::custom_end_cap() const {
    return get<Gdiplus::GpCustomLineCap*>(flat::GdipGetPenCustomEndCap, pen());
}
// The limit is a ratio to the pen width and matters for mitered joins: with width 2 and limit 10,
// a corner may reach a miter length of 20.
bool Pen::set_miter_limit(float limit) { return check(flat::GdipSetPenMiterLimit(pen(), limit)); }
float Pen::miter_limit() const { return get<float>(flat::GdipGetPenMiterLimit, pen()); }
bool Pen::set_mode(Gdiplus::PenAlignment alignment) { return check(flat::GdipSetPenMode(pen(), alignment)); }
Gdiplus::PenAlignment Pen::mode() const { return get<Gdiplus::PenAlignment>(flat::GdipGetPenMode, pen()); }

// Meaningful for a solid pen; check fill_type() first when the pen may have been made from a
// gradient or texture brush.
ARGB Pen::color() const { return get<ARGB>(flat::GdipGetPenColor, pen()); }
bool Pen::set_color(ARGB color) { return check(flat::GdipSetPenColor(pen(), color)); }
bool Pen::set_brush(const Brush& brush) { return check(flat::GdipSetPenBrushFill(pen(), brush.brush())); }
bool Pen::brush(Brush& target) const {
    Gdiplus::GpBrush* h = nullptr;
    GpStatus status = flat::GdipGetPenBrushFill(pen(), &h);
    // A failed read gives target a null handle instead of leaving it alone, unlike dash_array and
    // compound_array, which keep the caller's list on failure.
    target.set_native_handle(status == Gdiplus::Ok ? h : nullptr);
    return check(status);
}
Gdiplus::PenType Pen::fill_type() const { return get<Gdiplus::PenType>(flat::GdipGetPenFillType, pen()); }
bool Pen::set_dash_style(Gdiplus::DashStyle style) { return check(flat::GdipSetPenDashStyle(pen(), style)); }
Gdiplus::DashStyle Pen::dash_style() const { return get<Gdiplus::DashStyle>(flat::GdipGetPenDashStyle, pen()); }
float Pen::dash_offset() const { return get<float>(flat::GdipGetPenDashOffset, pen()); }
bool Pen::set_dash_offset(float offset) { return check(flat::GdipSetPenDashOffset(pen(), offset)); }

bool Pen::dash_array(std::vector<float>& out) const {
    INT count = 0;
    // The count sizes the buffer for the second call. A count of 0 skips that call and succeeds
    // with an empty list.
    if (!check(flat::GdipGetPenDashCount(pen(), &count)) || count < 0) return false;
    std::vector<float> dashes(count);
    if (count > 0 && !check(flat::GdipGetPenDashArray(pen(), dashes.data(), count))) return false;
    out = std::move(dashes);
    return true;
}
// Lengths are multiples of the pen width, alternating dash and gap: {3, 1} on a pen 2 wide draws 6
// and skips 2. GDI+ switches the dash style to custom as a result.
bool Pen::set_dash_array(const std::vector<float>& dashes) {
    return check(flat::GdipSetPenDashArray(pen(), dashes.empty() ? nullptr : dashes.data(), static_cast<INT>(dashes.size())));
}
// Values are rising fractions of the pen width, in pairs of band start and end: {0, 0.2, 0.8, 1}
// on a pen 10 wide draws bands of 2 with a gap of 6 between them.
bool Pen::set_compound_array(const std::vector<float>& values) {
    return check(flat::GdipSetPenCompoundArray(pen(), values.empty() ? nullptr : values.data(), static_cast<INT>(values.size())));
}
bool Pen::compound_array(std::vector<float>& out) const {
    INT count = 0;
    if (!check(flat::GdipGetPenCompoundCount(pen(), &count)) || count < 0) return false;
    std::vector<float> values(count);
    if (count > 0 && !check(flat::GdipGetPenCompoundArray(pen(), values.data(), count))) return false;
    out = std::move(values);
    return true;
}

}  // namespace gfx
