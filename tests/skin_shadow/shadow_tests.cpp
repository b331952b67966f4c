/*
 * Exercises the shadow window around a real owner window, both as a window (styles, properties,
 * position, lifetime, mouse) and as the picture it renders. ShadowTest shares one owner among its
 * tests and holds one shadow per test; the owner's procedure writes what it receives into the
 * fixture's log, so a test can see what the shadow sent. ShadowPicture builds on that, renders
 * into a bitmap and reads alpha at chosen points. GDI+ must be running before a bitmap or path is
 * made, which the global environment sees to. The last test needs only a path.
 */
#include "skin/shadow.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "gfx/graphics.h"
#include "gfx/path.h"
#include "skin/rounded_rect.h"

namespace {

class GdiplusSession : public ::testing::Environment {
public:
    // A fatal failure here makes googletest skip the tests, so none of them runs without GDI+.
    void SetUp() override { ASSERT_NE(gfx::gdiplus_start(), 0u) << "GDI+ did not start"; }
    void TearDown() override { gfx::gdiplus_stop(); }
};
// The initialiser runs before main, so the environment is known by the time the tests start.
// Googletest takes ownership of the object.
const ::testing::Environment* const kSession = ::testing::AddGlobalTestEnvironment(new GdiplusSession);

const char kOwnerClass[] = "ShadowTestOwner";

// What the owner window was sent, kept in the owner's GWLP_USERDATA.
struct Received {
    UINT message;
    WPARAM wparam;
};
using MessageLog = std::vector<Received>;

LRESULT CALLBACK owner_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // The slot is zero while the owner is being created and between tests; messages that come then
    // are passed on without being logged.
    if (auto* log = reinterpret_cast<MessageLog*>(::GetWindowLongPtrA(window, GWLP_USERDATA)))
        log->push_back({message, wparam});
    // A caption click would start the system's modal move loop.
    if (message == WM_NCLBUTTONDOWN) return 0;
    return ::DefWindowProcA(window, message, wparam, lparam);
}

// ARGB keeps alpha in the top byte, then red, green and blue: 0xFF0000FF gives alpha 255, red 0,
// blue 255.
int alpha(gfx::ARGB c) { return (c >> 24) & 0xFF; }
int red(gfx::ARGB c) { return (c >> 16) & 0xFF; }
int blue(gfx::ARGB c) { return c & 0xFF; }

class ShadowTest : public ::testing::Test {
protected:
    // Runs once for ShadowTest and again for ShadowPicture, which inherits it. The second
    // RegisterClassExA fails because the class exists, so its result is not looked at, while
    // register_shadow_class must return true both times.
    static void SetUpTestSuite() {
        HINSTANCE instance = ::GetModuleHandleA(nullptr);
        ASSERT_TRUE(skin::register_shadow_class(instance, nullptr));
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = owner_proc;
        cls.hInstance = instance;
        cls.lpszClassName = kOwnerClass;
        ::RegisterClassExA(&cls);
    }

