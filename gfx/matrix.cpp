/*
 * Builds, combines and applies GDI+ affine matrices through the flat API. Functions that make a
 * matrix receive the new handle in a local and pass it with the status to adopt; the others work
 * on the handle already held and report the status as a bool. Turning or scaling about a point is
 * composed from translate, rotate and scale, so those calls need a created matrix.
 */
#include "gfx/matrix.h"

namespace gfx {

using detail::check;

bool Matrix::create() {
    Gdiplus::GpMatrix* h = nullptr;
    GpStatus status = flat::GdipCreateMatrix(&h);
    return adopt(status, h);
}

// Points are row vectors in GDI+: x' = m11*x + m21*y + dx and y' = m12*x + m22*y + dy.
bool Matrix::create_elements(float m11, float m12, float m21, float m22, float dx, float dy) {
    Gdiplus::GpMatrix* h = nullptr;
    GpStatus status = flat::GdipCreateMatrix2(m11, m12, m21, m22, dx, dy, &h);
    return adopt(status, h);
}

bool Matrix::create_rect_points(const RectF& rect, const std::array<PointF, 3>& points) {
    Gdiplus::GpMatrix* h = nullptr;
    GpStatus status = flat::GdipCreateMatrix3(detail::gp(&rect), detail::gp(points.data()), &h);
    return adopt(status, h);
}

bool Matrix::create_rect_points_i(const Rect& rect, const std::array<Point, 3>& points) {
    Gdiplus::GpMatrix* h = nullptr;
    GpStatus status = flat::GdipCreateMatrix3I(detail::gp(&rect), detail::gp(points.data()), &h);
    return adopt(status, h);
}

bool Matrix::clone(Matrix& target) const {
    Gdiplus::GpMatrix* h = nullptr;
    GpStatus status = flat::GdipCloneMatrix(matrix(), &h);
    return target.adopt(status, h);
}

bool Matrix::set_elements(float m11, float m12, float m21, float m22, float dx, float dy) {
    return check(flat::GdipSetMatrixElements(matrix(), m11, m12, m21, m22, dx, dy));
}

std::array<float, 6> Matrix::elements() const {
    std::array<float, 6> values{};
    // Six zeros cannot be mistaken for the identity, which reads 1, 0, 0, 1, 0, 0.
    if (!check(flat::GdipGetMatrixElements(matrix(), values.data()))) values.fill(0);
    return values;
}

// With prepend, points pass through other first and then through the old transform; append
// reverses that.
bool Matrix::multiply(const Matrix& other, Gdiplus::MatrixOrder order) {
    return check(flat::GdipMultiplyMatrix(matrix(), other.matrix(), order));
}
bool Matrix::translate(float dx, float dy, Gdiplus::MatrixOrder order) {
    return check(flat::GdipTranslateMatrix(matrix(), dx, dy, order));
}
bool Matrix::rotate(float angle, Gdiplus::MatrixOrder order) {
    return check(flat::GdipRotateMatrix(matrix(), angle, order));
}
// With centre (10, 20) and append the steps are translate(-10, -20), rotate, translate(10, 20).
// With prepend the translations swap, because a prepended step acts on points before the steps
// already there.
bool Matrix::rotate_at(float angle, PointF centre, Gdiplus::MatrixOrder order) {
    return detail::about_centre(
        centre.x, centre.y, order,
        [&](float dx, float dy, Gdiplus::MatrixOrder o) { return translate(dx, dy, o); },
        [&] { rotate(angle, order); });
}
bool Matrix::invert() { return check(flat::GdipInvertMatrix(matrix())); }
bool Matrix::scale(float sx, float sy, Gdiplus::MatrixOrder order) {
    return check(flat::GdipScaleMatrix(matrix(), sx, sy, order));
}
// Doubling about (10, 20) takes the point (15, 20) to (5, 0), then (10, 0), then (20, 20).
bool Matrix::scale_at(float sx, float sy, PointF centre, Gdiplus::MatrixOrder order) {
    return detail::about_centre(
        centre.x, centre.y, order,
        [&](float dx, float dy, Gdiplus::MatrixOrder o) { return translate(dx, dy, o); },
        [&] { scale(sx, sy, order); });
}
bool Matrix::shear(float sx, float sy, Gdiplus::MatrixOrder order) {
    return check(flat::GdipShearMatrix(matrix(), sx, sy, order));
}
bool Matrix::reset() { return set_elements(1, 0, 0, 1, 0, 0); }

bool Matrix::transform_points(std::vector<PointF>& points) const {
    return check(flat::GdipTransformMatrixPoints(matrix(), detail::list_data(points), detail::list_count(points)));
}
bool Matrix::transform_points_i(std::vector<Point>& points) const {
    return check(flat::GdipTransformMatrixPointsI(matrix(), detail::list_data(points), detail::list_count(points)));
}
// Vectors ignore dx and dy: under a pure translation they come back unchanged, while
// transform_points would move them.
bool Matrix::transform_vectors(std::vector<PointF>& points) const {
    return check(flat::GdipVectorTransformMatrixPoints(matrix(), detail::list_data(points), detail::list_count(points)));
}
bool Matrix::transform_vectors_i(std::vector<Point>& points) const {
    return check(flat::GdipVectorTransformMatrixPointsI(matrix(), detail::list_data(points), detail::list_count(points)));
}

bool Matrix::is_invertible() const { return detail::get<BOOL>(flat::GdipIsMatrixInvertible, matrix()) != FALSE; }
bool Matrix::is_identity() const { return detail::get<BOOL>(flat::GdipIsMatrixIdentity, matrix()) != FALSE; }
bool Matrix::is_equal(const Matrix& other) const {
    return detail::get<BOOL>(flat::GdipIsMatrixEqual, matrix(), other.matrix()) != FALSE;
}

}  // namespace gfx
