// Matrix, and the transform group shared by brushes, pens and graphics.
#pragma once

#include <array>

#include "gfx/core.h"

namespace gfx {

namespace detail {
struct MatrixTraits {
    using Handle = Gdiplus::GpMatrix*;
    static GpStatus release(Handle h) { return flat::GdipDeleteMatrix(h); }
};

// Scaling or rotating about a centre: the surrounding translations go in
// the order that keeps the centre fixed for either matrix order.
template <typename Translate, typename Operation>
bool about_centre(float cx, float cy, Gdiplus::MatrixOrder order, Translate translate, Operation operation) {
    if (order != Gdiplus::MatrixOrderPrepend) {
        translate(-cx, -cy, order);
        operation();
        return translate(cx, cy, order);
    }
    translate(cx, cy, order);
    operation();
    return translate(-cx, -cy, order);
}
}  // namespace detail

class Matrix : public NativeObject<detail::MatrixTraits> {
public:
    Gdiplus::GpMatrix* matrix() const { return native_handle(); }

    bool delete_() { return release_native(); }
    // The identity.
    bool create();
    bool create_elements(float m11, float m12, float m21, float m22, float dx, float dy);
    // Maps rect onto the parallelogram of three points (upper-left,
    // upper-right, lower-left).
    bool create_rect_points(const RectF& rect, const std::array<PointF, 3>& points);
    bool create_rect_points_i(const Rect& rect, const std::array<Point, 3>& points);
    bool clone(Matrix& target) const;

    bool set_elements(float m11, float m12, float m21, float m22, float dx, float dy);
    // m11, m12, m21, m22, dx, dy; zeros on failure.
    std::array<float, 6> elements() const;
    bool multiply(const Matrix& other, Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend);
    bool translate(float dx, float dy, Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend);
    float offset_x() const { return elements()[4]; }
    float offset_y() const { return elements()[5]; }
    bool rotate(float angle, Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend);
    bool rotate_at(float angle, PointF centre, Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend);
    bool invert();
    bool scale(float sx, float sy, Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend);
    bool scale_at(float sx, float sy, PointF centre, Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend);
    bool shear(float sx, float sy, Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend);
    bool reset();
    // The points are transformed in place.
    bool transform_points(std::vector<PointF>& points) const;
    bool transform_points_i(std::vector<Point>& points) const;
    bool transform_vectors(std::vector<PointF>& points) const;
    bool transform_vectors_i(std::vector<Point>& points) const;
    bool is_invertible() const;
    bool is_identity() const;
    bool is_equal(const Matrix& other) const;
};

// The transform operations of an object with a transform of its own (pens
// and the gradient and texture brushes). Flat names the object's functions.
template <typename Derived, typename Flat>
class TransformGroup {
public:
    // Fills the caller's matrix (which must be created) with the transform.
    bool get_transform(Matrix& target) const { return detail::check(Flat::get(handle(), target.matrix())); }
    bool set_transform(const Matrix& matrix) { return detail::check(Flat::set(handle(), matrix.matrix())); }
    bool reset_transform() { return detail::check(Flat::reset(handle())); }
    bool multiply_transform(const Matrix& matrix, Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend) {
        return detail::check(Flat::multiply(handle(), matrix.matrix(), order));
    }
    bool translate_transform(float dx, float dy, Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend) {
        return detail::check(Flat::translate(handle(), dx, dy, order));
    }
    bool scale_transform(float sx, float sy, Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend) {
        return detail::check(Flat::scale(handle(), sx, sy, order));
    }
    bool scale_transform_at(float sx, float sy, PointF centre, Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend) {
        return detail::about_centre(
            centre.x, centre.y, order,
            [&](float dx, float dy, Gdiplus::MatrixOrder o) { return translate_transform(dx, dy, o); },
            [&] { scale_transform(sx, sy, order); });
    }
    bool rotate_transform(float angle, Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend) {
        return detail::check(Flat::rotate(handle(), angle, order));
    }
    bool rotate_transform_at(float angle, PointF centre, Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend) {
        return detail::about_centre(
            centre.x, centre.y, order,
            [&](float dx, float dy, Gdiplus::MatrixOrder o) { return translate_transform(dx, dy, o); },
            [&] { rotate_transform(angle, order); });
    }

private:
    auto handle() const { return static_cast<const Derived*>(this)->typed_handle(); }
};

}  // namespace gfx
