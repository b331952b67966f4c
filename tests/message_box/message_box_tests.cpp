#include "skin/message_box.h"

#include "resources/blobs.h"
#include "resources/resource_ids.h"
#include "skin/engine.h"
#include "skin/paint.h"
#include "tests/message_box/box_driver.h"
#include "tests/test_time.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

namespace {

using box_test::BoxDriver;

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
    SlowFade() { skin::set_fade_in_pace(int(8 * hw_test::time_scale())); }
    ~SlowFade() { skin::set_fade_in_pace(1); }
};

BYTE layered_alpha(HWND window) {
    BYTE alpha = 0;
    COLORREF key = 0;
    DWORD flags = 0;
    if (!::GetLayeredWindowAttributes(window, &key, &alpha, &flags)) return 0;
    return (flags & LWA_ALPHA) ? alpha : 255;
}

INT_PTR CALLBACK plain_dialog_proc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// A plain dialog from a template in memory, shown (and so activated).
HWND show_plain_dialog() {
    struct alignas(4) Template {
        DLGTEMPLATE header;
        WORD menu, window_class, title;
    } dialog = {};
    dialog.header.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    dialog.header.cx = 100;
    dialog.header.cy = 40;
    HWND window =
        ::CreateDialogIndirectParamA(::GetModuleHandleA(nullptr), &dialog.header, nullptr, plain_dialog_proc, 0);
    if (window) ::ShowWindow(window, SW_SHOW);
    return window;
}

bool is_skinned(HWND window) { return skin::record_of(window) != 0 || ::GetPropA(window, "Hw_hProc") != nullptr; }

TEST(DialogButtons, RowEndsTwelvePixelsFromTheRightFivePixelsApart) {
    struct Case {
        std::vector<int> widths;
        int client_width;
        std::vector<int> xs;
    };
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
    EXPECT_EQ(skin::kAnswerYes, 5);
    EXPECT_EQ(skin::kAnswerNo, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressed);
        const std::size_t records_before = skin::engine().registry.count();
        bool seen = false;
        BoxDriver driver([&](HWND box, int) {
            seen = true;
            EXPECT_EQ(skin::engine().registry.count(), records_before + 1);
            EXPECT_NE(skin::record_of(box), 0u);
            EXPECT_TRUE(::GetWindowLongPtrA(box, GWL_EXSTYLE) & WS_EX_LAYERED);
            box_test::click(box, c.pressed);
            return true;
        });
        EXPECT_EQ(skin::message_box(nullptr, "是否要退出程序？", "酷查提示：结束程序！", c.style), c.answer);
        EXPECT_TRUE(seen);
        EXPECT_EQ(skin::engine().registry.count(), records_before);
    }
}

TEST_F(MessageBoxTest, ButtonsSitInTheBandAtTheBottomRight) {
    BoxDriver driver([&](HWND box, int) {
        RECT frame{}, client{};
        ::GetWindowRect(box, &frame);
        ::GetClientRect(box, &client);
        const int band = skin::record_at(skin::record_of(box)).button_band_height;
        std::vector<int> widths, xs;
        for (int id : {IDYES, IDNO}) {
            HWND button = ::GetDlgItem(box, id);
            RECT at{};
            ::GetWindowRect(button, &at);
            EXPECT_GE(at.top, frame.bottom - band) << id;
            EXPECT_LE(at.bottom, frame.bottom) << id;
            widths.push_back(at.right - at.left);
            POINT corner = {at.left, at.top};
            ::ScreenToClient(box, &corner);
            xs.push_back(corner.x);
        }
        EXPECT_EQ(xs, skin::dialog_button_xs(widths, client.right));
        // The buttons wear the skin: owner-drawn, in the box's button list.
        const auto& skinned = skin::record_at(skin::record_of(box)).buttons;
        EXPECT_EQ(skinned.size(), 2u);
        for (int id : {IDYES, IDNO}) {
            HWND button = ::GetDlgItem(box, id);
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

TEST_F(MessageBoxTest, HookCatchesOnlyItsOwnBoxAndIsGoneAfterTheCall) {
    HWND during = nullptr;
    BoxDriver driver([&](HWND box, int) {
        if (!during) during = show_plain_dialog();  // opened while the box is up
        box_test::click(box, IDOK);
        return true;
    });
    EXPECT_EQ(skin::message_box(nullptr, "text", "caption", MB_OK), skin::kAnswerOk);
    ASSERT_NE(during, nullptr);
    EXPECT_FALSE(is_skinned(during));
    ::DestroyWindow(during);

    HWND after = show_plain_dialog();
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(is_skinned(after));
    ::DestroyWindow(after);
}

TEST_F(MessageBoxTest, SecondBoxWhileTheFirstFadesShowsAtOnceAndLaterBoxesFadeAgain) {
    SlowFade slow;
    HWND first = nullptr, second = nullptr;
    int first_alpha_at_second = -1, second_alpha = -1, second_answer = -1;
    BoxDriver driver([&](HWND box, int) {
        if (!first) {
            first = box;
            first_alpha_at_second = layered_alpha(first);
            second_answer = skin::message_box(nullptr, "second", "caption", MB_OKCANCEL);
            box_test::click(first, IDOK);
            return true;
        }
        if (box == first) return false;  // closed by its own step once the second is done
        second = box;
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

TEST_F(MessageBoxTest, ABoxOpenedAfterOthersClosedFadesInItself) {
    SlowFade slow;
    std::vector<int> alphas;
    BoxDriver driver([&](HWND box, int) {
        alphas.push_back(layered_alpha(box));
        if (alphas.back() < skin::kFadeInFinalAlpha) return false;
        box_test::click(box, IDOK);
        return true;
    });
    EXPECT_EQ(skin::message_box(nullptr, "text", "caption", MB_OK), skin::kAnswerOk);
    ASSERT_FALSE(alphas.empty());
    EXPECT_LT(alphas.front(), skin::kFadeInFinalAlpha);
    EXPECT_EQ(alphas.back(), skin::kFadeInFinalAlpha);
    for (std::size_t i = 1; i < alphas.size(); ++i) EXPECT_GE(alphas[i], alphas[i - 1]);
}

}  // namespace
