// The control gallery at the display's scale, run at 96 DPI and again at
// 144: the window and its controls grow by the factor, every text fits its
// control in the control's own font, the lists show as many rows as at 96
// DPI, and the skin's pictures are scaled once and kept.
#include "base/display_scale.h"
#include "base/ui_scale.h"
#include "base/win_handles.h"
#include "gfx/graphics.h"
#include "gfx/image.h"
#include "skin/engine.h"
#include "skin/paint.h"
#include "tools/gallery/gallery_window.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Dispatches what is queued and returns at once when nothing is left, so checks after it see the
// posted work done. A WM_QUIT is taken like any other message and does not end the loop.
void pump() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// The DPI the test's prefix was given (96 when none).
int expected_dpi() {
    // With HW_TEST_DPI=144 this gives 144, unset or empty gives 96. Text without leading digits
    // makes atoi return 0, which the DPI check in SetUp then rejects.
    const char* dpi = std::getenv("HW_TEST_DPI");
    return dpi && *dpi ? std::atoi(dpi) : 96;
}

// The buffer has room for the terminator GetWindowTextW writes. With an empty caption it holds one
// character and the resize below brings it to none.
std::wstring text_of(HWND window) {
    std::wstring text(std::size_t(::GetWindowTextLengthW(window)) + 1, L'\0');
    // GetWindowTextLengthW may report more than the real length, so the string is cut to the count
    // actually copied.
    text.resize(std::size_t(::GetWindowTextW(window, &text[0], int(text.size()))));
    return text;
}

// The text's extent drawn in the window's own font.
SIZE text_extent(HWND window, const std::wstring& text) {
    // A zero extent is the answer when the DC or the font cannot be had. The caption test asserts
    // a positive width, so there it cannot pass as a text that fits.
    SIZE size = {};
    win::WindowDC dc(window);
    HFONT font = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    if (!dc || !font) return size;
    // The extent is measured with the font selected into the DC, not with the one the window
    // holds, so the control's font must go in first. Being declared after `dc`, this scope also
    // ends before it.
    win::SelectObjectScope use(dc.get(), font);
    ::GetTextExtentPoint32W(dc.get(), text.c_str(), int(text.size()), &size);
    return size;
}

// Starts the engine once for the suite and gives each test a freshly created, shown and painted
// gallery. The tests compare live windows with figures for 96 DPI multiplied by the expected
// factor.
class GalleryScaleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A window of one pixel fits any screen: the factor is the DPI's own.
        win::take_display_scale({1, 1});
        ASSERT_TRUE(skin::engine_start(::GetModuleHandleW(nullptr)));
    }

    void SetUp() override {
        // Checked before the window is made: if the process ran at another DPI, every size below
        // would be compared with the wrong factor. A fatal failure here keeps the test body from
        // running.
        ASSERT_EQ(win::system_dpi(), expected_dpi()) << "the prefix's DPI does not reach the process";
        window_ = gallery::create_gallery(::GetModuleHandleW(nullptr));
        ASSERT_NE(window_, nullptr);
        ::ShowWindow(window_, SW_SHOWNOACTIVATE);
        ::UpdateWindow(window_);
        pump();
    }

    void TearDown() override {
        // TearDown runs even when SetUp stopped early. window_ is then still null, which IsWindow
        // answers with false.
        if (::IsWindow(window_)) ::DestroyWindow(window_);
        pump();
    }

    HWND control(int id) const { return gallery::find_control(window_, id); }

    HWND window_ = nullptr;
};

