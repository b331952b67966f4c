// The control gallery as its user sees it: a skinned window named
// "控件样例" with every kind of standard control, each taken by its skinner
// and drawn over the skin, a tab control whose pages switch, repaints after
// resizing, and nothing left of the skin once the window goes.
#include "base/window_subclass.h"
#include "skin/controls/control_common.h"
#include "skin/engine.h"
#include "tools/gallery/gallery_window.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using skin::WindowSkinRecord;

// Dispatches until the queue is empty, so that posted messages and pending paints are handled
// before a test looks at the result. A WM_PAINT comes back as long as its window leaves the update
// region standing, so each window must validate what it paints.
void pump() {
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
}

// Window class names do not depend on case, hence the comparison. A name that cannot be read
// counts as a mismatch.
bool class_is(HWND window, const char* name) {
    char actual[64] = {};
    return ::GetClassNameA(window, actual, sizeof actual) && lstrcmpiA(actual, name) == 0;
}

LONG_PTR style_of(HWND window) { return ::GetWindowLongPtrA(window, GWL_STYLE); }

// A control's rectangle in the gallery's client area.
RECT rect_in(HWND gallery, HWND control) {
    // Taken through screen coordinates, so it works the same for a direct child of the gallery and
    // for a control nested in the tab, the group box or the toolbar.
    RECT rect;
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, gallery, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// How many pixels of the rectangle two DCs hold differently.
int differing_pixels(HDC a, HDC b, const RECT& area) {
    // The right and bottom edges are excluded, as in any RECT, and each unequal pair adds one.
    // Places outside both bitmaps read as CLR_INVALID on either side and so count as equal.
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) count += ::GetPixel(a, x, y) != ::GetPixel(b, x, y);
    return count;
}

// Gives each test its own skinned gallery, shown and painted once, with shortcuts to the skin's
// record of it. The engine is started once for the suite and stays up between tests, so the
// registry is counted anew for each test.
class GalleryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(skin::engine_start(::GetModuleHandleA(nullptr))); }

    void SetUp() override {
        // Counted before the gallery exists: the window must add exactly one record to this, and
        // its destruction must bring the count back to it.
        windows_before_ = skin::engine().registry.count();
        window_ = gallery::create_gallery(::GetModuleHandleA(nullptr));
        ASSERT_NE(window_, nullptr);
        ::ShowWindow(window_, SW_SHOWNOACTIVATE);
        ::UpdateWindow(window_);
        pump();
    }

    void TearDown() override {
        // A test may have destroyed the gallery itself, as the last one does.
        if (::IsWindow(window_)) ::DestroyWindow(window_);
        pump();
    }

    // Looked up afresh on each call. 0 means that the window has no record, so real positions
    // start at 1.
    std::size_t index() const { return skin::record_of(window_); }
    // Needs a window that has a record; tests that cannot take this for granted assert a nonzero
    // index first.
    WindowSkinRecord& record() const { return skin::record_at(index()); }
    HWND control(int id) const { return gallery::find_control(window_, id); }

    // Paints everything now, the window recomposed as after a resize.
    void repaint_all() {
        // Must be set before the call below, because RDW_UPDATENOW makes the painting happen
        // before RedrawWindow returns.
        record().needs_full_paint = true;
        ::RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        pump();
    }

    // True when the control has put its own picture into the window's
    // composite: some of its pixels there differ from the bare skin.
    ::testing::AssertionResult drawn_over_skin(int id) {
        HWND shown = control(id);
        if (!shown) return ::testing::AssertionFailure() << "no control " << id;
        // The composite and the bare skin are both addressed in the gallery's client coordinates,
        // so one rectangle serves for both DCs. The composite must be up to date, which is why
        // callers repaint first.
        const RECT area = rect_in(window_, shown);
        const int pixels = (area.right - area.left) * (area.bottom - area.top);
        const int changed = differing_pixels(record().dc_frame.get(), record().dc_background.get(), area);
        // At least a fiftieth of the area, 2 percent, must differ. A button of 86 by 26 has 2236
        // pixels and needs 45 changed ones: 45 * 50 = 2250 is enough, 44 * 50 = 2200 is not.
        if (changed * 50 >= pixels) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "control " << id << " changed " << changed << " of " << pixels
                                             << " pixels of the composite";
    }

    HWND window_ = nullptr;
    std::size_t windows_before_ = 0;
};

