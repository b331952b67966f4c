// The program's pieces on a display of 144 DPI (this test's prefix): the
// scale taken at start, the pictures made at it, the tray menu's items and
// the summary's captions whole in their own fonts.
#include "app/summary_columns.h"
#include "app/summary_layout.h"
#include "base/display_scale.h"
#include "base/gbk_wide.h"
#include "base/ui_scale.h"
#include "resources/resource_ids.h"
#include "skin/engine.h"
#include "skin/paint.h"
#include "skin/popup_ids.h"
#include "skin/popup_menu.h"
#include "tests/skin/support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

class Dpi : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* dpi = std::getenv("HW_TEST_DPI");
        expected_dpi_ = dpi ? std::atoi(dpi) : 96;
        // As the program does, before any window or font.
        win::take_display_scale({800, 570});
        skin_test::start_engine();
    }
    static int expected_dpi_;
};
int Dpi::expected_dpi_ = 96;

TEST_F(Dpi, TheScaleIsTheDisplaysDpiOverNinetySix) {
    ASSERT_EQ(win::system_dpi(), expected_dpi_) << "the prefix's LogPixels did not take";
    RECT work{};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    const double wanted = expected_dpi_ / 96.0;
    if (ui::px(800, wanted) <= work.right - work.left && ui::px(570, wanted) <= work.bottom - work.top)
        EXPECT_DOUBLE_EQ(wanted, ui::scale());
    else
        EXPECT_LT(ui::scale(), wanted) << "the window would not fit the work area";
}

TEST_F(Dpi, PicturesAreMadeOnceAtTheScale) {
    for (int id : {IDR_CAPTION_CLOSE_PNG, IDR_CAPTION_MIN_PNG, IDR_DIALOG_CLOSE_PNG, IDR_MENU_EXIT_PNG}) {
        const auto picture = skin::engine_picture(id);
        const auto scaled = skin::engine_display_picture(id);
        ASSERT_TRUE(picture && scaled) << id;
        EXPECT_EQ(ui::px(picture->width()), scaled->width()) << id;
        EXPECT_EQ(ui::px(picture->height()), scaled->height()) << id;
        EXPECT_EQ(scaled, skin::engine_display_picture(id)) << "made again for picture " << id;
    }
    const auto face = skin::display_check_face(3);
    ASSERT_TRUE(face);
    EXPECT_EQ(ui::px(skin::check_face(3)->width()), face->width());
}

TEST_F(Dpi, TrayMenuItemsAreScaledAndHoldTheirText) {
    const int menu = skin::create_popup_menu(90, 25);
    // The texts the tray menu shows (its first item is renamed each time it opens).
    for (const char* text : {"隐藏软件", "显示软件", "访问官网", "退出"}) skin::add_popup_item(menu, text, {});
    win::BitmapDC image = skin::new_memory_dc(1, 1);
    gfx::Graphics graphics;
    ASSERT_TRUE(image && graphics.from_dc(image.get()));
    for (int item = 1; item <= 4; ++item) {
        MEASUREITEMSTRUCT measure{};
        measure.CtlType = ODT_MENU;
        measure.itemID = skin::popup_command_id(menu, item);
        measure.itemData = skin::popup_item_data(menu, item);
        ASSERT_TRUE(skin::measure_popup_item(measure));
        EXPECT_EQ(UINT(ui::px(90)), measure.itemWidth);
        EXPECT_EQ(UINT(ui::px(25)), measure.itemHeight);
        skin::TextStyle style;
        style.size = 12;
        const Text text = skin::popup_item_text(menu, item);
        // The text starts past the icon column and must end inside the item.
        // GDI+ measures a sixth of an em of room after the last glyph, which
        // may fall past the item's edge.
        const float room_after = ui::font_pixels(12) / 6;
        EXPECT_LE(ui::px(22) + skin::text_width(graphics, text, style) - room_after, float(measure.itemWidth)) << text;
        EXPECT_LE(skin::line_height(graphics, style), float(measure.itemHeight)) << text;
    }
    skin::destroy_popup_menu(menu);
}

TEST_F(Dpi, EveryCaptionOfTheSummaryShowsWhole) {
    // The result look's columns as the main window places them.
    HWND panel = skin_test::make_window(WS_POPUP, ui::px(794), ui::px(432));
    const ui::Box caption_box = ui::scaled_box(139, 98, 88, 280), value_box = ui::scaled_box(240, 98, 508, 280);
    auto label = [&](const ui::Box& box) {
        return ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_RIGHT, box.left, box.top,
                                 box.width(), box.height(), panel, nullptr, nullptr, nullptr);
    };
    HWND captions = label(caption_box), values = label(value_box);
    const Text caption_text = "操作系统：\r\n\r\n处理器：\r\n\r\n主板：\r\n\r\n内存：";
    const Text value_text = "Windows XP\r\n\r\nPentium 4\r\n\r\nP4P800\r\n\r\n512 MB";
    app::show_summary_columns(values, captions, value_text, caption_text, 14);
    RECT caption_rect{};
    ::GetWindowRect(captions, &caption_rect);
    win::BitmapDC image = skin::new_memory_dc(1, 1);
    gfx::Graphics graphics;
    ASSERT_TRUE(image && graphics.from_dc(image.get()));
    skin::TextStyle style;
    style.size = 14;
    for (const app::SummaryEntry& entry : app::summary_entries(value_text, caption_text))
        EXPECT_LE(std::ceil(skin::text_width(graphics, entry.caption, style)),
                  float(caption_rect.right - caption_rect.left))
            << entry.caption;
    EXPECT_EQ(caption_box.right, caption_rect.right - [&] {
        RECT panel_rect{};
        ::GetWindowRect(panel, &panel_rect);
        return panel_rect.left;
    }()) << "the column grows to the left only";
    ::DestroyWindow(panel);
}

}  // namespace
