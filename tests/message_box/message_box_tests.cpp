/*
 * Opens real message boxes through skin::message_box and checks their answers, layout, skinning
 * and fade-in. The call returns only once its box is closed, so the checks run while it waits:
 * each test first builds a BoxDriver, whose timer calls the test's step from the box's own message
 * loop, and the step ends by clicking a button. Steps leave what they saw in captured locals,
 * which the test reads after the call. The engine, its registry and the fade pace are shared by
 * the tests, so a changed pace must be put back.
 */
#include "skin/message_box.h"

#include "base/gbk_wide.h"
#include "base/win_handles.h"
#include "gfx/graphics.h"
#include "gfx/path.h"
#include "gfx/text.h"
#include "resources/blobs.h"
#include "resources/resource_ids.h"
#include "skin/engine.h"
#include "skin/paint.h"
#include "tests/message_box/box_driver.h"
#include "tests/test_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using box_test::BoxDriver;

// Starts the engine and sets the theme once for all tests of the suite. The button-row test does
// without this fixture because it only calculates positions.
class MessageBoxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(skin::engine_start(::GetModuleHandleA(nullptr)));
        skin::set_theme(Text(), resources::blob(IDR_THEME_JPG).copy(), std::nullopt, 0x51AE51, 3);
    }
};

// A slower fade for the checks that must catch one running: opening a box
// takes longer than the normal quarter second on a busy machine, and longer
// still on a slow one.
class SlowFade {
public:
    // The factor grows with the machine's time scale. The destructor restores a pace of 1, even
    // when a failed ASSERT leaves the test early.
    SlowFade() { skin::set_fade_in_pace(int(8 * hw_test::time_scale())); }
    ~SlowFade() { skin::set_fade_in_pace(1); }
};

// Reads a window's current opacity. A failed query gives 0, which the fade tests count as not yet
// faded in, and a layered window without an alpha value counts as fully opaque, 255.
BYTE layered_alpha(HWND window) {
    BYTE alpha = 0;
    COLORREF key = 0;
    DWORD flags = 0;
    if (!::GetLayeredWindowAttributes(window, &key, &alpha, &flags)) return 0;
    return (flags & LWA_ALPHA) ? alpha : 255;
}

// FALSE leaves every message to the dialog manager's default handling.
INT_PTR CALLBACK plain_dialog_proc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// A plain dialog from a template in memory, shown (and so activated).
HWND show_plain_dialog() {
    // Windows wants the template aligned to four bytes, with the menu, class and title right
    // behind the header. Zeros there mean no menu, the standard dialog class and an empty title,
    // and a zero item count means no controls follow.
    struct alignas(4) Template {
        DLGTEMPLATE header;
        WORD menu, window_class, title;
    } dialog = {};
    dialog.header.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    dialog.header.cx = 100;
    dialog.header.cy = 40;
    HWND window =
        ::CreateDialogIndirectParamA(::GetModuleHandleA(nullptr), &dialog.header, nullptr, plain_dialog_proc, 0);
    // The dialog is modeless, so this returns at once. The caller owns the window and has to
    // destroy it; null means it could not be created.
    if (window) ::ShowWindow(window, SW_SHOW);
    return window;
}

// Either sign is enough: a record in the engine or the property on the window. A test that expects
// an unskinned window thus requires both to be missing.
bool is_skinned(HWND window) { return skin::record_of(window) != 0 || ::GetPropA(window, "Hw_hProc") != nullptr; }