TEST_F(GalleryScaleTest, WindowAndControlsGrowByTheDpisFactor) {
    // 144 DPI gives 144 / 96.0 = 1.5. The divisor is a floating-point number because integer
    // division would give 1.
    const double factor = expected_dpi() / 96.0;
    EXPECT_DOUBLE_EQ(ui::scale(), factor);
    RECT window;
    ::GetWindowRect(window_, &window);
    // One pixel of tolerance covers the rounding of a scaled length.
    EXPECT_NEAR(window.right - window.left, gallery::kGalleryWidth * factor, 1);
    EXPECT_NEAR(window.bottom - window.top, gallery::kGalleryHeight * factor, 1);

    // Places in the window at 96 DPI: left, top, width, height.
    const struct {
        int id;
        // Only the first two fields are used as a RECT normally uses them. `right` and `bottom`
        // hold a width and a height here, so they are compared with differences below.
        RECT at_96;
    } cases[] = {
        {gallery::kIdGroupBox, {12, 32, 280, 98}},       {gallery::kIdPushButton, {12, 138, 86, 26}},
        {gallery::kIdMultiLineEdit, {12, 224, 280, 140}}, {gallery::kIdListBox, {304, 188, 140, 120}},
        {gallery::kIdCheckList, {452, 128, 142, 180}},   {gallery::kIdTab, {606, 68, 282, 240}},
        {gallery::kIdToolbar, {304, 32, 584, 28}},       {gallery::kIdVerticalTrackbar, {606, 316, 40, 292}},
    };
    for (const auto& c : cases) {
        // GetWindowRect answers in screen coordinates. Mapping both corners into the gallery's
        // client area makes them comparable with the table, wherever the window stands.
        RECT rect;
        ::GetWindowRect(control(c.id), &rect);
        ::MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
        // The push button {12, 138, 86, 26} is expected at 144 DPI at left 18 and top 207, 129
        // wide and 39 high.
        EXPECT_NEAR(rect.left, c.at_96.left * factor, 1) << c.id;
        EXPECT_NEAR(rect.top, c.at_96.top * factor, 1) << c.id;
        EXPECT_NEAR(rect.right - rect.left, c.at_96.right * factor, 1) << c.id;
        EXPECT_NEAR(rect.bottom - rect.top, c.at_96.bottom * factor, 1) << c.id;
    }
}

TEST_F(GalleryScaleTest, EveryCaptionFitsItsControlInItsOwnFont) {
    // `before`: what the control keeps left of its text (a check box's face
    // and the gap after it, at 96 DPI, scaled).
    const struct {
        int id;
        int before;
    } cases[] = {
        {gallery::kIdPushButton, 0},      {gallery::kIdDefaultButton, 0},   {gallery::kIdDialogButton, 0},
        {gallery::kIdCheckBox, 13},       {gallery::kIdDisabledCheckBox, 13}, {gallery::kIdRadioOne, 15},
        {gallery::kIdRadioTwo, 15},       {gallery::kIdStaticText, 0},      {gallery::kIdTrackbarText, 0},
        {gallery::kIdPageOneText, 0},     {gallery::kIdPageOneCheckBox, 13}, {gallery::kIdPageOneButton, 0},
        {gallery::kIdEdit, 0},            {gallery::kIdPageOneEdit, 0},
    };
    for (const auto& c : cases) {
        HWND window = control(c.id);
        ASSERT_NE(window, nullptr) << c.id;
        RECT client;
        ::GetClientRect(window, &client);
        const SIZE text = text_extent(window, text_of(window));
        // A width of zero would fit any control, so an empty or unmeasured caption must stop the
        // test here.
        ASSERT_GT(text.cx, 0) << c.id;
        // Only the offset goes through ui::px, since the text was measured in the font the control
        // already uses at this scale. A client rectangle starts at 0,0, so `right` is its width.
        EXPECT_LE(ui::px(c.before) + text.cx, client.right) << "text of " << c.id << " cut";
        EXPECT_LE(text.cy, client.bottom) << "text of " << c.id << " cut";
    }
    // The group box's caption over its top edge, inside its width.
    HWND group = control(gallery::kIdGroupBox);
    RECT group_client;
    ::GetClientRect(group, &group_client);
    // The 10 is the room left of the caption at 96 DPI, scaled before the caption's measured width
    // is added.
    EXPECT_LE(ui::px(10) + text_extent(group, text_of(group)).cx, group_client.right);
    // The group's first row stays below the caption.
    RECT first_row;
    ::GetWindowRect(control(gallery::kIdCheckBox), &first_row);
    ::MapWindowPoints(nullptr, group, reinterpret_cast<POINT*>(&first_row), 2);
    // The row was mapped into the group box's own client area, so its top is the distance from the
    // box's upper edge and compares directly with the caption's height.
    EXPECT_GE(first_row.top, text_extent(group, text_of(group)).cy);
}

