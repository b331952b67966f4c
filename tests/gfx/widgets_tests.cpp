// The image strip, the nine-grid skin picture and the tooltip wrapper.
#include "controls/image_strip.h"
#include "gfx/nine_grid_image.h"
#include "gfx/tooltip_window.h"
#include "tests/gfx/support.h"
#include "tests/test_time.h"

namespace {

using gfx::ARGB;
using gfx::Bitmap;

constexpr ARGB kMagenta = 0xFFFF00FF;

// Pixels of frame n compared with the strip's columns from first_x on.
void expect_frame_is_strip_columns(const controls::ImageStrip& strip, int n, const Bitmap& source, int first_x) {
    // The frame comes back as an encoded picture, so it is decoded first. The ASSERTs end only
    // this helper, not the test that called it.
    Bitmap frame;
    ASSERT_TRUE(frame.load_bytes(strip.frame_image(n))) << "frame " << n;
    ASSERT_EQ(strip.frame_width(n), frame.width());
    ASSERT_EQ(strip.frame_height(n), frame.height());
    // Every third row is sampled but every column is, because a wrong cut shifts columns: a frame
    // 16 high is compared at rows 0, 3, 6, 9, 12 and 15.
    for (int y = 0; y < frame.height(); y += 3)
        for (int x = 0; x < frame.width(); ++x)
            ASSERT_EQ(source.get_pixel(first_x + x, y), frame.get_pixel(x, y))
                << "frame " << n << " at " << x << "," << y;
}

TEST(ImageStrip, CheckboxStripGivesSixFacesAtTheirColumns) {
    ByteBuffer png = gfx_test::fixture(IDR_FIXTURE_STRIP);
    Bitmap source;
    ASSERT_TRUE(source.load_bytes(png));
    controls::ImageStrip strip;
    ASSERT_EQ(6, strip.load_strip(png));
    // This value has no alpha byte, unlike the ARGB constant. Magenta reads the same in RGB and
    // BGR order.
    EXPECT_EQ(0xFF00FFu, strip.key_colour());
    // Six faces of 21 columns and five separators: 6 * 21 + 5 = 131. After a load the total is
    // thus the width of the whole strip, separators included.
    EXPECT_EQ(131, strip.total_width());
    EXPECT_EQ(16, strip.total_height());
    // Each face starts 22 columns after the one before it, 21 of its own and one separator. Frames
    // count from 1, hence starts[n - 1].
    const int starts[] = {0, 22, 44, 66, 88, 110};
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(21, strip.frame_width(n));
        EXPECT_EQ(16, strip.frame_height(n));
        expect_frame_is_strip_columns(strip, n, source, starts[n - 1]);
    }
    // Frame numbers run from 1 to 6 here. A number outside that range gives empty bytes and a
    // width of 0 rather than an error.
    EXPECT_TRUE(strip.frame_image(0).empty());
    EXPECT_TRUE(strip.frame_image(7).empty());
    EXPECT_EQ(0, strip.frame_width(7));

    // Loading again starts afresh.
    EXPECT_EQ(6, strip.load_strip(png));
}

TEST(ImageStrip, AddAndRemoveKeepTheTotals) {
    controls::ImageStrip strip;
    ASSERT_EQ(6, strip.load_strip(gfx_test::fixture(IDR_FIXTURE_STRIP)));
    ByteBuffer face = gfx_test::png_from_pixels(16, 16, std::vector<ARGB>(256, 0xFF00FF00));
    EXPECT_EQ(7, strip.add_image(face));
    // An added picture adds to both totals: 131 + 16 = 147 wide and 16 + 16 = 32 high. The height
    // is a sum as well, not the tallest frame.
    EXPECT_EQ(147, strip.total_width());
    EXPECT_EQ(32, strip.total_height());
    // The bytes come back exactly as they were given; the picture is not encoded anew.
    EXPECT_EQ(face, strip.frame_image(7));
    EXPECT_EQ(1, strip.remove_image(1));
    EXPECT_EQ(6, strip.frame_count());
    // Removing a face takes off its own size, 147 - 21 = 126 and 32 - 16 = 16. The separator
    // columns counted at load stay in the total.
    EXPECT_EQ(126, strip.total_width());
    EXPECT_EQ(16, strip.total_height());
    // Frames behind the removed one move down by one, so the added face is now number 6.
    EXPECT_EQ(face, strip.frame_image(6));
    // Numbers outside 1 to 6 return 0 and must leave the frames alone, which the count below
    // confirms.
    EXPECT_EQ(0, strip.remove_image(0));
    EXPECT_EQ(0, strip.remove_image(7));
    EXPECT_EQ(6, strip.frame_count());
}