TEST(DialogButtons, RowEndsTwelvePixelsFromTheRightFivePixelsApart) {
    struct Case {
        std::vector<int> widths;
        int client_width;
        std::vector<int> xs;
    };
    // Positions are worked out from the right. For two 75-pixel buttons in 300 pixels, the last
    // starts at 300 - 12 - 75 = 213 and the one before at 213 - 5 - 75 = 133. With widths 60 and
    // 90 that gives 198 and again 133. No buttons give an empty list.
    const Case cases[] = {
        {{75, 75}, 300, {133, 213}},
        {{75, 75, 75}, 300, {53, 133, 213}},
        {{75}, 300, {213}},
        {{60, 90}, 300, {133, 198}},
        {{}, 300, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(skin::dialog_button_xs(c.widths, c.client_width), c.xs);
}

TEST_F(MessageBoxTest, AnswersAreOneLessThanTheSystemsAndTheRecordGoesWithTheBox) {
    struct Case {
        UINT style;
        int pressed;
        int answer;
    };
    const Case cases[] = {
        {MB_YESNO, IDYES, skin::kAnswerYes},
        {MB_YESNO, IDNO, skin::kAnswerNo},
        {MB_OKCANCEL, IDOK, skin::kAnswerOk},
        {MB_OKCANCEL, IDCANCEL, skin::kAnswerCancel},
    };
    // Windows defines IDYES as 6 and IDNO as 7, so one less is 5 and 6. The literal numbers catch
    // a change to the constants that the table, which uses their names, would follow.
    EXPECT_EQ(skin::kAnswerYes, 5);
    EXPECT_EQ(skin::kAnswerNo, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressed);
        // Counted anew for each case. The box must add exactly one record while it is open and
        // leave none behind after the call.
        const std::size_t records_before = skin::engine().registry.count();
        bool seen = false;
        // Built before the box opens, because the call below blocks until the step has closed it.
        // It goes out of scope with each case, which matters since only one driver can be current
        // at a time.
        BoxDriver driver([&](HWND box, int) {
            seen = true;
            EXPECT_EQ(skin::engine().registry.count(), records_before + 1);
            EXPECT_NE(skin::record_of(box), 0u);
            EXPECT_TRUE(::GetWindowLongPtrA(box, GWL_EXSTYLE) & WS_EX_LAYERED);
            box_test::click(box, c.pressed);
            return true;
        });
        EXPECT_EQ(skin::message_box(nullptr, "是否要退出程序？", "酷查提示：结束程序！", c.style), c.answer);
        // Without this, a step that never ran would let its checks pass unnoticed.
        EXPECT_TRUE(seen);
        EXPECT_EQ(skin::engine().registry.count(), records_before);
    }
}

TEST_F(MessageBoxTest, ButtonsSitInTheBandAtTheBottomRight) {
    BoxDriver driver([&](HWND box, int) {
        RECT frame{}, client{};
        ::GetWindowRect(box, &frame);
        ::GetClientRect(box, &client);
        // The height comes from the box's own record, so the test follows the layout and assumes
        // no fixed number.
        const int band = skin::record_at(skin::record_of(box)).button_band_height;
        std::vector<int> widths, xs;
        for (int id : {IDYES, IDNO}) {
            HWND button = ::GetDlgItem(box, id);
            RECT at{};
            ::GetWindowRect(button, &at);
            // Compared in screen coordinates: the band is measured up from the bottom edge of the
            // whole window, not of its client area.
            EXPECT_GE(at.top, frame.bottom - band) << id;
            EXPECT_LE(at.bottom, frame.bottom) << id;
            widths.push_back(at.right - at.left);
            POINT corner = {at.left, at.top};
            ::ScreenToClient(box, &corner);
            // The expected positions are relative to the client area, so the corner is converted
            // before it is stored. Yes comes before No, in the left-to-right order of the row.
            xs.push_back(corner.x);
        }
        // The widths are measured, not assumed, so only the placement is tested here.
        EXPECT_EQ(xs, skin::dialog_button_xs(widths, client.right));
        // The buttons wear the skin: owner-drawn, in the box's button list.
        const auto& skinned = skin::record_at(skin::record_of(box)).buttons;
        EXPECT_EQ(skinned.size(), 2u);
        for (int id : {IDYES, IDNO}) {
            HWND button = ::GetDlgItem(box, id);
            // The button type is a number in the low bits of the style, not a set of flags, so it
            // has to be masked out and compared as a whole.
            EXPECT_EQ(::GetWindowLongPtrA(button, GWL_STYLE) & BS_TYPEMASK, LONG_PTR(BS_OWNERDRAW)) << id;
            EXPECT_TRUE(std::any_of(skinned.begin(), skinned.end(),
                                    [button](const skin::ButtonSkin& entry) { return entry.hwnd == button; }))
                << id;
        }
        box_test::click(box, IDNO);
        return true;
    });
    EXPECT_EQ(skin::message_box(nullptr, "text", "caption", MB_YESNO), skin::kAnswerNo);
}

// Where the title's last glyph ends, from the left of its layout: 黑体 at 12
// pixels (or the face the engine's fonts fall back on), as the box sets it.
float title_ink_right(const Text& title) {
    // Turns the title into glyph outlines and takes their bounds, which gives the drawn edge and
    // not the advance width. Any failure returns -1, which the caller's check for a positive
    // result reports.
    gfx::FontFamily family;
    gfx::GraphicsPath glyphs;
    const std::wstring& face = skin::drawing_face("黑体");
    const gfx::Font* fallback = skin::cached_font("黑体", 12, Gdiplus::FontStyleRegular);
    // The engine's drawing face is tried first. The family of the cached font is used only if that
    // name is empty or cannot be loaded.
    if (!(!face.empty() && family.from_name_wide(face)) && !(fallback && fallback->family(family))) return -1;
    gfx::StringFormat format;
    // The layout is 100000 pixels wide so that the title stays on one line.
    if (!format.create() || !glyphs.create() ||
        !glyphs.add_string(title, family, Gdiplus::FontStyleRegular, 12, {0, 0, 100000, 30}, &format))
        return -1;
    const gfx::RectF ink = glyphs.world_bounds();
    return ink.x + ink.width;
}

// The text as the box draws it: in the control's own font.
skin::TextStyle text_style(HWND control) {
    skin::TextStyle style;
    LOGFONTW font{};
    HFONT handle = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    // Without a readable font or a face name, the default style is returned unchanged.
    if (handle && ::GetObjectW(handle, sizeof font, &font) == sizeof font && font.lfFaceName[0]) {
        style.font = gbk::from_wide(font.lfFaceName);
        // The height can be negative, which in GDI means character height, so its magnitude is
        // used. At 96 DPI a height of -12 becomes 12 * 72 / 96 = 9 points, and the result never
        // drops below 1. A height of 0 keeps the default size.
        if (font.lfHeight != 0) style.size = float(std::max(1, ::MulDiv(std::abs(int(font.lfHeight)), 72, 96)));
    }
    return style;
}

// The three boxes cover a title wider than its text, a text of many lines, and a short box that
// needs no growing.
TEST_F(MessageBoxTest, TitleAndTextsShowWholeWithTheButtonsInTheBand) {
    {
        win::WindowDC screen(nullptr);
        // The checks below use fixed pixel distances and a conversion for 96 DPI, so at another
        // setting the test stops here.
        ASSERT_EQ(::GetDeviceCaps(screen.get(), LOGPIXELSY), 96) << "the boxes are laid out for 96 DPI here";
    }
    struct Case {
        const char* name;
        Text text, caption;
        bool title_is_wider;  // than the system's box for the text
    };
    const Case cases[] = {
        {"the no-drive box", "检测失败，请清理磁盘空间然后重试", "酷查提示：检测失败，可能磁盘空间不足！", true},
        {"six short lines", "检测工具运行了 1 分钟仍未完成，已将其结束。\r\n可能被安全软件拦截，或电脑正忙。\r\n"
                            "请关闭其他占用电脑的程序，\r\n在安全软件中允许以下检测工具，\r\n然后重新运行本程序：\r\n"
                            "D:\\ravovuv\\kcreport.exe",
         "酷查提示：检测失败，检测超时！", false},
        {"a short question", "是否要退出程序？", "酷查提示：结束程序！", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool seen = false;
        BoxDriver driver([&](HWND box, int tick) {
            // Laid out at the first paint, which the fade starts from.
            if (tick < 3 && !skin::record_at(skin::record_of(box)).dc_background) return false;
            // The wait above covers only the first two ticks. From the third on, the checks run
            // whether or not a background exists.
            seen = true;
            RECT frame{}, client{};
            ::GetWindowRect(box, &frame);
            ::GetClientRect(box, &client);
            const int width = frame.right - frame.left;

            // The title from 8 pixels in, its halo (4) clear of the close
            // button's 36-pixel strip; grown no wider than that needs.
            const float ink_right = title_ink_right(c.caption);
            EXPECT_GT(ink_right, 0);
            // An ink edge at 200.3 rounds up to 201 and needs 8 + 201 + 4 + 36 = 249 pixels.
            const int title_needs = 8 + int(std::ceil(ink_right)) + 4 + 36;
            EXPECT_GE(width, title_needs) << "the title is cut";
            // Checked only where the title sets the width, since otherwise the text may make the
            // box wider than this.
            if (c.title_is_wider) EXPECT_LE(width, title_needs + 8) << "grown further than the title needs";

            // The band at the bottom holds the button at its right end.
            const int band = skin::record_at(skin::record_of(box)).button_band_height;
            POINT bottom = {0, frame.bottom};
            ::ScreenToClient(box, &bottom);
            // The window's bottom edge in client coordinates less the band's height, so it
            // compares directly with the controls mapped below.
            const int band_top = bottom.y - band;
            HWND ok = ::GetDlgItem(box, IDOK);
            RECT at{};
            ::GetWindowRect(ok, &at);
            ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&at), 2);
            EXPECT_GE(at.top, band_top);
            // A single button forms a row of its own and starts 12 pixels plus its width from the
            // right edge.
            EXPECT_EQ(at.left, skin::dialog_button_xs({int(at.right - at.left)}, client.right)[0]);

            // The text, set as the box sets it (two pixels wider than its
            // control, a pixel down), ends inside its control, above the band.
            HWND text = ::GetDlgItem(box, 0xFFFF);
            ::GetWindowRect(text, &at);
            ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&at), 2);
            EXPECT_GE(at.left, 0);
            EXPECT_LE(at.right, client.right);
            EXPECT_LE(at.bottom, band_top) << "the text reaches into the band";
            win::WindowDC screen(nullptr);
            gfx::Graphics graphics;
            EXPECT_TRUE(graphics.from_dc(screen.get()));
            // Measures the text wrapped at the width it is drawn with. Using the control's own
            // width could break lines differently and give another height.
            const float height = skin::text_height(graphics, skin::window_text(text), float(at.right - at.left + 2),
                                                   text_style(text));
            EXPECT_GT(height, 0);
            // The added 1 is the pixel by which the text is moved down: a control 40 pixels high
            // has room for 39 pixels of text.
            EXPECT_LE(1 + height, float(at.bottom - at.top)) << "the text's last line is cut";
            box_test::click(box, IDOK);
            return true;
        });
        EXPECT_EQ(skin::message_box(nullptr, c.text, c.caption, MB_OK), skin::kAnswerOk);
        EXPECT_TRUE(seen);
    }
}