TEST_F(GalleryTest, IsASkinnedResizableWindowNamedControlGallery) {
    char title[128] = {};
    ::GetWindowTextA(window_, title, sizeof title);
    // Only the beginning is compared, so the title may go on after the prefix.
    EXPECT_EQ(std::strncmp(title, gallery::kTitlePrefix, std::strlen(gallery::kTitlePrefix)), 0) << title;
    EXPECT_TRUE(style_of(window_) & WS_POPUP);
    // A fatal check, since the record() calls below need a valid index.
    ASSERT_NE(index(), 0u);
    EXPECT_TRUE(record().resizable);
    EXPECT_TRUE(record().has_status_bar());
    // Exactly one more: the controls are kept in lists inside the gallery's record and add no
    // records of their own.
    EXPECT_EQ(skin::engine().registry.count(), windows_before_ + 1);
    // The controls draw translucent over the skin.
    EXPECT_TRUE(skin::engine().control_alpha_set);
}

// Each control with the class and style that make it the kind it stands
// for, looked at before the skin changes any style.
// The plain gallery is the skinned one's baseline: the same controls with
// the same classes, texts and places, and nothing of the skin on them.
TEST_F(GalleryTest, PlainGalleryHasTheSameControlsWithoutTheSkin) {
    // Makes a second, plain gallery beside the fixture's skinned one and compares the two control
    // by control. What may differ is only what the skin adds: the record, the owner properties and
    // the owner-drawn button style.
    gallery::GalleryOptions options;
    options.plain = true;
    options.x = 60;
    HWND plain = gallery::create_gallery(::GetModuleHandleA(nullptr), options);
    ASSERT_NE(plain, nullptr);
    ::ShowWindow(plain, SW_SHOWNOACTIVATE);
    pump();
    EXPECT_TRUE(gallery::is_plain(plain));
    EXPECT_FALSE(gallery::is_plain(window_));
    // The lookup answers 0 for a window the engine has no record of.
    EXPECT_EQ(skin::find_window_record(plain), 0u) << "no record, no skinning pass";
    EXPECT_FALSE(style_of(plain) & WS_CLIPCHILDREN) << "as the skinning pass leaves the skinned one";
    RECT plain_size, skinned_size;
    ::GetWindowRect(plain, &plain_size);
    ::GetWindowRect(window_, &skinned_size);
    EXPECT_EQ(plain_size.right - plain_size.left, skinned_size.right - skinned_size.left);
    EXPECT_EQ(plain_size.bottom - plain_size.top, skinned_size.bottom - skinned_size.top);
    // Walks the whole range of identifiers, whether or not each is in use. One that neither
    // gallery has is skipped, while one that only a single gallery has ends the test.
    for (int id = gallery::kIdPushButton; id <= gallery::kIdPageTwoLast; ++id) {
        HWND skinned = control(id), bare = gallery::find_control(plain, id);
        ASSERT_EQ(skinned != nullptr, bare != nullptr) << "control " << id;
        if (!skinned) continue;
        char skinned_class[64] = {}, bare_class[64] = {};
        ::GetClassNameA(skinned, skinned_class, sizeof skinned_class);
        ::GetClassNameA(bare, bare_class, sizeof bare_class);
        EXPECT_STREQ(skinned_class, bare_class) << "control " << id;
        EXPECT_EQ(skin::window_text(skinned), skin::window_text(bare)) << "control " << id;
        // Each rectangle is relative to its own gallery, so the different positions of the two
        // windows on the screen do not matter.
        const RECT a = rect_in(window_, skinned), b = rect_in(plain, bare);
        EXPECT_TRUE(::EqualRect(&a, &b)) << "control " << id;
        // Taking a control leaves the owner's index on it as a window property, so a null property
        // shows that no skinner has touched it. Toolbars carry a second pair of properties,
        // checked next.
        EXPECT_EQ(::GetPropA(bare, skin::kPropOwner), nullptr) << "control " << id << " taken by a skinner";
        EXPECT_EQ(::GetPropA(bare, skin::kPropToolbarOwner), nullptr) << "control " << id;
    }
    // The low four bits of a button's style hold its type as a number. Skinning changes a push
    // button's type to BS_OWNERDRAW, so the plain one must still have another.
    EXPECT_NE(style_of(gallery::find_control(plain, gallery::kIdPushButton)) & 0xF, BS_OWNERDRAW);
    ::DestroyWindow(plain);
    // TearDown knows only window_, so the plain gallery has to be destroyed within this test.
    pump();
}