// A strip of width x 8 with key columns at the given x.
ByteBuffer strip_with_separators(int width, std::vector<int> separators, ARGB key = kMagenta) {
    std::vector<ARGB> pixels(static_cast<std::size_t>(width) * 8);
    // The background varies only in blue, by x * 5. The widest strip here has 40 columns, so the
    // largest value is 39 * 5 = 195: it never spills into green and never equals a key colour by
    // accident.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < width; ++x) pixels[y * width + x] = 0xFF000000 | (x * 5);
    // Painted after the background so that the key replaces it over the full height of the column.
    for (int x : separators)
        for (int y = 0; y < 8; ++y) pixels[y * width + x] = key;
    return gfx_test::png_from_pixels(width, 8, pixels);
}

// The expected widths are listed from left to right. A 0 stands for a frame without columns, which
// still takes up a number.
struct StripCase {
    const char* name;
    int width;
    std::vector<int> separators;
    std::vector<int> frame_widths;
};

class ImageStripCuts : public ::testing::TestWithParam<StripCase> {};

TEST_P(ImageStripCuts, FrameWidths) {
    const StripCase& c = GetParam();
    controls::ImageStrip strip;
    // The number of frames is asserted first, as the loop below would otherwise ask for frames
    // that do not exist.
    ASSERT_EQ(int(c.frame_widths.size()), strip.load_strip(strip_with_separators(c.width, c.separators)));
    for (std::size_t i = 0; i < c.frame_widths.size(); ++i) {
        const int n = int(i) + 1;
        EXPECT_EQ(c.frame_widths[i], strip.frame_width(n)) << "frame " << n;
        EXPECT_EQ(8, strip.frame_height(n));
        // A frame of width 0 keeps the strip's height of 8 but has no picture bytes; a frame with
        // columns must have some.
        EXPECT_EQ(c.frame_widths[i] == 0, strip.frame_image(n).empty()) << "frame " << n;
    }
}

