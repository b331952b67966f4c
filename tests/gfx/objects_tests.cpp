// Brushes, pens, paths, regions, matrices, fonts and string formats, and the
// release of every object kind.
#include "tests/gfx/support.h"

#include <functional>

namespace {

using gfx::ARGB;
using gfx::PointF;
using Gdiplus::MatrixOrderAppend;
using Gdiplus::MatrixOrderPrepend;

// Transforms and curves are worked out in floats, so points are compared within a tolerance and
// not for equality.
void expect_point(PointF expected, PointF actual, float tolerance = 1e-3f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

TEST(Brushes, SolidColourAndIndependentClone) {
    gfx::SolidBrush brush;
    ASSERT_TRUE(brush.create(0x80102030));
    EXPECT_EQ(0x80102030u, brush.color());
    EXPECT_EQ(Gdiplus::BrushTypeSolidColor, brush.brush_type());
    gfx::SolidBrush copy;
    ASSERT_TRUE(brush.clone(copy));
    // Changing the copy and then reading both brushes shows that they share no GDI+ object.
    ASSERT_TRUE(copy.set_color(0xFFFFFFFF));
    EXPECT_EQ(0x80102030u, brush.color());
    EXPECT_EQ(0xFFFFFFFFu, copy.color());
    EXPECT_TRUE(copy.delete_());
    // The first call released the brush and emptied the wrapper, so a second one finds nothing to
    // delete and reports false.
    EXPECT_FALSE(copy.delete_());
}

TEST(Brushes, LinearGradientSettingsRoundTrip) {
    gfx::LinearGradientBrush brush;
    ASSERT_TRUE(brush.from_rect(gfx::RectF{0, 0, 50, 20}, 0xFFFF0000, 0xFF0000FF, Gdiplus::LinearGradientModeVertical));
    EXPECT_EQ(Gdiplus::WrapModeTile, brush.wrap_mode());
    EXPECT_EQ((std::array<ARGB, 2>{0xFFFF0000, 0xFF0000FF}), brush.colors());
    gfx::RectF rect = brush.rect();
    EXPECT_FLOAT_EQ(50, rect.width);
    // Factors come first, then positions. Positions must start at 0 and end at 1, and each factor
    // belongs to the position with the same index.
    ASSERT_TRUE(brush.set_blend({0, 0.5f, 1}, {0, 0.3f, 1}));
    std::vector<float> factors, positions;
    ASSERT_TRUE(brush.blend(factors, positions));
    EXPECT_EQ((std::vector<float>{0, 0.5f, 1}), factors);
    EXPECT_EQ((std::vector<float>{0, 0.3f, 1}), positions);
    // Two factors against one position can't be paired up, so the call is refused as an invalid
    // parameter.
    EXPECT_FALSE(brush.set_blend({0, 1}, {0}));
    EXPECT_EQ(Gdiplus::InvalidParameter, gfx::last_status);
    ASSERT_TRUE(brush.set_preset_blend({0xFF000000, 0xFF00FF00, 0xFFFFFFFF}, {0, 0.5f, 1}));
    std::vector<ARGB> colours;
    ASSERT_TRUE(brush.preset_blend(colours, positions));
    EXPECT_EQ((std::vector<ARGB>{0xFF000000, 0xFF00FF00, 0xFFFFFFFF}), colours);
}

TEST(Brushes, PathGradientDefaultsAndRotationAboutACentre) {
    gfx::PathGradientBrush brush;
    ASSERT_TRUE(brush.create({{0, 0}, {20, 0}, {20, 20}, {0, 20}}));
    EXPECT_EQ(Gdiplus::WrapModeClamp, brush.wrap_mode());
    EXPECT_EQ(4, brush.point_count());
    // One colour for each of the four boundary points, in the order the points were given.
    ASSERT_TRUE(brush.set_surround_colors({0xFF111111, 0xFF222222, 0xFF333333, 0xFF444444}));
    std::vector<ARGB> surround;
    ASSERT_TRUE(brush.surround_colors(surround));
    EXPECT_EQ((std::vector<ARGB>{0xFF111111, 0xFF222222, 0xFF333333, 0xFF444444}), surround);
    // A single colour passed together with a 3 is refused.
    EXPECT_FALSE(brush.set_surround_colors({0xFF000000}, 3));
    // Nobody has set a centre yet. The default is the mean of the boundary points, and (0 + 20 +
    // 20 + 0) / 4 is 10 on both axes.
    expect_point({10, 10}, brush.center_point());
    ASSERT_TRUE(brush.set_focus_scales(0.25f, 0.5f));
    EXPECT_EQ((std::pair<float, float>{0.25f, 0.5f}), brush.focus_scales());

    ASSERT_TRUE(brush.rotate_transform_at(90, PointF{10, 10}, MatrixOrderPrepend));
    gfx::Matrix transform;
    ASSERT_TRUE(transform.create());
    ASSERT_TRUE(brush.get_transform(transform));
    // The pivot must stay where it is. The second point lies 10 to its right, and since y grows
    // downwards a turn by 90 degrees puts it 10 below, at (10, 20).
    std::vector<PointF> points = {{10, 10}, {20, 10}};
    ASSERT_TRUE(transform.transform_points(points));
    expect_point({10, 10}, points[0]);
    expect_point({10, 20}, points[1]);
}

TEST(Brushes, TextureDefaultsToTileAndKeepsItsPicture) {
    gfx::Bitmap picture = gfx_test::solid_bitmap(6, 4, 0xFF00FF00);
    gfx::TextureBrush brush;
    ASSERT_TRUE(brush.create(picture));
    EXPECT_EQ(Gdiplus::WrapModeTile, brush.wrap_mode());
    // The source picture is given up before the brush is asked for its image, so the 6 x 4 answer
    // must come from what the brush itself holds.
    picture = gfx::Bitmap();
    gfx::Image image;
    ASSERT_TRUE(brush.image(image));
    EXPECT_EQ(6, image.width());
    EXPECT_EQ(4, image.height());
    ASSERT_TRUE(brush.translate_transform(3, 2));
    gfx::Matrix m;
    ASSERT_TRUE(m.create());
    ASSERT_TRUE(brush.get_transform(m));
    // The brush's transform started as the identity, so the translation shows up unchanged as the
    // offsets.
    EXPECT_FLOAT_EQ(3, m.offset_x());
    EXPECT_FLOAT_EQ(2, m.offset_y());
}

TEST(Pens, SettingsRoundTrip) {
    gfx::Pen pen;
    ASSERT_TRUE(pen.create(0xFF336699, 2.5f));
    EXPECT_FLOAT_EQ(2.5f, pen.width());
    EXPECT_EQ(0xFF336699u, pen.color());
    ASSERT_TRUE(pen.set_dash_array({3, 1, 2, 1}));
    // Setting a dash array also switches the dash style to custom; no separate call is made for
    // it.
    EXPECT_EQ(Gdiplus::DashStyleCustom, pen.dash_style());
    std::vector<float> dashes;
    ASSERT_TRUE(pen.dash_array(dashes));
    EXPECT_EQ((std::vector<float>{3, 1, 2, 1}), dashes);
    ASSERT_TRUE(pen.set_line_join(Gdiplus::LineJoinRound));
    EXPECT_EQ(Gdiplus::LineJoinRound, pen.line_join());
    // The order is start cap, end cap, dash cap. Start and end differ here so that a swap of the
    // two would be noticed.
    ASSERT_TRUE(pen.set_line_cap(Gdiplus::LineCapRound, Gdiplus::LineCapSquare, Gdiplus::DashCapRound));
    EXPECT_EQ(Gdiplus::LineCapRound, pen.start_cap());
    EXPECT_EQ(Gdiplus::LineCapSquare, pen.end_cap());
    gfx::SolidBrush fill;
    // A pen made from a colour hands out a solid brush of that colour, which the fill wrapper then
    // holds.
    ASSERT_TRUE(pen.brush(fill));
    EXPECT_EQ(0xFF336699u, fill.color());
    gfx::Pen copy;
    ASSERT_TRUE(pen.clone(copy));
    EXPECT_FLOAT_EQ(2.5f, copy.width());
}

// A path of four corner arcs built by hand, to hold add_round_rect against.
std::vector<PointF> arcs_path(float x, float y, float w, float h, float aw, float ah) {
    // The results are not asserted because googletest's fatal assertions need a function that
    // returns void. A failure here shows up in the caller as a wrong number of points.
    gfx::GraphicsPath path;
    path.create();
    // Angles run clockwise from the positive x axis, so 270 is the top of an ellipse. The arcs go
    // top right, bottom right, bottom left, top left. GDI+ links one arc to the next with a
    // straight line, and the order matters because the caller compares point by point.
    path.add_arc(x + w - aw, y, aw, ah, 270, 90);
    path.add_arc(x + w - aw, y + h - ah, aw, ah, 0, 90);
    path.add_arc(x, y + h - ah, aw, ah, 90, 90);
    path.add_arc(x, y, aw, ah, 180, 90);
    // Adds the left-out line from the end of the last arc back to the start of the first.
    path.close_figure();
    std::vector<PointF> points;
    path.points(points);
    return points;
}

struct RoundRectCase {
    int roundness;
    // Full width and height of the ellipse each corner arc is cut from, not its radii.
    float arc_width, arc_height;
};

class RoundRect : public ::testing::TestWithParam<RoundRectCase> {};

TEST_P(RoundRect, ArcsAtTheFourCorners) {
    gfx::GraphicsPath path;
    ASSERT_TRUE(path.create());
    ASSERT_TRUE(path.add_round_rect(0, 0, 100, 50, GetParam().roundness));
    std::vector<PointF> points;
    ASSERT_TRUE(path.points(points));
    std::vector<PointF> expected = arcs_path(0, 0, 100, 50, GetParam().arc_width, GetParam().arc_height);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(expected.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) expect_point(expected[i], points[i]);
    // Whatever the roundness, the path still has to reach all four sides of the rectangle.
    gfx::RectF bounds = path.world_bounds();
    EXPECT_NEAR(0, bounds.x, 1e-3);
    EXPECT_NEAR(100, bounds.width, 1e-3);
    EXPECT_NEAR(50, bounds.height, 1e-3);
}

// Roundness is a percentage of each side of the 100 x 50 rectangle: 20 gives arcs of 20 x 10, and
// 33 gives 33 x 16.5, which is expected as 33 x 17. Values of 0 and below end at the smallest arc
// of 1 x 1, and 250 is held to 100 percent, 100 x 50.
INSTANTIATE_TEST_SUITE_P(Roundness, RoundRect,
                         ::testing::Values(RoundRectCase{20, 20, 10}, RoundRectCase{0, 1, 1},
                                           RoundRectCase{-5, 1, 1}, RoundRectCase{250, 100, 50},
                                           RoundRectCase{33, 33, 17}));

TEST(Paths, HitTestsAndDataRoundTrip) {
    gfx::GraphicsPath path;
    ASSERT_TRUE(path.create());
    // Half of 40 gives corner arcs 20 wide, a radius of 10 around (10, 10). The point (1, 1) is
    // 12.7 away from that centre, so it lies inside the square but outside the rounded corner.
    ASSERT_TRUE(path.add_round_rect(0, 0, 40, 40, 50));
    EXPECT_TRUE(path.is_visible_point(20, 20));
    EXPECT_FALSE(path.is_visible_point(1, 1));
    gfx::Pen pen;
    ASSERT_TRUE(pen.create(0xFF000000, 4));
    // The pen is 4 wide and covers 2 on either side of the outline. The point on the top edge is
    // hit, the middle of the shape is not.
    EXPECT_TRUE(path.is_outline_visible_point(20, 0, pen));
    EXPECT_FALSE(path.is_outline_visible_point(20, 20, pen));

    std::vector<PointF> points;
    std::vector<BYTE> types;
    ASSERT_TRUE(path.path_data(points, types));
    EXPECT_EQ(std::size_t(path.point_count()), points.size());
    gfx::GraphicsPath copy;
    // The types say which points are curve controls and where the figure closes. Without them the
    // same points would not give back the rounded corners.
    ASSERT_TRUE(copy.create_from_points(points, types));
    EXPECT_TRUE(copy.is_visible_point(20, 20));
    EXPECT_FALSE(copy.is_visible_point(1, 1));
    // This path was never created. Reading its points must fail and leave the caller's list as it
    // was.
    gfx::GraphicsPath empty;
    std::vector<PointF> untouched = {{1, 2}};
    EXPECT_FALSE(empty.points(untouched));
    EXPECT_EQ(1u, untouched.size());
}

TEST(Regions, CombineAndHitTest) {
    gfx::Region region;
    ASSERT_TRUE(region.from_rect_i(gfx::Rect{0, 0, 10, 10}));
    gfx::Region other;
    // Cloned before the first combine, so that union and xor both start from the same 10 x 10
    // square.
    ASSERT_TRUE(region.clone(other));
    ASSERT_TRUE(region.combine_rect_i(gfx::Rect{5, 5, 10, 10}, Gdiplus::CombineModeUnion));
    EXPECT_TRUE(region.is_visible_point(12, 12));
    EXPECT_TRUE(region.is_visible_point(2, 2));
    // Inside the union's 15 x 15 bounding box but in neither square, which tells a real union from
    // a plain box.
    EXPECT_FALSE(region.is_visible_point(12, 2));
    ASSERT_TRUE(other.combine_rect_i(gfx::Rect{5, 5, 10, 10}, Gdiplus::CombineModeXor));
    // The squares overlap from 5 to 10 on both axes. Xor drops that part and keeps the rest of
    // each.
    EXPECT_FALSE(other.is_visible_point(7, 7));
    EXPECT_TRUE(other.is_visible_point(2, 2));
    EXPECT_TRUE(other.is_visible_point(12, 12));

    gfx::Bitmap bitmap = gfx_test::solid_bitmap(4, 4, 0);
    // Bounds, comparison and conversion to a GDI region all take a Graphics, so one on a tiny
    // bitmap is enough here.
    gfx::Graphics g;
    ASSERT_TRUE(g.from_image(bitmap));
    // The union reaches from 0 to 5 + 10 = 15 on both axes.
    gfx::Rect bounds = region.bounds_i(g);
    EXPECT_EQ(15, bounds.width);
    EXPECT_EQ(15, bounds.height);

    gfx::Region restored;
    ASSERT_TRUE(restored.from_data(region.data()));
    EXPECT_TRUE(restored.is_equal(region, g));
    // The xor region has the same bounds as the restored one, so the comparison has to look at the
    // shape.
    EXPECT_FALSE(restored.is_equal(other, g));

    win::unique_hrgn hrgn = region.hrgn(g);
    ASSERT_TRUE(hrgn);
    RECT box = {};
    ::GetRgnBox(hrgn.get(), &box);
    EXPECT_EQ(15, box.right);

    gfx::Region intersected;
    ASSERT_TRUE(intersected.from_rect_i(gfx::Rect{0, 0, 10, 10}));
    // No mode is given, so the default applies, which is intersection: two squares that don't meet
    // leave an empty region.
    ASSERT_TRUE(intersected.combine_rect_i(gfx::Rect{20, 20, 5, 5}));
    EXPECT_TRUE(intersected.is_empty(g));
}

TEST(Matrices, MultiplyInvertAndTransformPoints) {
    gfx::Matrix m;
    ASSERT_TRUE(m.create());
    EXPECT_TRUE(m.is_identity());
    ASSERT_TRUE(m.translate(10, 20));
    ASSERT_TRUE(m.scale(2, 3));  // prepend: scale first, then translate
    // The point (1, 1) is scaled to (2, 3) and then moved by (10, 20) to (12, 23). The other order
    // would give (22, 63).
    std::vector<PointF> points = {{1, 1}};
    ASSERT_TRUE(m.transform_points(points));
    expect_point({12, 23}, points[0]);
    std::vector<PointF> vectors = {{1, 1}};
    // Vectors are directions, so the translation is left out and only the scale applies.
    ASSERT_TRUE(m.transform_vectors(vectors));
    expect_point({2, 3}, vectors[0]);
    EXPECT_FLOAT_EQ(10, m.offset_x());
    EXPECT_FLOAT_EQ(20, m.offset_y());

    gfx::Matrix inverse;
    ASSERT_TRUE(m.clone(inverse));
    ASSERT_TRUE(inverse.is_invertible());
    ASSERT_TRUE(inverse.invert());
    // The list still holds the transformed (12, 23), so the inverse must lead back to the starting
    // point.
    ASSERT_TRUE(inverse.transform_points(points));
    expect_point({1, 1}, points[0]);
    // A matrix multiplied by its inverse is the identity, within float rounding.
    ASSERT_TRUE(inverse.multiply(m, MatrixOrderAppend));
    std::array<float, 6> product = inverse.elements();
    const std::array<float, 6> identity = {1, 0, 0, 1, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(identity[i], product[i], 1e-5) << "element " << i;

    gfx::Matrix singular;
    // The determinant is 1 * 4 - 2 * 2 = 0, so no inverse exists. The query must say so and the
    // inversion must fail.
    ASSERT_TRUE(singular.create_elements(1, 2, 2, 4, 0, 0));
    EXPECT_FALSE(singular.is_invertible());
    EXPECT_FALSE(singular.invert());

    // Rotation and shear are here only to move the matrix away from the identity before the reset.
    ASSERT_TRUE(m.rotate(30));
    ASSERT_TRUE(m.shear(0.5f, 0));
    ASSERT_TRUE(m.reset());
    EXPECT_TRUE(m.is_identity());
    // Compared exactly because a reset sets the elements and computes nothing.
    EXPECT_EQ((std::array<float, 6>{1, 0, 0, 1, 0, 0}), m.elements());
}

TEST(Matrices, AboutACentreInEitherOrder) {
    // On a fresh matrix both orders must give the same result. Working about a centre takes a
    // move, the scale or turn, and a move back, in a sequence that reverses between prepend and
    // append. Taken the wrong way round, (10, 10) would end at (20 * 2 - 10) = 30 instead of
    // staying put.
    for (Gdiplus::MatrixOrder order : {MatrixOrderPrepend, MatrixOrderAppend}) {
        gfx::Matrix m;
        ASSERT_TRUE(m.create());
        ASSERT_TRUE(m.scale_at(2, 2, PointF{10, 10}, order));
        std::vector<PointF> points = {{10, 10}, {11, 10}};
        ASSERT_TRUE(m.transform_points(points));
        expect_point({10, 10}, points[0]);
        // One to the right of the centre becomes two to the right: 10 + (11 - 10) * 2 = 12.
        expect_point({12, 10}, points[1]);

        gfx::Matrix r;
        ASSERT_TRUE(r.create());
        ASSERT_TRUE(r.rotate_at(180, PointF{5, 5}, order));
        // A half turn about (5, 5) takes (6, 5) to the other side, at (4, 5). Whole-number points
        // are used to cover the integer transform as well.
        std::vector<gfx::Point> ints = {{5, 5}, {6, 5}};
        ASSERT_TRUE(r.transform_points_i(ints));
        EXPECT_EQ(5, ints[0].x);
        EXPECT_EQ(4, ints[1].x);
        EXPECT_EQ(5, ints[1].y);
    }
}

TEST(Fonts, FamiliesNamesAndSizes) {
    gfx::FontCollection installed;
    ASSERT_TRUE(installed.installed());
    ASSERT_GT(installed.family_count(), 0);
    // Holds one entry in advance so that a request for 0 families, which is refused, can be seen
    // to leave the list alone.
    std::vector<gfx::FontFamily> families(1);
    EXPECT_EQ(0, installed.families(0, families));
    EXPECT_EQ(Gdiplus::InvalidParameter, gfx::last_status);
    EXPECT_EQ(1u, families.size());
    ASSERT_EQ(1, installed.families(1, families));
    // Whichever family comes first supplies the name, so this part of the test needs no particular
    // font.
    Text name = families[0].name();
    ASSERT_FALSE(name.empty());

    gfx::FontFamily by_name;
    ASSERT_TRUE(by_name.from_name(name));
    EXPECT_EQ(name, by_name.name());
    EXPECT_GT(by_name.em_height(Gdiplus::FontStyleRegular), 0);

    gfx::Font font;
    ASSERT_TRUE(font.create_by_name(name, 13, Gdiplus::FontStyleBold, Gdiplus::UnitPixel));
    EXPECT_FLOAT_EQ(13, font.size());
    EXPECT_EQ(Gdiplus::UnitPixel, font.unit());
    EXPECT_EQ(Gdiplus::FontStyleBold, font.style());
    gfx::FontFamily of_font;
    ASSERT_TRUE(font.family(of_font));
    EXPECT_EQ(name, of_font.name());

    gfx::Font missing;
    // The name is Chinese for "there is no such font". Creation must fail and leave the wrapper
    // empty, with no other font put in its place.
    EXPECT_FALSE(missing.create_by_name("没有这个字体", 12));
    EXPECT_TRUE(missing.empty());
}

TEST(Fonts, FromGdiFonts) {
    gfx::Font font;
    ASSERT_TRUE(font.default_gui_font());
    EXPECT_GT(font.size(), 0.0f);
    win::WindowDC screen(nullptr);
    LOGFONTA logfont = {};
    // A negative height asks for the height of the characters and not of the whole cell, which is
    // the measure the read-back below is compared with.
    logfont.lfHeight = -20;
    lstrcpyA(logfont.lfFaceName, "DejaVu Sans");
    win::unique_hfont hfont(::CreateFontIndirectA(&logfont));
    gfx::Font from_hfont;
    ASSERT_TRUE(from_hfont.from_dc_hfont(screen.get(), hfont.get()));
    gfx::Bitmap bitmap = gfx_test::solid_bitmap(2, 2, 0);
    gfx::Graphics g;
    ASSERT_TRUE(g.from_image(bitmap));
    LOGFONTA back = {};
    ASSERT_TRUE(from_hfont.logfont_a(g, back));
    // The absolute value is compared with one pixel of slack for rounding on the way through GDI+
    // and back.
    EXPECT_NEAR(20, std::abs(back.lfHeight), 1);
}

TEST(StringFormats, SettingsAndGenericCopies) {
    gfx::StringFormat format;
    ASSERT_TRUE(format.create(Gdiplus::StringFormatFlagsNoWrap));
    EXPECT_EQ(Gdiplus::StringFormatFlagsNoWrap, format.flags());
    ASSERT_TRUE(format.set_align(Gdiplus::StringAlignmentCenter));
    ASSERT_TRUE(format.set_line_align(Gdiplus::StringAlignmentFar));
    ASSERT_TRUE(format.set_trimming(Gdiplus::StringTrimmingEllipsisCharacter));
    EXPECT_EQ(Gdiplus::StringAlignmentCenter, format.align());
    EXPECT_EQ(Gdiplus::StringAlignmentFar, format.line_align());
    EXPECT_EQ(Gdiplus::StringTrimmingEllipsisCharacter, format.trimming());
    // The first argument is the offset of the first tab and the list holds the stops after it.
    // They come back as separate values.
    ASSERT_TRUE(format.set_tab_stops(4, {10, 20}));
    float first = 0;
    std::vector<float> stops;
    ASSERT_TRUE(format.tab_stops(first, stops));
    EXPECT_FLOAT_EQ(4, first);
    EXPECT_EQ((std::vector<float>{10, 20}), stops);

    // The shared generic formats come as private copies: changing one
    // changes neither the shared format nor the next copy.
    gfx::StringFormat typographic;
    ASSERT_TRUE(typographic.generic_typographic());
    int shared_flags = typographic.flags();
    ASSERT_TRUE(typographic.set_flags(shared_flags | Gdiplus::StringFormatFlagsNoClip));
    gfx::StringFormat again;
    ASSERT_TRUE(again.generic_typographic());
    EXPECT_EQ(shared_flags, again.flags());
}

// ---- release of every object kind ----

// What the process holds: bytes in use on every heap (walked, so the
// measure does not depend on when a heap commits pages), kernel handles and
// GDI objects.
class ProcessUsage {
public:
    // The function is looked up at run time, so the program also starts where kernel32 doesn't
    // export it. The pointer is then null and handles() answers 0 at each call.
    ProcessUsage() {
        handle_count_ = reinterpret_cast<HandleCount>(
            ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GetProcessHandleCount"));
    }
    long heap_bytes() const {
        // Allocated before any heap is walked, so the buffer counts the same in each measurement
        // and cancels out in a difference. The loop below allocates nothing.
        std::vector<HANDLE> heaps(64);
        DWORD count = ::GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
        // GetProcessHeaps returns the number of heaps even when the buffer is too small for them,
        // so more than 64 heaps give -1 and no partial sum.
        if (count > heaps.size()) return -1;
        long total = 0;
        for (DWORD i = 0; i < count; ++i) {
            // The lock keeps other threads from changing the heap during the walk. A heap that
            // can't be locked is left out of the total.
            if (!::HeapLock(heaps[i])) continue;
            // The entry must start zeroed: a null data pointer tells HeapWalk to begin at the
            // first element, and later calls continue from the entry's contents.
            PROCESS_HEAP_ENTRY entry = {};
            while (::HeapWalk(heaps[i], &entry))
                if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += static_cast<long>(entry.cbData);
            ::HeapUnlock(heaps[i]);
        }
        return total;
    }
    long handles() const {
        DWORD count = 0;
        if (handle_count_) handle_count_(::GetCurrentProcess(), &count);
        return static_cast<long>(count);
    }
    long gdi_objects() const { return static_cast<long>(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS)); }

private:
    using HandleCount = BOOL(WINAPI*)(HANDLE, PDWORD);
    HandleCount handle_count_ = nullptr;
};

struct LifeCycle {
    const char* name;
    // Makes its objects as locals and returns whether every step worked. Their destructors run as
    // it returns, so one call is a complete life.
    std::function<bool()> make_and_drop;
};

class ObjectRelease : public ::testing::TestWithParam<LifeCycle> {};

// With one byte allowed a round, growth has to stay below 2000 bytes. Even a 16-byte block left
// behind each round would come to 32000.
constexpr int kRounds = 2000;
// An object left behind each round costs at least a heap block a round;
// the slack only absorbs one-off growth.
constexpr long kAllowedBytesPerRound = 1;

// The measure itself: brushes kept alive for a while must show up.
TEST(ObjectReleaseMeasure, SeesObjectsThatStayBehind) {
    ProcessUsage usage;
    // The vector's own storage is allocated before the first measurement, so the growth comes from
    // the GDI+ brushes alone. They live to the end of the test and are still there at the second
    // measurement.
    std::vector<gfx::SolidBrush> kept(kRounds);
    const long before = usage.heap_bytes();
    for (gfx::SolidBrush& brush : kept) ASSERT_TRUE(brush.create(0xFF000000));
    const long growth = usage.heap_bytes() - before;
    EXPECT_GT(growth, kRounds * kAllowedBytesPerRound);
}

TEST_P(ObjectRelease, RepeatedCreateAndDestroyDoesNotGrow) {
    ProcessUsage usage;
    // Warm-up: caches and heaps settle first.
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(GetParam().make_and_drop()) << "iteration " << i;
    // All three baselines are taken after the warm-up, so what is allocated once on first use
    // doesn't count as growth.
    const long bytes_before = usage.heap_bytes();
    const long handles_before = usage.handles();
    const long gdi_before = usage.gdi_objects();
    for (int i = 0; i < kRounds; ++i) ASSERT_TRUE(GetParam().make_and_drop());
    const long growth = usage.heap_bytes() - bytes_before;
    EXPECT_LT(growth, kRounds * kAllowedBytesPerRound) << "heap bytes in use grew by " << growth;
    // Two handles of slack for one-off changes elsewhere in the process. One leaked per round
    // would add 2000.
    EXPECT_LE(usage.handles(), handles_before + 2);
    EXPECT_LE(usage.gdi_objects(), gdi_before + 2);
}

ByteBuffer small_png() {
    // Encoded once, on the first call, so the cost falls into the warm-up. Each call returns a
    // copy, which is freed within the same round.
    static const ByteBuffer png = gfx_test::png_from_pixels(8, 8, std::vector<ARGB>(64, 0xFF204060));
    return png;
}

// Each entry chains its steps with && so that the first failure makes the round return false and
// the test stop, rather than count rounds that made nothing.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ObjectRelease,
    ::testing::Values(
        LifeCycle{"DecodedBitmap", [] { gfx::Bitmap b; return b.load_bytes(small_png()) && b.get_pixel(1, 1) != 0; }},
        LifeCycle{"DecodedImageClone",
                  [] {
                      gfx::Image a, b;
                      return a.load_bytes(small_png()) && a.clone(b);
                  }},
        LifeCycle{"SavedPng", [] { return !gfx_test::solid_bitmap(8, 8, 0xFF000000).save_bytes(gfx::kPngFormat).empty(); }},
        LifeCycle{"GraphicsOnBitmap",
                  [] {
                      gfx::Bitmap b = gfx_test::solid_bitmap(4, 4, 0xFF000000);
                      // Declared after the bitmap and so destroyed before it, which lets the
                      // Graphics go while its target still exists.
                      gfx::Graphics g;
                      return g.from_image(b);
                  }},
        LifeCycle{"GraphicsOnDc",
                  [] {
                      // The device context is declared first for the same reason: locals are
                      // destroyed in reverse, so the Graphics is gone before the context is
                      // released.
                      win::WindowDC screen(nullptr);
                      gfx::Graphics g;
                      return g.from_dc(screen.get());
                  }},
        LifeCycle{"Brushes",
                  [] {
                      gfx::SolidBrush s;
                      gfx::LinearGradientBrush l;
                      gfx::PathGradientBrush p;
                      gfx::TextureBrush t;
                      // Declared last and so destroyed first, which means the texture brush
                      // outlives the picture it was made from in each round.
                      gfx::Bitmap picture = gfx_test::solid_bitmap(2, 2, 0xFF000000);
                      return s.create(0xFF000000) &&
                             l.create(PointF{0, 0}, PointF{1, 1}, 0xFF000000, 0xFFFFFFFF) &&
                             p.create({{0, 0}, {4, 0}, {4, 4}}) && t.create(picture);
                  }},
        LifeCycle{"PensAndMatrices",
                  [] {
                      gfx::Pen pen;
                      gfx::Matrix m, copy;
                      // Receives the brush that the pen hands out, one more object to release in
                      // every round.
                      gfx::SolidBrush fill;
                      return pen.create(0xFF000000, 2) && pen.brush(fill) && m.create() && m.clone(copy);
                  }},
        LifeCycle{"PathsAndRegions",
                  [] {
                      gfx::GraphicsPath path;
                      // The region is built from the path and then cloned, so each round has three
                      // separate objects to release.
                      gfx::Region region, copy;
                      return path.create() && path.add_round_rect(0, 0, 10, 10, 30) && region.from_path(path) &&
                             region.clone(copy);
                  }},
        LifeCycle{"FontsAndFormats",
                  [] {
                      gfx::Font gui, copy;
                      gfx::FontFamily family;
                      // The generic format comes as a private copy, which has to be released each
                      // round just like the one made with create.
                      gfx::StringFormat format, generic;
                      return gui.default_gui_font() && gui.clone(copy) && gui.family(family) &&
                             format.create() && generic.generic_default();
                  }},
        LifeCycle{"FontCollectionFamilies",
                  [] {
                      gfx::FontCollection installed;
                      // Starts empty and is filled with up to two families. One is accepted as
                      // well, and each wrapper that was filled must let go of its family when the
                      // vector is destroyed.
                      std::vector<gfx::FontFamily> families;
                      return installed.installed() && installed.families(2, families) > 0;
                  }}),
    [](const ::testing::TestParamInfo<LifeCycle>& info) { return std::string(info.param.name); });

}  // namespace