// Uses create_gallery_window and no fixture, so the styles read are those the controls were
// created with. In the skinned gallery the push buttons would already report BS_OWNERDRAW.
TEST(GalleryControls, EveryKindOfControlIsThere) {
    HWND gallery = gallery::create_gallery_window(::GetModuleHandleA(nullptr));
    ASSERT_NE(gallery, nullptr);
    struct Kind {
        int id;
        const char* window_class;
        // Bits in `mask` but not in `bits` must be clear. The second radio button lists WS_GROUP
        // only in its mask, because with that style it would start a group of its own instead of
        // joining the first one's. A mask of 0 leaves only the class to be checked.
        LONG_PTR mask, bits;  // style & mask == bits
        const char* what;
    };
    // Types are compared as whole masked values because they are numbers, not flags. CBS_SIMPLE,
    // CBS_DROPDOWN and CBS_DROPDOWNLIST are 1, 2 and 3, so testing single bits would take a
    // drop-down list for either of the others.
    const Kind kinds[] = {
        {gallery::kIdPushButton, "Button", 0xF, BS_PUSHBUTTON, "push button"},
        {gallery::kIdDefaultButton, "Button", 0xF, BS_DEFPUSHBUTTON, "default push button"},
        {gallery::kIdDialogButton, "Button", 0xF, BS_PUSHBUTTON, "button opening the skinned dialog"},
        {gallery::kIdCheckBox, "Button", 0xF, BS_AUTOCHECKBOX, "auto check box"},
        {gallery::kIdDisabledCheckBox, "Button", 0xF | WS_DISABLED, BS_AUTOCHECKBOX | WS_DISABLED,
         "disabled check box"},
        {gallery::kIdRadioOne, "Button", 0xF | WS_GROUP, BS_AUTORADIOBUTTON | WS_GROUP, "first radio button"},
        {gallery::kIdRadioTwo, "Button", 0xF | WS_GROUP, BS_AUTORADIOBUTTON, "second radio button"},
        {gallery::kIdGroupBox, "Button", 0xF, BS_GROUPBOX, "group box"},
        {gallery::kIdStaticText, "Static", 0, 0, "static text"},
        {gallery::kIdEdit, "Edit", ES_MULTILINE, 0, "single-line edit"},
        {gallery::kIdMultiLineEdit, "Edit", ES_MULTILINE | WS_VSCROLL | WS_HSCROLL,
         ES_MULTILINE | WS_VSCROLL | WS_HSCROLL, "multi-line edit with both scroll bars"},
        {gallery::kIdRichEdit, "RichEdit20W", ES_MULTILINE | WS_VSCROLL, ES_MULTILINE | WS_VSCROLL, "rich edit"},
        {gallery::kIdSimpleCombo, "ComboBox", 0x3, CBS_SIMPLE, "simple combo box"},
        {gallery::kIdDropDownCombo, "ComboBox", 0x3, CBS_DROPDOWN, "drop-down combo box"},
        {gallery::kIdDropListCombo, "ComboBox", 0x3, CBS_DROPDOWNLIST, "drop-down list combo box"},
        {gallery::kIdToolbarCombo, "ComboBox", 0x3, CBS_DROPDOWNLIST, "combo box on the toolbar"},
        {gallery::kIdListBox, "ListBox", WS_VSCROLL, WS_VSCROLL, "list box"},
        {gallery::kIdCheckList, "SysListView32", LVS_TYPEMASK, LVS_REPORT, "check list"},
        {gallery::kIdReportList, "SysListView32", LVS_TYPEMASK | LVS_NOCOLUMNHEADER, LVS_REPORT,
         "report list view with a header"},
        {gallery::kIdTreeView, "SysTreeView32", TVS_HASBUTTONS, TVS_HASBUTTONS, "tree view"},
        {gallery::kIdTrackbar, "msctls_trackbar32", TBS_VERT | TBS_ENABLESELRANGE, TBS_ENABLESELRANGE,
         "horizontal trackbar with a selection"},
        {gallery::kIdVerticalTrackbar, "msctls_trackbar32", TBS_VERT, TBS_VERT, "vertical trackbar"},
        {gallery::kIdProgressBar, "msctls_progress32", PBS_VERTICAL, 0, "progress bar"},
        {gallery::kIdVerticalProgressBar, "msctls_progress32", PBS_VERTICAL, PBS_VERTICAL, "vertical progress bar"},
        {gallery::kIdUpDown, "msctls_updown32", 0, 0, "up-down"},
        {gallery::kIdUpDownBuddy, "Edit", 0, 0, "the up-down's buddy"},
        {gallery::kIdToolbar, "ToolbarWindow32", 0, 0, "toolbar"},
        {gallery::kIdTab, "SysTabControl32", 0, 0, "tab control"},
    };
    for (const Kind& kind : kinds) {
        // Adds the kind's description to any failure in this round of the loop, as the checks
        // themselves name no control.
        SCOPED_TRACE(kind.what);
        HWND control = gallery::find_control(gallery, kind.id);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(class_is(control, kind.window_class));
        EXPECT_EQ(style_of(control) & kind.mask, kind.bits);
    }
    // The check box and the radio buttons must be true children of the group box, not siblings
    // lying over it.
    HWND group = gallery::find_control(gallery, gallery::kIdGroupBox);
    for (int id : {gallery::kIdCheckBox, gallery::kIdRadioOne, gallery::kIdRadioTwo})
        EXPECT_EQ(::GetParent(gallery::find_control(gallery, id)), group) << "the group box holds " << id;
    ::DestroyWindow(gallery);
    pump();
}