// Separators belong to no frame. Keys at 10 and 11 in 30 columns leave 0-9, nothing, and 12-29, so
// 10, 0 and 18. A key in the last column, 19, leaves 19 columns and an empty frame after it. A key
// in column 0 is not a cut: the first frame covers 0-8, key column included, and the second 10-19.
INSTANTIATE_TEST_SUITE_P(
    Strips, ImageStripCuts,
    ::testing::Values(StripCase{"NoSeparator", 40, {}, {40}},
                      StripCase{"AdjacentSeparators", 30, {10, 11}, {10, 0, 18}},
                      StripCase{"SeparatorInTheLastColumn", 20, {19}, {19, 0}},
                      StripCase{"ColumnZeroIsNeverTested", 20, {0, 9}, {9, 10}}),
    [](const ::testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

TEST(ImageStrip, OtherKeyColourAndAppendedStrips) {
    controls::ImageStrip strip;
    ByteBuffer green_keyed = strip_with_separators(20, {9}, 0xFF00FF00);
    EXPECT_EQ(1, strip.load_strip(green_keyed));  // magenta finds nothing
    // Loading replaces the single frame from the line before. With green as the key, column 9 now
    // cuts the strip into 9 and 10 columns.
    EXPECT_EQ(2, strip.load_strip(green_keyed, RGB(0, 255, 0)));
    // A second strip appends its frames, cut the same way as the first.
    EXPECT_EQ(4, strip.split_strip(green_keyed));
    // Frames 3 and 4 have the widths of the first two, which shows that split_strip still uses the
    // green key although none is passed to it.
    EXPECT_EQ(9, strip.frame_width(3));
    EXPECT_EQ(10, strip.frame_width(4));
    // The total is one strip's width of 20, not 40: an appended strip does not add to it the way
    // add_image does.
    EXPECT_EQ(20, strip.total_width());
}

TEST(ImageStrip, UndecodableOrLowStripsGiveOneFrame) {
    controls::ImageStrip strip;
    // Bytes that are no picture still count as one frame, but it has no width and no data. A
    // return of 1 therefore does not prove that the strip was decoded.
    EXPECT_EQ(1, strip.load_strip(ByteBuffer(32, 0x11)));
    EXPECT_EQ(0, strip.frame_width(1));
    EXPECT_TRUE(strip.frame_image(1).empty());
    EXPECT_EQ(0, strip.total_width());
    EXPECT_EQ(1, strip.load_strip(ByteBuffer()));

    // Two rows high: no row 2 to test, the whole strip is one frame.
    std::vector<ARGB> low(20 * 2, kMagenta);
    // Every pixel has the key colour, so a cut decided on row 0 or 1 would show up here as extra,
    // narrower frames.
    EXPECT_EQ(1, strip.load_strip(gfx_test::png_from_pixels(20, 2, low)));
    EXPECT_EQ(20, strip.frame_width(1));
}

// ---- nine-grid ----

constexpr ARGB kTopLeftColour = 0xFF100000, kTopColour = 0xFF200000, kTopRightColour = 0xFF300000;
// The row of the grid picks the channel, red on top, green in the middle and blue at the bottom,
// and the column picks the strength, 0x10, 0x20 or 0x30. A wrong colour in a failure message thus
// tells which part it came from.
constexpr ARGB kLeftColour = 0xFF001000, kCentreColour = 0xFF002000, kRightColour = 0xFF003000;
constexpr ARGB kBottomLeftColour = 0xFF000010, kBottomColour = 0xFF000020, kBottomRightColour = 0xFF000030;
constexpr ARGB kBackground = 0xFFFFFFFF;

// A 12 x 10 guide picture: columns 0-1 left, 2 separator, 3-6 middle,
// 7 separator, 8-11 right; rows 0-2 top, 3 separator, 4-5 middle,
// 6 separator, 7-9 bottom. Guides at (2,1), (7,1), (1,3), (1,6).
ByteBuffer guide_picture() {
    const int w = 12, h = 10;
    // Grey is what remains on the separator lines. A piece that takes in one separator pixel fails
    // the colour check.
    std::vector<ARGB> pixels(w * h, 0xFF777777);
    // Gives 0 before the first separator, 2 after the last and 1 between them: for columns 2 and
    // 7, x = 1 gives 0, x = 3 gives 1 and x = 8 gives 2. A separator itself would also give 1, so
    // the loop skips those before asking.
    auto part = [](int v, int first_sep, int last_sep) { return v < first_sep ? 0 : v > last_sep ? 2 : 1; };
    const ARGB colours[3][3] = {{kTopLeftColour, kTopColour, kTopRightColour},
                                {kLeftColour, kCentreColour, kRightColour},
                                {kBottomLeftColour, kBottomColour, kBottomRightColour}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x == 2 || x == 7 || y == 3 || y == 6) continue;
            pixels[y * w + x] = colours[part(y, 3, 6)][part(x, 2, 7)];
        }
    // Written last, over grey separator pixels, so the guides cost no part any of its own pixels.
    // The two in row 1 mark the columns, the two in column 1 the rows.
    for (auto [x, y] : {std::pair{2, 1}, {7, 1}, {1, 3}, {1, 6}}) pixels[y * w + x] = kMagenta;
    return gfx_test::png_from_pixels(w, h, pixels);
}

TEST(NineGrid, CutsExactPieces) {
    gfx::NineGridImage grid;
    std::vector<gfx::NinePiece> pieces;
    // The result packs the picture's size into one number, height in the upper 16 bits and width
    // in the lower.
    EXPECT_EQ(10 * 65536 + 12, grid.cut(guide_picture(), pieces));
    ASSERT_EQ(9u, pieces.size());
    struct Expected {
        int width, height;
        ARGB colour;
    };
    // The order is part of the contract: top left, bottom left, top right, bottom right, then
    // left, top, right, bottom and centre. The sizes leave out the separators: widths 2 + 4 + 4
    // and two separators make 12, heights 3 + 2 + 3 and two separators make 10.
    const Expected expected[9] = {{2, 3, kTopLeftColour},  {2, 3, kBottomLeftColour}, {4, 3, kTopRightColour},
                                  {4, 3, kBottomRightColour}, {2, 2, kLeftColour},   {4, 3, kTopColour},
                                  {4, 2, kRightColour},    {4, 3, kBottomColour},      {4, 2, kCentreColour}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(expected[i].width, pieces[i].width) << "piece " << i + 1;
        EXPECT_EQ(expected[i].height, pieces[i].height) << "piece " << i + 1;
        Bitmap piece;
        ASSERT_TRUE(piece.load_bytes(pieces[i].data)) << "piece " << i + 1;
        ASSERT_EQ(expected[i].width, piece.width());
        for (int y = 0; y < piece.height(); ++y)
            for (int x = 0; x < piece.width(); ++x)
                EXPECT_EQ(expected[i].colour, piece.get_pixel(x, y)) << "piece " << i + 1 << " at " << x << "," << y;
    }
}

TEST(NineGrid, NoGuidesGiveOneCornerAndEmptyPieces) {
    gfx::NineGridImage grid;
    std::vector<gfx::NinePiece> pieces;
    // Without guides the whole 5 x 4 picture becomes the first piece. The list still has nine
    // entries, so callers can index it without looking at its length.
    EXPECT_EQ(4 * 65536 + 5, grid.cut(gfx_test::png_from_pixels(5, 4, std::vector<ARGB>(20, 0xFF123456)), pieces));
    ASSERT_EQ(9u, pieces.size());
    EXPECT_EQ(5, pieces[0].width);
    EXPECT_EQ(4, pieces[0].height);
    for (int i = 1; i < 9; ++i) EXPECT_TRUE(pieces[i].data.empty()) << "piece " << i + 1;
}

TEST(NineGrid, UndecodablePictureGivesNothing) {
    gfx::NineGridImage grid;
    // Starts with three entries to show that a failed cut empties the caller's list instead of
    // leaving old pieces in it.
    std::vector<gfx::NinePiece> pieces(3);
    EXPECT_EQ(0, grid.cut(ByteBuffer(40, 0x42), pieces));
    EXPECT_TRUE(pieces.empty());
    EXPECT_FALSE(grid.load(ByteBuffer()));
    EXPECT_FALSE(grid.is_loaded());
    gfx::NineGridImage never_loaded;
    EXPECT_FALSE(never_loaded.is_loaded());
    // Asking an unloaded grid for a state's size is allowed and gives a width of 0.
    EXPECT_EQ(0, never_loaded.state_size(1).width);
}

// Each test gets a fresh grid loaded with the guide picture. If loading fails, the ASSERT in SetUp
// keeps the test body from running.
class NineGridDrawing : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(grid.load(guide_picture())); }
    // Draws state into a w x h canvas with the target inset by 1.
    Bitmap draw(int w, int h, int state = 1) {
        // The canvas is one pixel larger on each side than the target, so drawing past the target
        // would change the white border.
        Bitmap canvas = gfx_test::solid_bitmap(w + 2, h + 2, kBackground);
        gfx::Graphics g;
        // EXPECT rather than ASSERT, since ASSERT can only be used in a function that returns
        // void.
        EXPECT_TRUE(g.from_image(canvas));
        grid.set_target(1, 1, w, h);
        EXPECT_TRUE(grid.draw_state(g, state));
        return canvas;
    }
    gfx::NineGridImage grid;
};