TEST_F(GalleryScaleTest, TabsToolbarButtonsAndColumnsHoldTheirTexts) {
    HWND tab = control(gallery::kIdTab);
    for (int i = 0; i < 2; ++i) {
        wchar_t buffer[64] = {};
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        // One less than the zeroed buffer's size, which leaves its last character as a terminator.
        item.cchTextMax = 63;
        RECT rect;
        ASSERT_TRUE(::SendMessageW(tab, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item)));
        ASSERT_TRUE(::SendMessageW(tab, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rect)));
        const SIZE text = text_extent(tab, buffer);
        EXPECT_LE(text.cx, rect.right - rect.left) << "tab " << i;
        EXPECT_LE(text.cy, rect.bottom - rect.top) << "tab " << i;
    }

    // Each toolbar button with a text holds its icon and its text.
    HWND toolbar = control(gallery::kIdToolbar);
    int icon_w = 0, icon_h = 0;
    // The size is read from the image list attached to the toolbar, not from the source pictures.
    ASSERT_TRUE(::ImageList_GetIconSize(
        reinterpret_cast<HIMAGELIST>(::SendMessageW(toolbar, TB_GETIMAGELIST, 0, 0)), &icon_w, &icon_h));
    // At 144 DPI the icons must be 24 pixels wide.
    EXPECT_EQ(icon_w, ui::px(16));
    const int commands[] = {gallery::kCmdNew, gallery::kCmdOpen, gallery::kCmdSave, gallery::kCmdBold,
                            gallery::kCmdExport};
    for (int command : commands) {
        wchar_t buffer[64] = {};
        // The message takes a command identifier and returns the text's length, or -1 when there
        // is no such button. Both -1 and an empty text fail here.
        ASSERT_GT(::SendMessageW(toolbar, TB_GETBUTTONTEXTW, command, reinterpret_cast<LPARAM>(buffer)), 0);
        RECT rect;
        ASSERT_TRUE(::SendMessageW(toolbar, TB_GETRECT, command, reinterpret_cast<LPARAM>(&rect)));
        // Icon and text side by side are the least a button needs; its padding and gaps are not
        // counted.
        EXPECT_LE(icon_w + text_extent(toolbar, buffer).cx, rect.right - rect.left) << "button " << command;
    }

    // The report list's columns hold their titles and their cells.
    HWND report = control(gallery::kIdReportList);
    // The header is a window of its own with its own font, so titles are measured with it and
    // cells with the list.
    HWND header = reinterpret_cast<HWND>(::SendMessageW(report, LVM_GETHEADER, 0, 0));
    ASSERT_NE(header, nullptr);
    for (int column = 0; column < 3; ++column) {
        const int width = int(::SendMessageW(report, LVM_GETCOLUMNWIDTH, column, 0));
        wchar_t title[64] = {};
        HDITEMW item = {};
        item.mask = HDI_TEXT;
        item.pszText = title;
        item.cchTextMax = 63;
        ASSERT_TRUE(::SendMessageW(header, HDM_GETITEMW, column, reinterpret_cast<LPARAM>(&item)));
        // Strictly less, so at least one pixel of the column stays free beside the text.
        EXPECT_LT(text_extent(header, title).cx, width) << "column " << column;
        const int rows = int(::SendMessageW(report, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < rows; ++row) {
            wchar_t cell[128] = {};
            LVITEMW entry = {};
            // LVM_GETITEMTEXTW takes the row as its parameter and the column from iSubItem, where
            // 0 is the item's own text.
            entry.iSubItem = column;
            entry.pszText = cell;
            entry.cchTextMax = 127;
            ::SendMessageW(report, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&entry));
            EXPECT_LT(text_extent(report, cell).cx, width) << "row " << row << " column " << column;
        }
    }
}