    // One owner serves the whole suite: under Wine without a window manager
    // every destruction of a shown window waits two seconds for the unmap.
    void SetUp() override {
        // A test may have destroyed the owner together with its shadow, so it is made anew when
        // the handle is no longer a window.
        if (!::IsWindow(owner_))
            owner_ = ::CreateWindowExA(0, kOwnerClass, "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                       ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(owner_);
        ::SetWindowPos(owner_, nullptr, 100, 100, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        // The log is attached only after the owner has been put back to 300 x 200 at (100, 100),
        // so the messages of that move are not in it.
        log_.clear();
        ::SetWindowLongPtrA(owner_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&log_));
    }
    // The shadow goes while its owner still exists. The owner outlives this fixture object, so its
    // pointer to log_ must be cleared or the next message would write into a dead log.
    void TearDown() override {
        shadow_.reset();
        if (::IsWindow(owner_)) ::SetWindowLongPtrA(owner_, GWLP_USERDATA, 0);
    }
    static void TearDownTestSuite() {
        if (::IsWindow(owner_)) ::DestroyWindow(owner_);
        owner_ = nullptr;
    }

    skin::ShadowWindow& make(const skin::ShadowSettings& settings, bool caption = false) {
        shadow_ = skin::ShadowWindow::create(owner_, settings, caption);
        EXPECT_TRUE(shadow_);
        // ASSERT macros need a function returning void, so an exception ends the test here instead
        // of a null reference being handed out.
        if (!shadow_) throw std::runtime_error("no shadow");
        return *shadow_;
    }
    // Sides are bits: 1 top, 2 bottom, 4 left, 8 right, so 15 is all four; 16 is a mode of its
    // own. RGB keeps red in the low byte, where ARGB has blue, so pure red shows up a missed
    // conversion.
    static skin::ShadowSettings sized(int size, int sides = 15) {
        skin::ShadowSettings s;
        s.size = size;
        s.sides = sides;
        s.colour = RGB(255, 0, 0);
        s.opacity = 200;
        return s;
    }
    static RECT window_rect(HWND window) {
        RECT r{};
        ::GetWindowRect(window, &r);
        return r;
    }
    bool owner_got(UINT message, WPARAM wparam) const {
        for (const Received& r : log_)
            if (r.message == message && r.wparam == wparam) return true;
        return false;
    }

    // Static and shared with ShadowPicture; TearDownTestSuite sets it to null so that the next
    // suite makes its own.
    static inline HWND owner_ = nullptr;
    MessageLog log_;
    std::unique_ptr<skin::ShadowWindow> shadow_;
};

TEST_F(ShadowTest, LayeredClickThroughWindowAroundTheOwnerWithItsProperties) {
    skin::ShadowSettings settings = sized(15);
    settings.colour = RGB(1, 2, 3);
    settings.opacity = 20;
    HWND shadow = make(settings).handle();
    ASSERT_TRUE(::IsWindow(shadow));

    char cls[32] = {};
    ::GetClassNameA(shadow, cls, sizeof cls);
    EXPECT_STREQ(cls, "yinyWindow");
    // Size 15 is added on every side of the owner: 100 - 15 = 85 for the corner, 300 + 30 = 330
    // and 200 + 30 = 230 for the extent.
    const RECT r = window_rect(shadow);
    EXPECT_EQ(r.left, 85);
    EXPECT_EQ(r.top, 85);
    EXPECT_EQ(r.right - r.left, 330);
    EXPECT_EQ(r.bottom - r.top, 230);

    const LONG_PTR ex_style = ::GetWindowLongPtrA(shadow, GWL_EXSTYLE);
    EXPECT_TRUE(ex_style & WS_EX_LAYERED);
    EXPECT_TRUE(ex_style & WS_EX_TRANSPARENT);
    EXPECT_TRUE(::GetWindowLongPtrA(shadow, GWL_STYLE) & WS_POPUP);
    EXPECT_TRUE(::IsWindowVisible(shadow)) << "the owner is visible";
    EXPECT_EQ(::GetWindow(shadow, GW_OWNER), owner_);

    // The settings are kept as window properties, the numbers stored directly in the handle values
    // and the colour as the unchanged COLORREF.
    EXPECT_EQ(::GetPropA(shadow, "Yyck_Glck"), owner_);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(::GetPropA(shadow, "Yyck_yysd")), 15);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(::GetPropA(shadow, "Yyck_yyWz")), 15);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(::GetPropA(shadow, "Yyck_yyys")), INT_PTR(RGB(1, 2, 3)));
    EXPECT_EQ(reinterpret_cast<INT_PTR>(::GetPropA(shadow, "Yyck_Tmd")), 20);

    // New values reach the properties and the rectangle.
    settings.size = 5;
    settings.sides = 16;
    shadow_->update(settings);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(::GetPropA(shadow, "Yyck_yysd")), 5);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(::GetPropA(shadow, "Yyck_yyWz")), 16);
    // With size 5 the edges are 100 - 5 = 95 and 400 + 5 = 405, so update also moves the window.
    EXPECT_EQ(window_rect(shadow).left, 95);
    EXPECT_EQ(window_rect(shadow).right, 405);

    EXPECT_TRUE(skin::register_shadow_class(::GetModuleHandleA(nullptr), nullptr)) << "a second registration";
}