TEST_F(NineGridDrawing, CornersStayEdgesTile) {
    // The corners take 2 + 4 columns and 3 + 3 rows. At 30 x 20 the remaining 24 x 14 holds whole
    // 4 x 2 centre tiles, at 10 x 8 exactly one, and at 13 x 11 the remaining 7 x 5 forces the
    // last tiles to be cut off.
    for (auto [w, h] : {std::pair{30, 20}, {10, 8}, {13, 11}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        Bitmap c = draw(w, h);
        // The target begins at (1,1), so its last column is w and its last row h. The right
        // corners cover w - 3 to w, which makes w - 4 the last column of the edge; the bottom
        // corners cover h - 2 to h, which makes h - 3 the last middle row.
        EXPECT_EQ(kBackground, c.get_pixel(0, 0));
        EXPECT_EQ(kTopLeftColour, c.get_pixel(1, 1));
        EXPECT_EQ(kTopLeftColour, c.get_pixel(2, 3));
        EXPECT_EQ(kTopColour, c.get_pixel(3, 1));
        EXPECT_EQ(kTopColour, c.get_pixel(w - 4, 3));
        EXPECT_EQ(kTopRightColour, c.get_pixel(w - 3, 1));
        EXPECT_EQ(kTopRightColour, c.get_pixel(w, 3));
        EXPECT_EQ(kLeftColour, c.get_pixel(1, 4));
        EXPECT_EQ(kLeftColour, c.get_pixel(2, h - 3));
        EXPECT_EQ(kCentreColour, c.get_pixel(3, 4));
        EXPECT_EQ(kCentreColour, c.get_pixel(w - 4, h - 3));
        EXPECT_EQ(kRightColour, c.get_pixel(w, h / 2 + 1));
        EXPECT_EQ(kBottomLeftColour, c.get_pixel(1, h));
        EXPECT_EQ(kBottomColour, c.get_pixel(w / 2, h));
        EXPECT_EQ(kBottomRightColour, c.get_pixel(w, h));
        EXPECT_EQ(kBackground, c.get_pixel(w + 1, h + 1));
    }
}

TEST_F(NineGridDrawing, TargetSmallerThanTheCornersDrawsOnlyCorners) {
    // 4 x 3: the corners overlap, edges and centre have no area.
    Bitmap c = draw(4, 3);
    EXPECT_EQ(kBackground, c.get_pixel(5, 4));
    EXPECT_EQ(kBackground, c.get_pixel(0, 0));
    // Which corner ends up on top is left open. The test only demands that each of the 12 target
    // pixels comes from some corner.
    const std::vector<ARGB> corners = {kTopLeftColour, kTopRightColour, kBottomLeftColour, kBottomRightColour};
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 4; ++x)
            EXPECT_NE(corners.end(), std::find(corners.begin(), corners.end(), c.get_pixel(x, y))) << x << "," << y;
    // An empty target is no error: draw itself expects draw_state to return true, and the 2 x 2
    // canvas is nothing but border.
    Bitmap nothing = draw(0, 0);
    EXPECT_EQ(2, nothing.width());
}

