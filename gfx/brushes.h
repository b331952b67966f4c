// Brushes: solid, linear gradient, path gradient and texture.
#pragma once

#include <array>
#include <utility>

#include "gfx/core.h"
#include "gfx/matrix.h"

namespace gfx {

// Forward declarations are enough here because the methods take these classes by reference only.
// Code that calls into them needs the full headers, as brushes.cpp does.
class GraphicsPath;
class Image;

namespace detail {
// Tells NativeObject which handle type to hold and how to free it.
struct BrushTraits {
    using Handle = Gdiplus::GpBrush*;
    // GdipDeleteBrush accepts every kind of GDI+ brush, so the derived classes need no release
    // code or destructor of their own. release_native calls this with a non-null handle and clears
    // its own copy first, which prevents a second delete.
    static GpStatus release(Handle h) { return flat::GdipDeleteBrush(h); }
};

// Builds a struct that gives one GDI+ object type's seven transform functions common names and
// signatures. The brush classes below pass such a struct to TransformGroup, so the transform code
// need not be repeated for each handle type. The new structs must be made before the #undef.
#define GFX_TRANSFORM_FLAT(Name, Type, Get, Set, Reset, Multiply, Translate, Scale, Rotate)                          \
    struct Name {                                                                                                   \
        static GpStatus get(Type* h, Gdiplus::GpMatrix* m) { return flat::Get(h, m); }                              \
        static GpStatus set(Type* h, Gdiplus::GpMatrix* m) { return flat::Set(h, m); }                              \
        static GpStatus reset(Type* h) { return flat::Reset(h); }                                                   \
        static GpStatus multiply(Type* h, Gdiplus::GpMatrix* m, Gdiplus::MatrixOrder o) { return flat::Multiply(h, m, o); } \
        static GpStatus translate(Type* h, float dx, float dy, Gdiplus::MatrixOrder o) { return flat::Translate(h, dx, dy, o); } \
        static GpStatus scale(Type* h, float sx, float sy, Gdiplus::MatrixOrder o) { return flat::Scale(h, sx, sy, o); } \
        static GpStatus rotate(Type* h, float a, Gdiplus::MatrixOrder o) { return flat::Rotate(h, a, o); }          \
    };
// The order of the arguments matters and the compiler will not catch every slip: the translate and
// scale functions have the same signature, so swapping them would build and then move a gradient
// instead of scaling it. PenTransformFlat is made here too, although no brush class below uses it.
GFX_TRANSFORM_FLAT(LineTransformFlat, Gdiplus::GpLineGradient, GdipGetLineTransform, GdipSetLineTransform,
                   GdipResetLineTransform, GdipMultiplyLineTransform, GdipTranslateLineTransform,
                   GdipScaleLineTransform, GdipRotateLineTransform)
GFX_TRANSFORM_FLAT(PathGradientTransformFlat, Gdiplus::GpPathGradient, GdipGetPathGradientTransform,
                   GdipSetPathGradientTransform, GdipResetPathGradientTransform,
                   GdipMultiplyPathGradientTransform, GdipTranslatePathGradientTransform,
                   GdipScalePathGradientTransform, GdipRotatePathGradientTransform)
GFX_TRANSFORM_FLAT(TextureTransformFlat, Gdiplus::GpTexture, GdipGetTextureTransform, GdipSetTextureTransform,
                   GdipResetTextureTransform, GdipMultiplyTextureTransform, GdipTranslateTextureTransform,
                   GdipScaleTextureTransform, GdipRotateTextureTransform)
GFX_TRANSFORM_FLAT(PenTransformFlat, Gdiplus::GpPen, GdipGetPenTransform, GdipSetPenTransform,
                   GdipResetPenTransform, GdipMultiplyPenTransform, GdipTranslatePenTransform,
                   GdipScalePenTransform, GdipRotatePenTransform)
#undef GFX_TRANSFORM_FLAT
}  // namespace detail

// What every brush shares. Graphics and pens take any brush.
class Brush : public NativeObject<detail::BrushTraits> {
public:
    // A borrowed pointer, null while the object is empty. The object still owns it, so a caller
    // must not delete it or keep it past the next create, move or delete_.
    Gdiplus::GpBrush* brush() const { return native_handle(); }
    // Frees the brush before the destructor would. A second call finds no handle, returns false
    // and leaves last_status as it was.
    bool delete_() { return release_native(); }
    // Asks GDI+ about the handle instead of relying on the C++ class. A failed query gives 0,
    // which equals BrushTypeSolidColor, so last_status has to be read as well.
    Gdiplus::BrushType brush_type() const;

protected:
    // Protected, so code outside cannot default-construct a plain Brush and has to pick one of the
    // concrete kinds.
    Brush() = default;
    // Accepts any Brush as target and cannot tell whether the kinds match. It is therefore
    // protected, and each derived class offers a clone that takes only its own type.
    bool clone_into(Brush& target) const;
};

class SolidBrush : public Brush {
public:
    // The cast is unchecked. It holds because create and clone store only solid fills here; a
    // handle given to set_native_handle, which accepts any GpBrush, must be of this kind too. The
    // other brush classes depend on the same rule.
    Gdiplus::GpSolidFill* typed_handle() const { return static_cast<Gdiplus::GpSolidFill*>(brush()); }
    bool clone(SolidBrush& target) const { return clone_into(target); }

