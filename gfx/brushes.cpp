/*
 * Wraps the GDI+ flat brush functions so that a brush object owns at most one handle and reports
 * through a bool and last_status. A create method asks GDI+ for a new handle and gives it, with
 * the status, to adopt; setters and getters then pass typed_handle() to the matching flat
 * function. Getters that return a plain value start it at zero, so a caller has to read
 * last_status straight after them, before the next flat call overwrites it, to tell a failure from
 * a real zero. Properties mean something only after a create, a clone or an adopted handle has
 * filled the object.
 */
#include "gfx/brushes.h"

#include "gfx/image.h"
#include "gfx/path.h"

namespace gfx {

using detail::check;
using detail::get;

namespace {

// Blend lists: both lists must be as long as each other.
template <typename A, typename Setter, typename Handle>
bool set_lists(Setter setter, Handle h, const std::vector<A>& first, const std::vector<float>& positions) {
    // GDI+ gets one count for both arrays, so with unequal lengths it would read past the end of
    // the shorter one. Three colours with two positions stop here with InvalidParameter and no
    // GDI+ call.
    if (first.size() != positions.size()) return detail::fail();
    // Two empty lists go in as null pointers with a count of 0, and GDI+ decides the answer. The
    // values and the order of the positions are not examined here.
    return check(setter(h, first.empty() ? nullptr : first.data(), positions.empty() ? nullptr : positions.data(),
                        static_cast<INT>(first.size())));
}

// Asks for the count first, then fetches both arrays with one call sized by it. The results are
// built in local vectors and moved out at the end, so a failure in either call leaves the caller's
// lists as they were.
template <typename A, typename Counter, typename Getter, typename Handle>
bool get_lists(Counter counter, Getter getter, Handle h, std::vector<A>& first, std::vector<float>& positions) {
    INT count = 0;
    // A negative count has to stop here: it would turn into a huge size when the vectors are
    // built.
    if (!check(counter(h, &count)) || count < 0) return false;
    std::vector<A> new_first(count);
    std::vector<float> new_positions(count);
    // With a count of 0 the getter is skipped and the method succeeds, leaving the caller with two
    // empty lists.
    if (count > 0 && !check(getter(h, new_first.data(), new_positions.data(), count))) return false;
    first = std::move(new_first);
    positions = std::move(new_positions);
    return true;
}

}  // namespace

// ---- Brush ----

Gdiplus::BrushType Brush::brush_type() const { return get<Gdiplus::BrushType>(flat::GdipGetBrushType, brush()); }

bool Brush::clone_into(Brush& target) const {
    Gdiplus::GpBrush* h = nullptr;
    // The flat call has a statement of its own because C++ does not fix the order in which
    // arguments are evaluated: in adopt(call(&h), h) the null could be read before the call fills
    // h. The create methods below keep the same two steps.
    GpStatus status = flat::GdipCloneBrush(brush(), &h);
    // The copy exists before adopt releases the target's old brush, so a brush can even be cloned
    // into itself. A failed copy leaves the target empty.
    return target.adopt(status, h);
}

// ---- SolidBrush ----

bool SolidBrush::create(ARGB color) {
    Gdiplus::GpSolidFill* h = nullptr;
    GpStatus status = flat::GdipCreateSolidFill(color, &h);
    // adopt releases the brush held before even when creation failed, so a failed create leaves
    // the object empty rather than unchanged. It records the creation status last, over any status
    // written by that release.
    return adopt(status, h);
}
bool SolidBrush::set_color(ARGB color) { return check(flat::GdipSetSolidFillColor(typed_handle(), color)); }
// A result of 0 is fully transparent black as well as the failure value.
ARGB SolidBrush::color() const { return get<ARGB>(flat::GdipGetSolidFillColor, typed_handle()); }

// ---- LinearGradientBrush ----

bool LinearGradientBrush::create(PointF p1, PointF p2, ARGB c1, ARGB c2) {
    Gdiplus::GpLineGradient* h = nullptr;
    // The wrap mode is fixed here; another one needs set_wrap_mode after a successful create.
    GpStatus status = flat::GdipCreateLineBrush(detail::gp(&p1), detail::gp(&p2), c1, c2, Gdiplus::WrapModeTile, &h);
    return adopt(status, h);
}
bool LinearGradientBrush::create_i(Point p1, Point p2, ARGB c1, ARGB c2) {
    Gdiplus::GpLineGradient* h = nullptr;
    GpStatus status = flat::GdipCreateLineBrushI(detail::gp(&p1), detail::gp(&p2), c1, c2, Gdiplus::WrapModeTile, &h);
    return adopt(status, h);
}
bool LinearGradientBrush::from_rect(const RectF& rect, ARGB c1, ARGB c2, Gdiplus::LinearGradientMode mode) {
    Gdiplus::GpLineGradient* h = nullptr;
    GpStatus status = flat::GdipCreateLineBrushFromRect(detail::gp(&rect), c1, c2, mode, Gdiplus::WrapModeTile, &h);
    return adopt(status, h);
}
bool LinearGradientBrush::from_rect_i(const Rect& rect, ARGB c1, ARGB c2, Gdiplus::LinearGradientMode mode) {
    Gdiplus::GpLineGradient* h = nullptr;
    GpStatus status = flat::GdipCreateLineBrushFromRectI(detail::gp(&rect), c1, c2, mode, Gdiplus::WrapModeTile, &h);
    return adopt(status, h);
}
bool LinearGradientBrush::from_rect_angle(const RectF& rect, ARGB c1, ARGB c2, float angle, bool scalable) {
    Gdiplus::GpLineGradient* h = nullptr;
    // The angle is in degrees. The C++ bool is turned into the Windows BOOL that the flat function
    // expects.
    GpStatus status = flat::GdipCreateLineBrushFromRectWithAngle(detail::gp(&rect), c1, c2, angle, scalable ? TRUE : FALSE,
                                                                Gdiplus::WrapModeTile, &h);
    return adopt(status, h);
}
bool LinearGradientBrush::from_rect_angle_i(const Rect& rect, ARGB c1, ARGB c2, float angle, bool scalable) {
    Gdiplus::GpLineGradient* h = nullptr;
    GpStatus status = flat::GdipCreateLineBrushFromRectWithAngleI(detail::gp(&rect), c1, c2, angle,
                                                                 scalable ? TRUE : FALSE, Gdiplus::WrapModeTile, &h);
    return adopt(status, h);
}

std::array<ARGB, 2> LinearGradientBrush::colors() const {
    std::array<ARGB, 2> result{};
    // The array is cleared again on failure, so a half-written pair never reaches the caller.
    if (!check(flat::GdipGetLineColors(typed_handle(), result.data()))) result.fill(0);
    return result;
}
bool LinearGradientBrush::set_colors(ARGB c1, ARGB c2) { return check(flat::GdipSetLineColors(typed_handle(), c1, c2)); }
RectF LinearGradientBrush::rect() const {
    RectF r;
    // The bool from check is dropped on purpose of the signature: the status stays in last_status,
    // and a call that fails without writing leaves the zero rectangle.
    check(flat::GdipGetLineRect(typed_handle(), detail::gp(&r)));
    return r;
}
Rect LinearGradientBrush::rect_i() const {
    Rect r;
    check(flat::GdipGetLineRectI(typed_handle(), detail::gp(&r)));
    return r;
}
bool LinearGradientBrush::set_gamma(bool use_gamma) {
    return check(flat::GdipSetLineGammaCorrection(typed_handle(), use_gamma ? TRUE : FALSE));
}
// Any non-zero BOOL counts as true; a failed query reads as false.
bool LinearGradientBrush::gamma() const { return get<BOOL>(flat::GdipGetLineGammaCorrection, typed_handle()) != FALSE; }
bool LinearGradientBrush::set_blend(const std::vector<float>& factors, const std::vector<float>& positions) {
    return set_lists(flat::GdipSetLineBlend, typed_handle(), factors, positions);
}
bool LinearGradientBrush::blend(std::vector<float>& factors, std::vector<float>& positions) const {
    // Blend factors and preset colours have separate counters. The counter and the getter must
    // belong to the same list, or the vectors would be sized for the other one.
    return get_lists(flat::GdipGetLineBlendCount, flat::GdipGetLineBlend, typed_handle(), factors, positions);
}
int LinearGradientBrush::blend_count() const { return get<INT>(flat::GdipGetLineBlendCount, typed_handle()); }
bool LinearGradientBrush::set_preset_blend(const std::vector<ARGB>& colors, const std::vector<float>& positions) {
    // GDI+ wants preset positions that begin with 0 and end with 1, such as {0, 0.5, 1} for three
    // colours; set_lists compares only the lengths.
    return set_lists(flat::GdipSetLinePresetBlend, typed_handle(), colors, positions);
}
bool LinearGradientBrush::preset_blend(std::vector<ARGB>& colors, std::vector<float>& positions) const {
    return get_lists(flat::GdipGetLinePresetBlendCount, flat::GdipGetLinePresetBlend, typed_handle(), colors, positions);
}
bool LinearGradientBrush::set_sigma_blend(float focus, float scale) {
    return check(flat::GdipSetLineSigmaBlend(typed_handle(), focus, scale));
}
bool LinearGradientBrush::set_linear_blend(float focus, float scale) {
    return check(flat::GdipSetLineLinearBlend(typed_handle(), focus, scale));
}
// The failure value 0 equals WrapModeTile, so only last_status tells the two apart.
Gdiplus::WrapMode LinearGradientBrush::wrap_mode() const { return get<Gdiplus::WrapMode>(flat::GdipGetLineWrapMode, typed_handle()); }
bool LinearGradientBrush::set_wrap_mode(Gdiplus::WrapMode mode) { return check(flat::GdipSetLineWrapMode(typed_handle(), mode)); }

// ---- PathGradientBrush ----

bool PathGradientBrush::create(const std::vector<PointF>& points, Gdiplus::WrapMode wrap_mode) {
    Gdiplus::GpPathGradient* h = nullptr;
    // An empty list arrives as null with a count of 0; GDI+ refuses it and adopt then leaves the
    // brush empty.
    GpStatus status = flat::GdipCreatePathGradient(detail::list_data(points), detail::list_count(points), wrap_mode, &h);
    return adopt(status, h);
}
bool PathGradientBrush::create_i(const std::vector<Point>& points, Gdiplus::WrapMode wrap_mode) {
    Gdiplus::GpPathGradient* h = nullptr;
    GpStatus status = flat::GdipCreatePathGradientI(detail::list_data(points), detail::list_count(points), wrap_mode, &h);
    return adopt(status, h);
}
bool PathGradientBrush::from_path(const GraphicsPath& path) {
    Gdiplus::GpPathGradient* h = nullptr;
    GpStatus status = flat::GdipCreatePathGradientFromPath(path.path(), &h);
    return adopt(status, h);
}

ARGB PathGradientBrush::center_color() const { return get<ARGB>(flat::GdipGetPathGradientCenterColor, typed_handle()); }
bool PathGradientBrush::set_center_color(ARGB color) {
    return check(flat::GdipSetPathGradientCenterColor(typed_handle(), color));
}
int PathGradientBrush::point_count() const { return get<INT>(flat::GdipGetPathGradientPointCount, typed_handle()); }
int PathGradientBrush::surround_color_count() const {
    return get<INT>(flat::GdipGetPathGradientSurroundColorCount, typed_handle());
}
bool PathGradientBrush::surround_colors(std::vector<ARGB>& out) const {
    INT count = 0;
    if (!check(flat::GdipGetPathGradientSurroundColorCount(typed_handle(), &count)) || count < 0) return false;
    std::vector<ARGB> colors(count);
    // count works in both directions: it goes in as the room in the vector and comes back as the
    // number of colours GDI+ reports.
    if (count > 0 && !check(flat::GdipGetPathGradientSurroundColorsWithCount(typed_handle(), colors.data(), &count)))
        return false;
    // Cuts off entries that were not filled: with room for 4 and a returned count of 1, the list
    // shrinks to 1. A larger count is ignored, since the vector never held more.
    if (count >= 0 && static_cast<std::size_t>(count) < colors.size()) colors.resize(count);
    out = std::move(colors);
    return true;
}
bool PathGradientBrush::set_surround_colors(const std::vector<ARGB>& colors, int count) {
    // For a list of 5 colours, count -1 gives n = 5, count 3 uses the first 3, and count 6 is
    // refused by the next check.
    INT n = count < 0 ? static_cast<INT>(colors.size()) : count;
    // n is no longer negative for a negative count, so the cast is meaningful; without this check
    // GDI+ could read beyond the vector.
    if (static_cast<std::size_t>(n) > colors.size()) return detail::fail();
    // The flat function takes the count by address. n is a local copy, so whatever GDI+ leaves in
    // it is not passed on to the caller.
    return check(flat::GdipSetPathGradientSurroundColorsWithCount(typed_handle(), colors.empty() ? nullptr : colors.data(), &n));
}
bool PathGradientBrush::get_path(GraphicsPath& target) const {
    // The target's own handle is passed in and stays with it; no new handle changes owner here,
    // unlike in TextureBrush::image.
    return check(flat::GdipGetPathGradientPath(typed_handle(), target.path()));
}
PointF PathGradientBrush::center_point() const {
    PointF p;
    check(flat::GdipGetPathGradientCenterPoint(typed_handle(), detail::gp(&p)));
    return p;
}
Point PathGradientBrush::center_point_i() const {
    Point p;
    check(flat::GdipGetPathGradientCenterPointI(typed_handle(), detail::gp(&p)));
    return p;
}
bool PathGradientBrush::set_center_point(PointF p) {
    return check(flat::GdipSetPathGradientCenterPoint(typed_handle(), detail::gp(&p)));
}
bool PathGradientBrush::set_center_point(Point p) {
    return check(flat::GdipSetPathGradientCenterPointI(typed_handle(), detail::gp(&p)));
}
RectF PathGradientBrush::rect() const {
    RectF r;
    check(flat::GdipGetPathGradientRect(typed_handle(), detail::gp(&r)));
    return r;
}
Rect PathGradientBrush::rect_i() const {
    Rect r;
    check(flat::GdipGetPathGradientRectI(typed_handle(), detail::gp(&r)));
    return r;
}
bool PathGradientBrush::set_gamma(bool use_gamma) {
    return check(flat::GdipSetPathGradientGammaCorrection(typed_handle(), use_gamma ? TRUE : FALSE));
}
bool PathGradientBrush::gamma() const {
    return get<BOOL>(flat::GdipGetPathGradientGammaCorrection, typed_handle()) != FALSE;
}
bool PathGradientBrush::set_blend(const std::vector<float>& factors, const std::vector<float>& positions) {
    return set_lists(flat::GdipSetPathGradientBlend, typed_handle(), factors, positions);
}
bool PathGradientBrush::blend(std::vector<float>& factors, std::vector<float>& positions) const {
    return get_lists(flat::GdipGetPathGradientBlendCount, flat::GdipGetPathGradientBlend, typed_handle(), factors, positions);
}
int PathGradientBrush::blend_count() const { return get<INT>(flat::GdipGetPathGradientBlendCount, typed_handle()); }
int PathGradientBrush::preset_blend_count() const {
    // Counts preset colours only; blend_count reports the separate list of factors.
    return get<INT>(flat::GdipGetPathGradientPresetBlendCount, typed_handle());
}
std::pair<float, float> PathGradientBrush::focus_scales() const {
    // Both start at 0, so a call that fails without writing returns {0, 0}. The horizontal scale
    // comes first in the pair.
    float x = 0, y = 0;
    check(flat::GdipGetPathGradientFocusScales(typed_handle(), &x, &y));
    return {x, y};
}
bool PathGradientBrush::set_focus_scales(float x_scale, float y_scale) {
    return check(flat::GdipSetPathGradientFocusScales(typed_handle(), x_scale, y_scale));
}
bool PathGradientBrush::set_preset_blend(const std::vector<ARGB>& colors, const std::vector<float>& positions) {
    return set_lists(flat::GdipSetPathGradientPresetBlend, typed_handle(), colors, positions);
}
bool PathGradientBrush::preset_blend(std::vector<ARGB>& colors, std::vector<float>& positions) const {
    return get_lists(flat::GdipGetPathGradientPresetBlendCount, flat::GdipGetPathGradientPresetBlend, typed_handle(),
                     colors, positions);
}
bool PathGradientBrush::set_sigma_blend(float focus, float scale) {
    return check(flat::GdipSetPathGradientSigmaBlend(typed_handle(), focus, scale));
}
bool PathGradientBrush::set_linear_blend(float focus, float scale) {
    return check(flat::GdipSetPathGradientLinearBlend(typed_handle(), focus, scale));
}
Gdiplus::WrapMode PathGradientBrush::wrap_mode() const {
    return get<Gdiplus::WrapMode>(flat::GdipGetPathGradientWrapMode, typed_handle());
}
bool PathGradientBrush::set_wrap_mode(Gdiplus::WrapMode mode) {
    return check(flat::GdipSetPathGradientWrapMode(typed_handle(), mode));
}

// ---- TextureBrush ----

bool TextureBrush::create(const Image& image, Gdiplus::WrapMode wrap_mode) {
    Gdiplus::GpTexture* h = nullptr;
    GpStatus status = flat::GdipCreateTexture(image.image(), wrap_mode, &h);
    return adopt(status, h);
}
bool TextureBrush::create_rect(const Image& image, Gdiplus::WrapMode wrap_mode, const RectF& r) {
    Gdiplus::GpTexture* h = nullptr;
    // The rectangle is passed as four numbers, the last two being width and height, not the right
    // and bottom edges.
    GpStatus status = flat::GdipCreateTexture2(image.image(), wrap_mode, r.x, r.y, r.width, r.height, &h);
    return adopt(status, h);
}
bool TextureBrush::create_rect_i(const Image& image, Gdiplus::WrapMode wrap_mode, const Rect& r) {
    Gdiplus::GpTexture* h = nullptr;
    GpStatus status = flat::GdipCreateTexture2I(image.image(), wrap_mode, r.x, r.y, r.width, r.height, &h);
    return adopt(status, h);
}
bool TextureBrush::create_attr(const Image& image, Gdiplus::GpImageAttributes* attributes, const RectF& r) {
    Gdiplus::GpTexture* h = nullptr;
    // This flat function has no wrap mode argument, so a caller who wants to choose one uses
    // set_wrap_mode afterwards.
    GpStatus status = flat::GdipCreateTextureIA(image.image(), attributes, r.x, r.y, r.width, r.height, &h);
    return adopt(status, h);
}
bool TextureBrush::create_attr_i(const Image& image, Gdiplus::GpImageAttributes* attributes, const Rect& r) {
    Gdiplus::GpTexture* h = nullptr;
    GpStatus status = flat::GdipCreateTextureIAI(image.image(), attributes, r.x, r.y, r.width, r.height, &h);
    return adopt(status, h);
}
Gdiplus::WrapMode TextureBrush::wrap_mode() const { return get<Gdiplus::WrapMode>(flat::GdipGetTextureWrapMode, typed_handle()); }
bool TextureBrush::set_wrap_mode(Gdiplus::WrapMode mode) { return check(flat::GdipSetTextureWrapMode(typed_handle(), mode)); }
bool TextureBrush::image(Image& target) const {
    Gdiplus::GpImage* h = nullptr;
    GpStatus status = flat::GdipGetTextureImage(typed_handle(), &h);
    // adopt is protected and cannot be called on an Image from here, so its steps are spelled out.
    // The target takes over the handle on success and becomes empty on failure.
    target.set_native_handle(status == Gdiplus::Ok ? h : nullptr);
    // Comes after the handover because releasing the target's old handle can write last_status;
    // the status of the picture query must be the one that remains.
    return check(status);
}

}  // namespace gfx