TEST_F(GalleryScaleTest, ListsShowAsManyRowsAsAt96AndTheCheckListNoSideways) {
    // Whole rows each list shows at 96 DPI.
    const struct {
        int id;
        bool list_box;  // else a list view
        // A lower bound: showing more rows passes, losing one fails.
        int rows_at_96;
    } cases[] = {
        {gallery::kIdListBox, true, 7},
        {gallery::kIdCheckList, false, 10},
        {gallery::kIdReportList, false, 5},
    };
    for (const auto& c : cases) {
        HWND list = control(c.id);
        ASSERT_NE(list, nullptr) << c.id;
        int rows = 0;
        if (c.list_box) {
            RECT client;
            ::GetClientRect(list, &client);
            const int height = int(::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
            // LB_GETITEMHEIGHT reports an error as -1, and the height is the divisor below.
            ASSERT_GT(height, 0);
            // The division drops a row that is only partly visible: a client height of 118 with
            // rows of 16 counts as 7.
            rows = client.bottom / height;
        } else {
            rows = int(::SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
        }
        EXPECT_GE(rows, c.rows_at_96) << "list " << c.id << " lost rows";
    }

    HWND check_list = control(gallery::kIdCheckList);
    SCROLLBARINFO sideways = {};
    sideways.cbSize = sizeof sideways;
    ASSERT_TRUE(::GetScrollBarInfo(check_list, OBJID_HSCROLL, &sideways));
    // rgstate[0] describes the bar as a whole, the later entries its parts. Either flag means that
    // the user sees no horizontal bar.
    EXPECT_TRUE(sideways.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN))
        << "the check list scrolls sideways";
    RECT client;
    ::GetClientRect(check_list, &client);
    // A column wider than the client area is what would call for sideways scrolling.
    EXPECT_LE(::SendMessageW(check_list, LVM_GETCOLUMNWIDTH, 0, 0), client.right);
}

TEST_F(GalleryScaleTest, PicturesAreScaledOnceAndKept) {
    const int kBoxFace = 5;
    for (int face : {1, kBoxFace}) {
        const auto plain = skin::check_face(face);
        const auto scaled = skin::display_check_face(face);
        ASSERT_TRUE(plain && scaled) << face;
        EXPECT_EQ(scaled->width(), ui::px(plain->width()));
        EXPECT_EQ(scaled->height(), ui::px(plain->height()));
        // Compares the pointers, not the pixels: the second request must return the very bitmap
        // the first one did.
        EXPECT_EQ(scaled, skin::display_check_face(face)) << "made again";
        // At a scale of 1.0 there is nothing to scale, so the display picture must be the plain
        // one itself.
        if (ui::scale() == 1.0) EXPECT_EQ(scaled, plain) << "a copy at 96 DPI";
    }
}

// Scaling keeps a picture's edges: an opaque picture stays opaque to its
// last pixels, which the filter would otherwise fade into the outside.
TEST_F(GalleryScaleTest, ScaledCopyKeepsItsEdgesWhole) {
    auto square = std::make_shared<gfx::Bitmap>();
    ASSERT_TRUE(square->create_blank(4, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) ASSERT_TRUE(square->set_pixel(x, y, 0xFF2060A0));
    // The scale is shared by the whole process. It is put back straight after the call, before an
    // assertion can leave the function, so later tests still find the display's own scale.
    const double before = ui::scale();
    // A fixed factor makes the test the same at either DPI: 4 pixels become 6.
    ui::set_scale(1.5);
    const auto scaled = skin::scaled_picture(square);
    ui::set_scale(before);
    ASSERT_TRUE(scaled);
    ASSERT_EQ(scaled->width(), 6);
    ASSERT_EQ(scaled->height(), 6);
    // The rows are the first and the last, and the columns include both ends, so all four corners
    // are looked at. The shift leaves only the alpha byte.
    for (int y : {0, 5})
        for (int x : {0, 2, 5}) EXPECT_EQ(scaled->get_pixel(x, y) >> 24, 0xFFu) << x << "," << y;
}

}  // namespace