    bool create(ARGB color);
    bool set_color(ARGB color);
    ARGB color() const;
};

// LineTransformFlat takes the GpLineGradient pointer that typed_handle returns; the class, its
// handle type and its flat struct have to be changed together.
class LinearGradientBrush : public Brush,
                            public TransformGroup<LinearGradientBrush, detail::LineTransformFlat> {
public:
    Gdiplus::GpLineGradient* typed_handle() const { return static_cast<Gdiplus::GpLineGradient*>(brush()); }
    bool clone(LinearGradientBrush& target) const { return clone_into(target); }

    // Wrap mode tile in every form.
    bool create(PointF point1, PointF point2, ARGB color1, ARGB color2);
    bool create_i(Point point1, Point point2, ARGB color1, ARGB color2);
    bool from_rect(const RectF& rect, ARGB color1, ARGB color2, Gdiplus::LinearGradientMode mode);
    bool from_rect_i(const Rect& rect, ARGB color1, ARGB color2, Gdiplus::LinearGradientMode mode);
    bool from_rect_angle(const RectF& rect, ARGB color1, ARGB color2, float angle, bool scalable);
    bool from_rect_angle_i(const Rect& rect, ARGB color1, ARGB color2, float angle, bool scalable);

    std::array<ARGB, 2> colors() const;
    bool set_colors(ARGB color1, ARGB color2);
    RectF rect() const;
    Rect rect_i() const;
    bool set_gamma(bool use_gamma);
    bool gamma() const;
    bool set_blend(const std::vector<float>& factors, const std::vector<float>& positions);
    // Both lists are outputs and are overwritten only on success, when they have equal lengths.
    bool blend(std::vector<float>& factors, std::vector<float>& positions) const;
    int blend_count() const;
    bool set_preset_blend(const std::vector<ARGB>& colors, const std::vector<float>& positions);
    bool preset_blend(std::vector<ARGB>& colors, std::vector<float>& positions) const;
    bool set_sigma_blend(float focus, float scale = 1.0f);
    // Focus and scale are fractions from 0 to 1. With the default scale, set_linear_blend(0.5f)
    // runs from the first colour to the second at the midpoint and back again.
    bool set_linear_blend(float focus, float scale = 1.0f);
    Gdiplus::WrapMode wrap_mode() const;
    bool set_wrap_mode(Gdiplus::WrapMode mode);
};

// Differs from the linear gradient in its default wrap mode, clamp instead of tile, and in having
// a centre colour plus a list of surround colours.
class PathGradientBrush : public Brush,
                          public TransformGroup<PathGradientBrush, detail::PathGradientTransformFlat> {
public:
    Gdiplus::GpPathGradient* typed_handle() const { return static_cast<Gdiplus::GpPathGradient*>(brush()); }
    bool clone(PathGradientBrush& target) const { return clone_into(target); }

    bool create(const std::vector<PointF>& points, Gdiplus::WrapMode wrap_mode = Gdiplus::WrapModeClamp);
    bool create_i(const std::vector<Point>& points, Gdiplus::WrapMode wrap_mode = Gdiplus::WrapModeClamp);
    // Takes no wrap mode, unlike the two point forms; set_wrap_mode can be called once the brush
    // exists.
    bool from_path(const GraphicsPath& path);

    ARGB center_color() const;
    bool set_center_color(ARGB color);
    int point_count() const;
    int surround_color_count() const;
    bool surround_colors(std::vector<ARGB>& out) const;
    // count < 0: the whole list.
    bool set_surround_colors(const std::vector<ARGB>& colors, int count = -1);
    // Fills the caller's (created) path with the brush's boundary.
    bool get_path(GraphicsPath& target) const;
    PointF center_point() const;
    Point center_point_i() const;
    // The argument type picks the overload and with it the float or integer GDI+ call. A bare {1,
    // 2} fits both and does not compile, so name PointF or Point.
    bool set_center_point(PointF point);
    bool set_center_point(Point point);
    RectF rect() const;
    Rect rect_i() const;
    bool set_gamma(bool use_gamma);
    bool gamma() const;
    bool set_blend(const std::vector<float>& factors, const std::vector<float>& positions);
    bool blend(std::vector<float>& factors, std::vector<float>& positions) const;
    int blend_count() const;
    int preset_blend_count() const;
    std::pair<float, float> focus_scales() const;
    bool set_focus_scales(float x_scale, float y_scale);
    bool set_preset_blend(const std::vector<ARGB>& colors, const std::vector<float>& positions);
    bool preset_blend(std::vector<ARGB>& colors, std::vector<float>& positions) const;
    bool set_sigma_blend(float focus, float scale = 1.0f);
    bool set_linear_blend(float focus, float scale = 1.0f);
    Gdiplus::WrapMode wrap_mode() const;
    bool set_wrap_mode(Gdiplus::WrapMode mode);
};

// Has its own transform and wrap mode but no colour or blend settings.
class TextureBrush : public Brush, public TransformGroup<TextureBrush, detail::TextureTransformFlat> {
public:
    Gdiplus::GpTexture* typed_handle() const { return static_cast<Gdiplus::GpTexture*>(brush()); }
    bool clone(TextureBrush& target) const { return clone_into(target); }

    // GDI+ keeps its own copy of the picture.
    bool create(const Image& image, Gdiplus::WrapMode wrap_mode = Gdiplus::WrapModeTile);
    // The rectangle selects the part of the image used as the tile. The wrap mode has no default
    // here because the rectangle follows it.
    bool create_rect(const Image& image, Gdiplus::WrapMode wrap_mode, const RectF& rect);
    bool create_rect_i(const Image& image, Gdiplus::WrapMode wrap_mode, const Rect& rect);
    // attributes: the caller's image attributes, passed through.
    bool create_attr(const Image& image, Gdiplus::GpImageAttributes* attributes, const RectF& rect);
    bool create_attr_i(const Image& image, Gdiplus::GpImageAttributes* attributes, const Rect& rect);

    Gdiplus::WrapMode wrap_mode() const;
    bool set_wrap_mode(Gdiplus::WrapMode mode);
    // The texture picture into the target.
    bool image(Image& target) const;
};

}  // namespace gfx