TEST_F(NineGridDrawing, StatesNotGivenFallBackToStateOne) {
    ByteBuffer plain = gfx_test::png_from_pixels(6, 6, std::vector<ARGB>(36, 0xFF445566));
    // State 2 gets its own picture, while the null pointers leave states 3 and 4 without one. The
    // last two numbers come back as the frame radius and inset.
    ASSERT_TRUE(grid.load(guide_picture(), &plain, nullptr, nullptr, 7, 2));
    EXPECT_EQ(7, grid.get_frame_radius());
    EXPECT_EQ(2, grid.get_frame_inset());
    EXPECT_EQ(6, grid.state_size(2).width);
    for (int state : {1, 3, 4}) {
        EXPECT_EQ(12, grid.state_size(state).width) << "state " << state;
        EXPECT_EQ(10, grid.state_size(state).height) << "state " << state;
        Bitmap c = draw(20, 16, state);
        // In a 20 x 16 target the centre covers columns 3-16 and rows 4-13, so (10,8) lies well
        // inside it.
        EXPECT_EQ(kCentreColour, c.get_pixel(10, 8)) << "state " << state;
    }
    Bitmap second = draw(20, 16, 2);
    // The plain picture has no guides and is therefore all top left corner. It covers (1,1) to
    // (6,6) unscaled, which includes (3,3).
    EXPECT_EQ(0xFF445566u, second.get_pixel(3, 3));
    gfx::Bitmap canvas = gfx_test::solid_bitmap(2, 2, 0);
    gfx::Graphics g;
    ASSERT_TRUE(g.from_image(canvas));
    // States run from 1 to 4. A number beyond that is refused and does not fall back to state 1.
    EXPECT_FALSE(grid.draw_state(g, 5));
}

// ---- tooltip ----