TEST_F(ShadowTest, HiddenOwnerGetsAHiddenShadow) {
    ::ShowWindow(owner_, SW_HIDE);
    EXPECT_FALSE(::IsWindowVisible(make(sized(10)).handle()));
}

TEST_F(ShadowTest, DragFlagLetsAClickOnTheShadowMoveTheOwner) {
    skin::ShadowSettings settings = sized(15);
    HWND shadow = make(settings).handle();
    ::SendMessageA(shadow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    // A sent message reaches the window procedure whatever WS_EX_TRANSPARENT says, so this shows
    // that the procedure itself looks at the drag flag. SendMessageA returns after the handling,
    // so the log is complete.
    EXPECT_FALSE(owner_got(WM_NCLBUTTONDOWN, HTCAPTION)) << "no drag flag";

    settings.drag = true;
    shadow_->update(settings);
    EXPECT_FALSE(::GetWindowLongPtrA(shadow, GWL_EXSTYLE) & WS_EX_TRANSPARENT) << "must receive the click";
    EXPECT_TRUE(::GetWindowLongPtrA(shadow, GWL_EXSTYLE) & WS_EX_LAYERED);
    ::SendMessageA(shadow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_TRUE(owner_got(WM_NCLBUTTONDOWN, HTCAPTION));

    settings.drag = false;
    shadow_->update(settings);
    EXPECT_TRUE(::GetWindowLongPtrA(shadow, GWL_EXSTYLE) & WS_EX_TRANSPARENT) << "click-through again";
}

TEST_F(ShadowTest, CreatedWithDragIsNotClickThrough) {
    skin::ShadowSettings settings = sized(15);
    settings.drag = true;
    // Here the flag is set at creation, not through update as in the test above.
    EXPECT_FALSE(::GetWindowLongPtrA(make(settings).handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
}

TEST_F(ShadowTest, PlaceFollowsTheOwnerOnlyWhileVisible) {
    HWND shadow = make(sized(15)).handle();

    ::MoveWindow(owner_, 200, 150, 300, 200, FALSE);
    shadow_->place(false);
    // The owner is now at (200, 150), which gives 185 and 135.
    EXPECT_EQ(window_rect(shadow).left, 185);
    EXPECT_EQ(window_rect(shadow).top, 135);

    const RECT given{50, 60, 450, 360};  // a new rectangle of the owner, before it takes it
    shadow_->place(true, &given);
    // The given rectangle counts, not the owner's present one: 50 - 15 = 35, 60 - 15 = 45, and 400
    // x 300 grows to 430 x 330.
    RECT r = window_rect(shadow);
    EXPECT_EQ(r.left, 35);
    EXPECT_EQ(r.top, 45);
    EXPECT_EQ(r.right - r.left, 430);
    EXPECT_EQ(r.bottom - r.top, 330);

    ::ShowWindow(shadow, SW_HIDE);
    ::MoveWindow(owner_, 400, 300, 300, 200, FALSE);
    shadow_->place(true);
    r = window_rect(shadow);
    // Following the owner to (400, 300) would have given 385 and 285.
    EXPECT_EQ(r.left, 35) << "a hidden shadow stays where it is";
    EXPECT_EQ(r.top, 45);
}

TEST_F(ShadowTest, DestroyingTheObjectDestroysTheWindow) {
    HWND shadow = make(sized(10)).handle();
    shadow_.reset();
    EXPECT_FALSE(::IsWindow(shadow));
}

TEST_F(ShadowTest, ShadowDestroyedWithItsOwnerIsForgotten) {
    // Windows destroys an owned window along with its owner, so the shadow object sees its window
    // go without having asked for it. Its handle must then be null, render must fail, and place
    // and the destructor must cope.
    HWND shadow = make(sized(10)).handle();
    ::SetWindowLongPtrA(owner_, GWLP_USERDATA, 0);
    ::DestroyWindow(owner_);
    EXPECT_FALSE(::IsWindow(shadow));
    EXPECT_EQ(shadow_->handle(), nullptr) << "must not destroy a stale handle later";
    gfx::Bitmap picture;
    EXPECT_FALSE(shadow_->render(picture));
    shadow_->place(true);  // harmless
    shadow_.reset();
}

// Pixels of the shadow picture of a 300 x 200 owner with size 15 (330 x 230).
class ShadowPicture : public ShadowTest {
protected:
    gfx::Bitmap render(const skin::ShadowSettings& settings, bool caption = false) {
        gfx::Bitmap picture;
        EXPECT_TRUE(make(settings, caption).render(picture)) << "status " << gfx::last_status;
        EXPECT_EQ(picture.width(), 330);
        EXPECT_EQ(picture.height(), 230);
        return picture;
    }
    // The largest alpha in the area from (x0, y0), w by h pixels; 0 proves that each pixel in it
    // is fully clear.
    static int max_alpha(const gfx::Bitmap& b, int x0, int y0, int w, int h) {
        int most = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) most = std::max(most, alpha(b.get_pixel(x, y)));
        return most;
    }
    static constexpr int kS = 15, kW = 330, kH = 230;
};

TEST_F(ShadowPicture, AllFourSidesShadeTheBandAndLeaveTheOwnerClear) {
    const gfx::Bitmap p = render(sized(kS, 15));
    // The points lie two or three pixels outside the owner's edges. The owner covers columns 15 to
    // 314 and rows 15 to 214, so 12 and 317, 13 and 217 are in the bands.
    const struct { const char* name; int x, y; } band[] = {
        {"left", kS - 3, kH / 2}, {"right", kW - kS + 2, kH / 2}, {"top", kW / 2, kS - 2}, {"bottom", kW / 2, kH - kS + 2}};
    for (const auto& b : band) {
        const gfx::ARGB c = p.get_pixel(b.x, b.y);
        EXPECT_GT(alpha(c), 0) << b.name << " band";
        EXPECT_GT(red(c), blue(c)) << b.name << " band is in the shadow colour (red)";
    }
    // The owner's area is cut out exactly, even where the blur reaches in.
    EXPECT_EQ(max_alpha(p, kS, kS, kW - 2 * kS, kH - 2 * kS), 0);
}

TEST_F(ShadowPicture, CaptionedOwnerHasARoundedCutOut) {
    const gfx::Bitmap p = render(sized(kS, 15), true);
    EXPECT_GT(alpha(p.get_pixel(kS - 3, kH / 2)), 0);
    // Looking 5 pixels further in keeps the rounded corners, where shadow may remain, out of the
    // area.
    EXPECT_EQ(max_alpha(p, kS + 5, kS + 5, kW - 2 * kS - 10, kH - 2 * kS - 10), 0);
    EXPECT_EQ(alpha(p.get_pixel(kS + 1, kH / 2)), 0) << "inside the owner's straight left edge";
    // The owner's rounded corner leaves its square corner to the shadow
    // (a plain owner's corner pixel is cut out, see above).
    EXPECT_GT(alpha(p.get_pixel(kS, kS)), 0) << "outside the owner's rounded corner";
}

TEST_F(ShadowPicture, SquareAroundShadesFromTheWindowEdgeInward) {
    const gfx::Bitmap around = render(sized(kS, 16));
    const gfx::Bitmap all_sides = [&] {
        // Without the reset, make would create the second shadow while the first one still stands
        // around the owner.
        shadow_.reset();
        return render(sized(kS, 15));
    }();
    // 16 draws its outline on the window's own edge, so the shade is darkest
    // there; 15 draws it against the owner and fades outward.
    EXPECT_GT(alpha(around.get_pixel(1, kH / 2)), alpha(around.get_pixel(kS - 2, kH / 2))) << "left, sides 16";
    EXPECT_GT(alpha(around.get_pixel(kW / 2, 1)), alpha(around.get_pixel(kW / 2, kS - 2))) << "top, sides 16";
    EXPECT_GT(alpha(all_sides.get_pixel(kS - 2, kH / 2)), alpha(all_sides.get_pixel(1, kH / 2))) << "left, sides 15";
    EXPECT_GT(alpha(all_sides.get_pixel(kW / 2, kS - 2)), alpha(all_sides.get_pixel(kW / 2, 1))) << "top, sides 15";
}

TEST_F(ShadowPicture, TopAndRightStripsOnly) {
    const gfx::Bitmap p = render(sized(kS, 1 | 8));
    // The left side is not chosen, so the top strip starts at x = 15; it runs to the right edge
    // and takes the top-right corner.
    EXPECT_GT(max_alpha(p, kS, 0, kW - kS, kS), 0) << "top strip";
    EXPECT_GT(max_alpha(p, kW - kS, kS, kS, kH - 2 * kS), 0) << "right strip";
    EXPECT_EQ(max_alpha(p, 0, 0, kS, kH), 0) << "left band";
    EXPECT_EQ(max_alpha(p, 0, kH - kS, kW, kS), 0) << "bottom band";
    EXPECT_EQ(max_alpha(p, kS, kS, kW - 2 * kS, kH - 2 * kS), 0) << "owner's area";
}

TEST_F(ShadowPicture, SizeZeroHasNoSoftShadowAndDoesNotFail) {
    // Size 0 leaves a window exactly as large as its owner, 300 x 200, with nothing to blur. Both
    // paint and render have to get through that.
    skin::ShadowWindow& shadow = make(sized(0, 15));
    shadow.paint();
    gfx::Bitmap p;
    ASSERT_TRUE(shadow.render(p));
    ASSERT_EQ(p.width(), 300);
    ASSERT_EQ(p.height(), 200);
    EXPECT_EQ(max_alpha(p, 0, 0, 300, 200), 0);
}

TEST_F(ShadowPicture, ImageOnlyAnchoredFromTheRight) {
    // A 4 x 4 opaque blue PNG.
    gfx::Bitmap dot;
    ASSERT_TRUE(dot.create_blank(4, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) dot.set_pixel(x, y, 0xFF0000FF);
    skin::ShadowSettings settings = sized(kS, 15);
    settings.image = dot.save_bytes(gfx::kPngFormat);
    ASSERT_FALSE(settings.image.empty());
    settings.image_x = -2;  // far edge 2 pixels inside the right edge
    settings.image_y = 3;
    settings.image_only = true;

    const gfx::Bitmap p = render(settings);
    // The image starts at 330 - 4 - 2 = 324 and covers columns 324 to 327 and rows 3 to 6. The
    // first two checks hit opposite corners, the next two the columns just beside it.
    EXPECT_EQ(p.get_pixel(kW - 3, 3), 0xFF0000FFu);
    EXPECT_EQ(p.get_pixel(kW - 6, 6), 0xFF0000FFu);
    EXPECT_EQ(alpha(p.get_pixel(kW - 2, 3)), 0);
    EXPECT_EQ(alpha(p.get_pixel(kW - 7, 3)), 0);
    EXPECT_EQ(max_alpha(p, 0, 0, kS, kH), 0) << "no soft shadow";
}

TEST(RoundedRectPath, RadiusClampedToOneThroughHundred) {
    auto points_of = [](int radius) {
        gfx::GraphicsPath path;
        EXPECT_TRUE(skin::rounded_rect_path(path, 10, 20, 300, 250, radius));
        std::vector<gfx::PointF> points;
        path.points(points);
        return points;
    };
    auto same = [](const std::vector<gfx::PointF>& a, const std::vector<gfx::PointF>& b) {
        // Empty lists count as different, so two paths that both failed cannot pass as equal.
        // Exact comparison is fine because equal radii go through the same arithmetic.
        if (a.size() != b.size() || a.empty()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
        return true;
    };
    EXPECT_TRUE(same(points_of(0), points_of(1)));
    EXPECT_TRUE(same(points_of(-7), points_of(1)));
    EXPECT_TRUE(same(points_of(250), points_of(100)));
    // 99 and 100 must differ, or an upper limit set too low would go unnoticed.
    EXPECT_FALSE(same(points_of(99), points_of(100)));

    // Every arc ends on the rectangle's edges x..x + w, y..y + h.
    gfx::GraphicsPath path;
    ASSERT_TRUE(skin::rounded_rect_path(path, 10, 20, 300, 250, 8));
    const gfx::RectF bounds = path.world_bounds();
    EXPECT_NEAR(bounds.x, 10, 0.01);
    EXPECT_NEAR(bounds.y, 20, 0.01);
    EXPECT_NEAR(bounds.width, 300, 0.01);
    EXPECT_NEAR(bounds.height, 250, 0.01);
}

}  // namespace