// Opens a plain dialog on the same thread twice, once while the box is up and once after it has
// closed. Neither may be skinned.
TEST_F(MessageBoxTest, HookCatchesOnlyItsOwnBoxAndIsGoneAfterTheCall) {
    HWND during = nullptr;
    BoxDriver driver([&](HWND box, int) {
        if (!during) during = show_plain_dialog();  // opened while the box is up
        box_test::click(box, IDOK);
        return true;
    });
    EXPECT_EQ(skin::message_box(nullptr, "text", "caption", MB_OK), skin::kAnswerOk);
    // Asserted first, since a null handle would count as unskinned and prove nothing.
    ASSERT_NE(during, nullptr);
    EXPECT_FALSE(is_skinned(during));
    ::DestroyWindow(during);

    HWND after = show_plain_dialog();
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(is_skinned(after));
    ::DestroyWindow(after);
}

TEST_F(MessageBoxTest, SecondBoxWhileTheFirstFadesShowsAtOnceAndLaterBoxesFadeAgain) {
    // Slowed so that the first box is still fading when its first tick arrives.
    SlowFade slow;
    HWND first = nullptr, second = nullptr;
    // No opacity is negative, so -1 shows that a step never stored a value.
    int first_alpha_at_second = -1, second_alpha = -1, second_answer = -1;
    BoxDriver driver([&](HWND box, int) {
        if (!first) {
            first = box;
            // Read before the second box opens, as the nested call returns only when that box is
            // gone.
            first_alpha_at_second = layered_alpha(first);
            // Blocks inside the first box's step. The timer keeps firing in the second box's loop
            // and enters this same lambda again, for both boxes, until the second is closed.
            second_answer = skin::message_box(nullptr, "second", "caption", MB_OKCANCEL);
            box_test::click(first, IDOK);
            return true;
        }
        if (box == first) return false;  // closed by its own step once the second is done
        second = box;
        // Taken on the second box's first tick, when a fade of its own would still be below the
        // final value.
        second_alpha = layered_alpha(box);
        box_test::click(box, IDCANCEL);
        return true;
    });
    EXPECT_EQ(skin::message_box(nullptr, "first", "caption", MB_OK), skin::kAnswerOk);
    EXPECT_EQ(second_answer, skin::kAnswerCancel);
    ASSERT_NE(second, nullptr);
    // The first was still fading when the second came: the second shows at
    // once at the fade's final opacity instead of waiting on a fade of its own.
    EXPECT_LT(first_alpha_at_second, skin::kFadeInFinalAlpha);
    EXPECT_EQ(second_alpha, skin::kFadeInFinalAlpha);
}

// Guards against the shortcut for overlapping boxes staying on after earlier boxes have closed.
TEST_F(MessageBoxTest, ABoxOpenedAfterOthersClosedFadesInItself) {
    SlowFade slow;
    std::vector<int> alphas;
    BoxDriver driver([&](HWND box, int) {
        alphas.push_back(layered_alpha(box));
        // Keeps the box open, with one sample per tick, until the fade is complete. A fade that
        // stalls is ended by the driver's time limit, which reports a failure.
        if (alphas.back() < skin::kFadeInFinalAlpha) return false;
        box_test::click(box, IDOK);
        return true;
    });
    EXPECT_EQ(skin::message_box(nullptr, "text", "caption", MB_OK), skin::kAnswerOk);
    ASSERT_FALSE(alphas.empty());
    // A first sample below the final value proves that there was a fade, and the loop below that
    // the opacity never drops on the way.
    EXPECT_LT(alphas.front(), skin::kFadeInFinalAlpha);
    EXPECT_EQ(alphas.back(), skin::kFadeInFinalAlpha);
    for (std::size_t i = 1; i < alphas.size(); ++i) EXPECT_GE(alphas[i], alphas[i - 1]);
}

}  // namespace