// What each control holds: enough to scroll, the states the skin must show.
TEST(GalleryControls, ControlsHoldWhatTheirLooksNeed) {
    HWND gallery = gallery::create_gallery_window(::GetModuleHandleA(nullptr));
    ASSERT_NE(gallery, nullptr);
    const auto find = [&](int id) { return gallery::find_control(gallery, id); };
    // The defaults let messages without parameters be written with just the window and the
    // message.
    const auto send = [](HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
        return ::SendMessageA(window, message, wparam, lparam);
    };

    // Scrolling content: more lines and items than the controls show.
    RECT client;
    HWND edit = find(gallery::kIdMultiLineEdit);
    ::GetClientRect(edit, &client);
    // Counts 12 pixels for a line and asks for more than twice the visible height. A client height
    // of 140 would need 24 lines: 24 * 12 = 288 is above 280, 23 * 12 = 276 is not.
    EXPECT_GT(send(edit, EM_GETLINECOUNT) * 12, client.bottom * 2);
    HWND list = find(gallery::kIdListBox);
    ::GetClientRect(list, &client);
    // The height of the first item stands for all of them; together they must be taller than the
    // list, so that it has something to scroll.
    EXPECT_GT(send(list, LB_GETCOUNT) * send(list, LB_GETITEMHEIGHT), client.bottom);
    HWND report = find(gallery::kIdReportList);
    // LVM_GETCOUNTPERPAGE counts the rows that fit wholly, so a greater item count means rows
    // beyond the visible page.
    EXPECT_GT(send(report, LVM_GETITEMCOUNT), send(report, LVM_GETCOUNTPERPAGE));
    EXPECT_GE(send(reinterpret_cast<HWND>(send(report, LVM_GETHEADER)), HDM_GETITEMCOUNT), 3);

    // Choices made: check boxes, a radio button, combo selections.
    EXPECT_EQ(send(find(gallery::kIdCheckBox), BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(send(find(gallery::kIdRadioOne), BM_GETCHECK), BST_CHECKED);
    for (int id : {gallery::kIdSimpleCombo, gallery::kIdDropDownCombo, gallery::kIdDropListCombo}) {
        EXPECT_GT(send(find(id), CB_GETCOUNT), 3) << id;
        // CB_GETCURSEL gives -1 when nothing is selected, so 0, the first entry, already counts as
        // a choice.
        EXPECT_GE(send(find(id), CB_GETCURSEL), 0) << id;
    }
    HWND checks = find(gallery::kIdCheckList);
    EXPECT_TRUE(send(checks, LVM_GETEXTENDEDLISTVIEWSTYLE) & LVS_EX_CHECKBOXES);
    // A list view with LVS_EX_CHECKBOXES keeps each row's check as a state image, 1 for clear and
    // 2 for checked. Both counts must be above zero so that both looks are there to be drawn.
    int checked = 0, clear = 0;
    for (int row = 0; row < send(checks, LVM_GETITEMCOUNT); ++row)
        (send(checks, LVM_GETITEMSTATE, WPARAM(row), LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2) ? checked
                                                                                                      : clear)++;
    EXPECT_GT(checked, 0);
    EXPECT_GT(clear, 0);

    // A tree expanded two levels deep.
    HWND tree = find(gallery::kIdTreeView);
    // Answers 0 when the item has no child, which is how the checks below tell that a level is
    // missing.
    const auto child_of = [&](LPARAM item) { return send(tree, TVM_GETNEXTITEM, TVGN_CHILD, item); };
    const LPARAM root = send(tree, TVM_GETNEXTITEM, TVGN_ROOT);
    // Fatal, because the checks after it go on from the root's first child.
    ASSERT_NE(child_of(root), 0);
    EXPECT_TRUE(send(tree, TVM_GETITEMSTATE, WPARAM(root), TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_NE(child_of(child_of(root)), 0);
    EXPECT_TRUE(send(tree, TVM_GETITEMSTATE, WPARAM(child_of(root)), TVIS_EXPANDED) & TVIS_EXPANDED);

    // Bars with values inside their ranges, the selection within the range.
    HWND track = find(gallery::kIdTrackbar);
    // An empty selection has equal ends and would fail here.
    EXPECT_LT(send(track, TBM_GETSELSTART), send(track, TBM_GETSELEND));
    EXPECT_GT(send(track, TBM_GETSELEND), 0);
    EXPECT_EQ(send(find(gallery::kIdProgressBar), PBM_GETPOS), 60);
    EXPECT_EQ(reinterpret_cast<HWND>(send(find(gallery::kIdUpDown), UDM_GETBUDDY)), find(gallery::kIdUpDownBuddy));

    // The toolbar: icons, a disabled, a checked and a drop-down button, and a
    // combo box on it.
    HWND toolbar = find(gallery::kIdToolbar);
    const auto icons = reinterpret_cast<HIMAGELIST>(send(toolbar, TB_GETIMAGELIST));
    ASSERT_NE(icons, nullptr);
    EXPECT_GE(::ImageList_GetImageCount(icons), 5);
    // The toolbar's state messages take command identifiers, so these checks do not depend on the
    // order of the buttons.
    EXPECT_FALSE(send(toolbar, TB_ISBUTTONENABLED, gallery::kCmdSave));
    EXPECT_TRUE(send(toolbar, TB_ISBUTTONCHECKED, gallery::kCmdBold));
    TBBUTTON button = {};
    // TB_GETBUTTON wants a position, unlike the messages above, so the command is translated
    // first.
    const LRESULT export_index = send(toolbar, TB_COMMANDTOINDEX, gallery::kCmdExport);
    ASSERT_TRUE(send(toolbar, TB_GETBUTTON, WPARAM(export_index), reinterpret_cast<LPARAM>(&button)));
    EXPECT_TRUE(button.fsStyle & BTNS_DROPDOWN);
    EXPECT_EQ(::GetParent(find(gallery::kIdToolbarCombo)), toolbar);

    // Two tab pages whose controls are the tab control's children, the
    // second page's hidden.
    HWND tab = find(gallery::kIdTab);
    EXPECT_EQ(send(tab, TCM_GETITEMCOUNT), 2);
    for (int page : {1, 2}) {
        // Pages are numbered from 1 here, while the tab control numbers its items from 0.
        const std::vector<HWND> controls = gallery::page_controls(gallery, page);
        EXPECT_GE(controls.size(), 3u);
        for (HWND control : controls) {
            EXPECT_EQ(::GetParent(control), tab);
            // Reads the control's own style bit. IsWindowVisible would also ask whether its
            // parents are visible, and this test never shows the gallery.
            EXPECT_EQ((style_of(control) & WS_VISIBLE) != 0, page == 1);
        }
    }
    ::DestroyWindow(gallery);
    pump();
}

// Every control is in its list of the gallery's record, named by its own
// properties, owned by the gallery's record and found there by the engine.
TEST_F(GalleryTest, SkinningPutsEveryControlInItsList) {
    // Checks the link between control and record in both directions: the properties on the window
    // must lead to its list element, and the element must hold the window's handle.
    const std::size_t gallery_index = index();
    ASSERT_NE(gallery_index, 0u);
    // `list` is a pointer to a member of the record, and it is `auto` because the lists hold
    // different element types. `more` takes windows given by handle, and `toolbar_keys` chooses
    // which pair of properties is read.
    const auto expect_listed = [&](const char* list_name, auto list, std::vector<int> ids, bool toolbar_keys,
                                   std::vector<HWND> more = {}) {
        for (int id : ids) more.push_back(control(id));
        EXPECT_FALSE((record().*list).empty()) << list_name << " is empty";
        for (HWND listed : more) {
            // The properties hold plain numbers in place of handles. A missing one reads as 0,
            // which can never equal the gallery's index, asserted nonzero above.
            const auto owner = reinterpret_cast<std::size_t>(
                ::GetPropA(listed, toolbar_keys ? skin::kPropToolbarOwner : skin::kPropOwner));
            const auto position = reinterpret_cast<std::size_t>(
                ::GetPropA(listed, toolbar_keys ? skin::kPropToolbarIndex : skin::kPropIndex));
            EXPECT_EQ(owner, gallery_index) << list_name << ", control " << ::GetDlgCtrlID(listed);
            const auto& elements = record().*list;
            // Positions count from 1, so position 1 is elements[0]. A missing property gives 0,
            // and subtracting 1 from that would wrap round, so it is reported here and the window
            // skipped.
            if (position < 1 || position > elements.size()) {
                ADD_FAILURE() << list_name << " lacks control " << ::GetDlgCtrlID(listed);
                continue;
            }
            EXPECT_EQ(elements[position - 1].hwnd, listed) << list_name;
            // The engine's own lookup finds the element the properties name.
            std::size_t found_in = 0;
            // Compares addresses: the lookup must return the element in the record's own list, not
            // an equal copy of it.
            EXPECT_EQ(skin::element_of(listed, list, &found_in), &elements[position - 1]) << list_name;
            EXPECT_EQ(found_in, gallery_index) << list_name;
        }
    };
    // Check boxes and radio buttons are buttons by class and share the list with push buttons.
    // Controls of the hidden second page are expected too, since skinning does not wait until they
    // are shown.
    expect_listed("buttons", &WindowSkinRecord::buttons,
                  {gallery::kIdPushButton, gallery::kIdDefaultButton, gallery::kIdDialogButton, gallery::kIdCheckBox,
                   gallery::kIdDisabledCheckBox, gallery::kIdRadioOne, gallery::kIdRadioTwo,
                   gallery::kIdPageOneCheckBox, gallery::kIdPageOneButton, gallery::kIdPageTwoCheckBox},
                  false);
    expect_listed("edits", &WindowSkinRecord::edits,
                  {gallery::kIdEdit, gallery::kIdMultiLineEdit, gallery::kIdRichEdit, gallery::kIdUpDownBuddy,
                   gallery::kIdPageOneEdit},
                  false);
    // List box, list views and tree view are different classes kept in one list.
    expect_listed("scrolled_lists", &WindowSkinRecord::scrolled_lists,
                  {gallery::kIdListBox, gallery::kIdCheckList, gallery::kIdReportList, gallery::kIdTreeView}, false);
    expect_listed("combo_boxes", &WindowSkinRecord::combo_boxes,
                  {gallery::kIdSimpleCombo, gallery::kIdDropDownCombo, gallery::kIdDropListCombo,
                   gallery::kIdToolbarCombo},
                  false);
    expect_listed("trackbars", &WindowSkinRecord::trackbars,
                  {gallery::kIdTrackbar, gallery::kIdVerticalTrackbar, gallery::kIdPageTwoTrackbar}, false);
    expect_listed("progress_bars", &WindowSkinRecord::progress_bars,
                  {gallery::kIdProgressBar, gallery::kIdVerticalProgressBar, gallery::kIdPageTwoProgressBar}, false);
    expect_listed("updowns", &WindowSkinRecord::updowns, {gallery::kIdUpDown}, false);
    // The header is created by the report list and is asked for there, so it goes in as a handle
    // and the list of identifiers stays empty.
    expect_listed("headers", &WindowSkinRecord::headers, {}, false,
                  {reinterpret_cast<HWND>(::SendMessageA(control(gallery::kIdReportList), LVM_GETHEADER, 0, 0))});
    // The toolbar is also expected among the tabs below. Its place in this list is kept under
    // separate properties, so the two positions do not overwrite each other.
    expect_listed("toolbars", &WindowSkinRecord::toolbars, {gallery::kIdToolbar}, true);
    // Containers: the tab control, the group box, and the toolbar, which
    // holds a window.
    expect_listed("tabs", &WindowSkinRecord::tabs, {gallery::kIdTab, gallery::kIdGroupBox, gallery::kIdToolbar},
                  false);

    // Push buttons are drawn by their owner from now on; check boxes and
    // radio buttons keep their styles.
    for (int id : {gallery::kIdPushButton, gallery::kIdDefaultButton, gallery::kIdPageOneButton})
        EXPECT_EQ(style_of(control(id)) & 0xF, BS_OWNERDRAW) << id;
    EXPECT_EQ(style_of(control(gallery::kIdCheckBox)) & 0xF, BS_AUTOCHECKBOX);
    EXPECT_EQ(style_of(control(gallery::kIdRadioTwo)) & 0xF, BS_AUTORADIOBUTTON);
}

// After a full repaint each shown control has drawn itself over the skin
// into the window's composite, which is what the screen shows.
TEST_F(GalleryTest, ShownControlsDrawThemselvesOverTheSkin) {
    // The pixel comparison reads the composite as it was last painted, so it needs a complete
    // repaint first.
    repaint_all();
    // Both surfaces must exist, since drawn_over_skin compares one with the other.
    ASSERT_TRUE(record().dc_frame && record().dc_background);
    // Controls of the second tab page are left out because they are hidden here; the page
    // switching test looks at them once they are shown.
    for (int id : {gallery::kIdPushButton, gallery::kIdDefaultButton, gallery::kIdCheckBox, gallery::kIdRadioOne,
                   gallery::kIdGroupBox, gallery::kIdEdit, gallery::kIdMultiLineEdit, gallery::kIdSimpleCombo,
                   gallery::kIdDropListCombo, gallery::kIdListBox, gallery::kIdCheckList, gallery::kIdReportList,
                   gallery::kIdTreeView, gallery::kIdTrackbar, gallery::kIdVerticalTrackbar, gallery::kIdProgressBar,
                   gallery::kIdVerticalProgressBar, gallery::kIdUpDown, gallery::kIdToolbar, gallery::kIdTab,
                   gallery::kIdPageOneCheckBox})
        EXPECT_TRUE(drawn_over_skin(id));
}

TEST_F(GalleryTest, SwitchingTabPagesShowsOnlyThatPagesControls) {
    HWND tab = control(gallery::kIdTab);
    // A click on a tab, as the user switches: the tab control tells the
    // gallery, which shows the page.
    const auto click_tab = [&](int item) {
        // The item's rectangle is in the tab control's client coordinates, the same that mouse
        // messages carry, so its centre can be used as it is. The messages go straight to the
        // control, and the real cursor plays no part.
        RECT rect = {};
        ::SendMessageA(tab, TCM_GETITEMRECT, WPARAM(item), reinterpret_cast<LPARAM>(&rect));
        const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        ::SendMessageA(tab, WM_LBUTTONDOWN, MK_LBUTTON, point);
        ::SendMessageA(tab, WM_LBUTTONUP, 0, point);
        ::UpdateWindow(window_);
        // Lets anything posted by the switch run before the page is checked.
        pump();
    };
    // Page numbers are one above tab item numbers: click_tab(1) must lead to page 2 with item 1
    // selected.
    const auto expect_page = [&](int page) {
        EXPECT_EQ(gallery::shown_page(window_), page);
        EXPECT_EQ(::SendMessageA(tab, TCM_GETCURSEL, 0, 0), page - 1);
        // Looks at both pages each time, so a control left over from the page just closed fails as
        // surely as one missing from the new page.
        for (int each : {1, 2})
            for (HWND control : gallery::page_controls(window_, each))
                EXPECT_EQ(::IsWindowVisible(control) != FALSE, each == page)
                    << "page " << each << " control " << ::GetDlgCtrlID(control);
    };
    expect_page(1);
    click_tab(1);
    expect_page(2);
    // The composite needs a fresh repaint before the second page's controls can be looked for in
    // it.
    repaint_all();
    EXPECT_TRUE(drawn_over_skin(gallery::kIdPageTwoTrackbar));
    EXPECT_TRUE(drawn_over_skin(gallery::kIdPageTwoProgressBar));
    // Goes back as well, so hiding the second page and showing the first again are both covered.
    click_tab(0);
    expect_page(1);
}

TEST_F(GalleryTest, ResizingRepaintsAtTheNewSize) {
    // The second size is smaller than the first in both directions, so the surfaces have to follow
    // the window down as well as up.
    for (const SIZE size : {SIZE{1000, 720}, SIZE{700, 480}}) {
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        ::SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Handles what the resize left in the queue before the forced repaint, and the second pump
        // does the same for the repaint.
        pump();
        ::RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        pump();
        // The sizes passed to SetWindowPos are outer ones. Finding them again as the client size
        // also shows that no frame takes room from the client area.
        EXPECT_EQ(record().client_w, size.cx);
        EXPECT_EQ(record().client_h, size.cy);
        // The drawing surfaces must have been made anew at this size; keeping the earlier ones
        // would show here.
        EXPECT_EQ(record().dc_background.width(), size.cx);
        EXPECT_EQ(record().dc_background.height(), size.cy);
        EXPECT_EQ(record().dc_frame.width(), size.cx);
        // The status bar follows the bottom edge and spans the width.
        const int bar_bottom = record().status.bar.y + record().status.bar.height;
        EXPECT_LE(bar_bottom, size.cy);
        // The bar must end within the last eight pixels: at a height of 720 its bottom may be 713
        // to 720.
        EXPECT_GT(bar_bottom, size.cy - 8);
        EXPECT_GT(record().status.bar.width, size.cx - 10);
        // Nothing is left waiting to be painted, the window or a control.
        EXPECT_FALSE(::GetUpdateRect(window_, nullptr, FALSE));
        // Walks the gallery's direct children. Hidden ones are passed over, and the null rectangle
        // only asks whether anything is waiting, without erasing it.
        for (HWND child = ::GetWindow(window_, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            EXPECT_FALSE(::IsWindowVisible(child) && ::GetUpdateRect(child, nullptr, FALSE))
                << "control " << ::GetDlgCtrlID(child);
    }
    // Checked at the last size, 700 by 480, after which the skinned controls must still reach the
    // composite.
    EXPECT_TRUE(drawn_over_skin(gallery::kIdPushButton));
}

// What the record's lists hold when the gallery's own record goes: by then
// every control has been destroyed.
struct LastLook {
    // Tells a count of zero from a look that never took place, as `elements` is 0 in both cases.
    bool seen = false;
    std::size_t elements = 0;
};

// Changes nothing and passes every message on. It is here because install_subclass needs a
// procedure to put in place; the counting is done in look_at_lists.
LRESULT CALLBACK watch_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return win::call_previous(window, watch_proc, message, wparam, lparam);
}

void look_at_lists(HWND window, void* state) {
    auto* look = static_cast<LastLook*>(state);
    // If the record were already gone at this moment the index would be 0, `seen` would stay false
    // and the test would fail.
    const std::size_t index = skin::record_of(window);
    if (!index) return;
    look->seen = true;
    // The lambda takes `auto` because each list has its own element type; the sizes add up over
    // all of them.
    skin::record_at(index).for_each_control_list([&](const auto& list) { look->elements += list.size(); });
}

TEST_F(GalleryTest, DestroyingTheWindowTakesEveryElementWithIt) {
    std::size_t elements = 0;
    record().for_each_control_list([&](const auto& list) { elements += list.size(); });
    // Makes sure there was something to lose, as a zero after the destruction would prove little
    // if the lists had been empty before.
    EXPECT_GT(elements, 20u);
    // Its address is handed to the subclass below, so it has to outlive the window, which is
    // destroyed before this function ends.
    LastLook look;
    // Above the skin's procedure, so it sees the final destroy first.
    ASSERT_TRUE(win::install_subclass<watch_proc>(window_, "GalleryTest_hProc", &look, look_at_lists));
    // The handles are collected while the controls exist, since they cannot be looked up later: a
    // list box, a control of the second tab page and the toolbar's combo box.
    const std::vector<HWND> controls = {control(gallery::kIdListBox), control(gallery::kIdPageTwoTrackbar),
                                        control(gallery::kIdToolbarCombo)};
    // Windows destroys the children before the parent gets its final WM_NCDESTROY, so by then each
    // control must have taken its own element out of the lists.
    ASSERT_TRUE(::DestroyWindow(window_));
    pump();
    EXPECT_TRUE(look.seen);
    EXPECT_EQ(look.elements, 0u);
    // The gallery's own record must go too, back to the count SetUp took before creating it.
    EXPECT_EQ(skin::engine().registry.count(), windows_before_);
    for (HWND gone : controls) EXPECT_FALSE(::IsWindow(gone));
}

}  // namespace