TEST(Tooltip, ToolsAreAddedUpdatedAndRemoved) {
    HWND owner = ::CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, owner);
    {
        // The inner block ends before the owner is destroyed, so both wrappers are destructed
        // while the owner still exists.
        gfx::TooltipWindow tip;
        HWND window = tip.create(owner, true);
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(window, tip.get_window());
        char class_name[64] = {};
        ::GetClassNameA(window, class_name, sizeof(class_name));
        // CharLowerA changes the buffer in place and returns it, so the check does not depend on
        // the case in which the system spells the class name.
        EXPECT_STREQ("tooltips_class32", CharLowerA(class_name));
        EXPECT_EQ(600, ::SendMessageA(window, TTM_GETMAXTIPWIDTH, 0, 0));
        EXPECT_TRUE(::GetWindowLongA(window, GWL_STYLE) & TTS_BALLOON);

        ASSERT_TRUE(tip.add_tool(RECT{}, false, "检测", 1));
        ASSERT_TRUE(tip.add_tool_rect(RECT{0, 0, 10, 10}, 2));
        EXPECT_EQ(2, tip.tool_count());

        tip.update_text(1, "退出");
        char text[80] = {};
        TOOLINFOA info = {};
        // The V1 size ends after lpszText. Older common controls refuse a larger cbSize, and the
        // queries below would then fail.
        info.cbSize = TTTOOLINFOA_V1_SIZE;
        // The control finds a tool by the pair of hwnd and uId, so both must match what add_tool
        // registered.
        info.hwnd = owner;
        info.uId = 1;
        info.lpszText = text;
        ::SendMessageA(window, TTM_GETTEXTA, sizeof(text), reinterpret_cast<LPARAM>(&info));
        EXPECT_STREQ("退出", text);

        tip.set_tool_rect(1, RECT{5, 5, 50, 20});
        // With a null lpszText the query fills in the rectangle without copying the text as well.
        info.lpszText = nullptr;
        ASSERT_TRUE(::SendMessageA(window, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info)));
        EXPECT_EQ(50, info.rect.right);

        tip.set_back_color(RGB(1, 2, 3));
        EXPECT_EQ(RGB(1, 2, 3), static_cast<COLORREF>(::SendMessageA(window, TTM_GETTIPBKCOLOR, 0, 0)));
        tip.del_tool(2);
        EXPECT_EQ(1, tip.tool_count());

        // The handle passes to the new wrapper and the old one is left with null, so just one of
        // them destroys the window. Reading tip after the move is deliberate.
        gfx::TooltipWindow moved = std::move(tip);
        EXPECT_EQ(nullptr, tip.get_window());
        EXPECT_EQ(window, moved.get_window());
        moved.destroy();
        EXPECT_FALSE(::IsWindow(window));
    }
    ::DestroyWindow(owner);
}

// One step of the waiting loops below. The tooltip shows its tip from a timer, whose messages
// arrive only if this thread dispatches them; the short sleep keeps the loop from using a whole
// processor.
void pump_messages() {
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&message);
    ::Sleep(5);
}

// A relayed tooltip does not subclass its owner: it shows its tip from the
// mouse messages the owner's procedure hands it, and only from those.
TEST(Tooltip, RelayedTooltipShowsFromTheMessagesItIsHanded) {
    // A window of its own class: a static lets the pointer through, and the
    // tooltip would find no tool under it.
    WNDCLASSA owner_class = {};
    owner_class.lpfnWndProc = ::DefWindowProcA;
    owner_class.hInstance = ::GetModuleHandleA(nullptr);
    owner_class.lpszClassName = "HwTooltipOwner";
    ::RegisterClassA(&owner_class);
    // A popup without a border has its client area at the window's own corner, and being topmost
    // keeps other windows from covering it at the pointer's position.
    HWND owner = ::CreateWindowExA(WS_EX_TOPMOST, "HwTooltipOwner", "owner", WS_POPUP | WS_VISIBLE, 100, 100, 200,
                                   100, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, owner);
    // Taken before the tooltip is created, so that a subclassed owner would show up as a different
    // procedure.
    const WNDPROC owner_proc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(owner, GWLP_WNDPROC));
    {
        gfx::TooltipWindow tip;
        HWND window = tip.create(owner, false, true);
        ASSERT_NE(nullptr, window);
        // Though added with an empty rectangle, the tool has to cover the middle of the owner for
        // the last check to pass.
        ASSERT_TRUE(tip.add_tool(RECT{}, false, "检测", 1));
        EXPECT_EQ(owner_proc, reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(owner, GWLP_WNDPROC)))
            << "the owner keeps its own procedure";
        ::SendMessageA(window, TTM_SETDELAYTIME, TTDT_INITIAL, 1);
        ::SetCursorPos(200, 150);
        // The same spot as the cursor: screen (200,150) less the owner's corner (100,100) is
        // client (100,50). Message and real pointer must agree for the control to find the tool.
        const LPARAM middle = MAKELPARAM(100, 50);

        // Moves the owner gets but does not hand on show nothing.
        ::SendMessageA(owner, WM_MOUSEMOVE, 0, middle);
        // With the initial delay set to 1 ms, 200 ms is ample time for a tip to appear if the
        // control had seen the move.
        hw_test::run_for(200, pump_messages);
        EXPECT_FALSE(::IsWindowVisible(window));

        tip.relay(WM_PAINT, 0, 0);  // not a mouse message: ignored
        tip.relay(WM_MOUSEMOVE, 0, middle);
        EXPECT_TRUE(hw_test::wait_until([&] { return ::IsWindowVisible(window) != FALSE; }, 2000, pump_messages))
            << "the relayed move over the tool shows its tip";
    }
    ::DestroyWindow(owner);
}

}  // namespace
