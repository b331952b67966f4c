// The engine's popup menus on real menus and windows: ids and item data in
// the system menus, measuring, inserting, submenus, routing through the
// skinned window, the menu window's skin and its hook, and item painting.
#include "resources/blobs.h"
#include "resources/resource_ids.h"
#include "skin/engine.h"
#include "skin/paint.h"
#include "skin/popup_menu.h"
#include "skin/skin_window.h"
#include "tests/skin/support.h"
#include "tests/test_time.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

struct SystemItem {
    UINT id = 0;
    ULONG_PTR data = 0;
    UINT type = 0;
    HMENU submenu = nullptr;
};

SystemItem system_item(HMENU menu, UINT position) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_DATA | MIIM_FTYPE | MIIM_SUBMENU;
    SystemItem item;
    if (::GetMenuItemInfoA(menu, position, TRUE, &info)) item = {info.wID, info.dwItemData, info.fType, info.hSubMenu};
    return item;
}

MEASUREITEMSTRUCT measure_of(int menu, int item) {
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_MENU;
    const SystemItem system = system_item(skin::popup_menu_handle(menu), UINT(item - 1));
    measure.itemID = system.id;
    measure.itemData = system.data;
    return measure;
}

BOOL CALLBACK collect_menu_window(HWND window, LPARAM out) {
    char name[16] = {};
    ::GetClassNameA(window, name, sizeof name);
    if (std::strcmp(name, "#32768") == 0 && ::IsWindowVisible(window))
        reinterpret_cast<std::vector<HWND>*>(out)->push_back(window);
    return TRUE;
}

// The visible menu windows ("#32768") of this thread.
std::vector<HWND> menu_windows() {
    std::vector<HWND> found;
    ::EnumThreadWindows(::GetCurrentThreadId(), collect_menu_window, reinterpret_cast<LPARAM>(&found));
    return found;
}

// How long a menu window takes to come up and take its look.
const DWORD kMenuUpMs = 200;

// What a menu window looked like while it was open.
struct MenuWindowLook {
    bool seen = false;
    bool layered = false;
    BYTE alpha = 0;
    bool has_region = false;
    bool subclassed = false;
    bool hook_left = true;
};

MenuWindowLook g_look;

HWND first_menu_window() {
    const std::vector<HWND> windows = menu_windows();
    return windows.empty() ? nullptr : windows.front();
}

void CALLBACK inspect_and_close(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    if (HWND window = first_menu_window()) {
        g_look.seen = true;
        g_look.layered = (::GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
        BYTE alpha = 0;
        DWORD flags = 0;
        if (g_look.layered && ::GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) && (flags & LWA_ALPHA))
            g_look.alpha = alpha;
        HRGN region = ::CreateRectRgn(0, 0, 0, 0);
        g_look.has_region = ::GetWindowRgn(window, region) != ERROR;
        ::DeleteObject(region);
        g_look.subclassed = ::GetPropA(window, skin::kPropPreviousProc) != nullptr;
    }
    g_look.hook_left = skin::popup_hook_installed();
    ::EndMenu();
}

// Windows raises EVENT_SYSTEM_MENUPOPUPSTART as a menu window pops up; Wine
// raises none. A menu window no hook has skinned yet gets the event here, as
// Windows would raise it, so that whatever hook waits acts on it under Wine
// too. The event comes through the queue: the look is taken a tick later.
void CALLBACK raise_popup_start(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    HWND window = first_menu_window();
    if (window && !::GetPropA(window, skin::kPropPreviousProc))
        ::NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPSTART, window, OBJID_CLIENT, CHILDID_SELF);
    ::SetTimer(nullptr, 0, UINT(hw_test::scaled_ms(kMenuUpMs)), inspect_and_close);
}

// Opens `open` (which tracks a menu and returns when it closes), looks at
// the menu window once it is up, and closes it.
MenuWindowLook look_at_menu_window(const std::function<void()>& open) {
    g_look = MenuWindowLook();
    ::SetTimer(nullptr, 0, UINT(hw_test::scaled_ms(kMenuUpMs)), raise_popup_start);
    open();
    skin_test::pump();
    return g_look;
}

class PopupMenus : public ::testing::Test {
protected:
    void SetUp() override {
        skin_test::start_engine();
        skin::destroy_popup_menu();
    }
    void TearDown() override {
        skin::destroy_popup_menu();
        for (HWND window : windows_)
            if (::IsWindow(window)) ::DestroyWindow(window);
        skin_test::pump();
    }
    HWND skinned_window() {
        HWND window = skin_test::make_window(WS_POPUP, 300, 200);
        windows_.push_back(window);
        EXPECT_NE(skin::skin_window(window), 0u);
        ::ShowWindow(window, SW_SHOW);
        skin_test::pump();
        return window;
    }
    // A menu with `count` plain items named 1, 2, ...
    static int menu_with(int count, int width = 90, int height = 25) {
        const int menu = skin::create_popup_menu(width, height);
        for (int i = 1; i <= count; ++i) skin::add_popup_item(menu, std::to_string(i), {});
        return menu;
    }
    std::vector<HWND> windows_;
};

TEST_F(PopupMenus, IdsAndItemDataInTheSystemMenu) {
    menu_with(1);
    menu_with(1);
    const int third = menu_with(12);
    ASSERT_EQ(third, 3);
    EXPECT_EQ(skin::popup_command_id(3, 12), 30012u);
    const SystemItem item = system_item(skin::popup_menu_handle(3), 11);
    EXPECT_EQ(item.id, 30012u);
    EXPECT_EQ(item.data, ULONG_PTR(0x0003000C));
    EXPECT_TRUE(item.type & MFT_OWNERDRAW);
    // Items of no menu here: the decimal id they would take, as a probe in
    // another process needs it; none past the decimal range.
    EXPECT_EQ(skin::popup_command_id(4, 1), 40001u);
    EXPECT_EQ(skin::popup_command_id(7, 1), 0u);
    EXPECT_FALSE(skin::dispatch_popup_command(40001));
}

TEST_F(PopupMenus, MenusFromSevenOnGetIdsThatFitAndReachTheirCallback) {
    std::vector<std::pair<int, int>> chosen;
    for (int m = 1; m <= 7; ++m) {
        ASSERT_EQ(menu_with(2), m);
        skin::set_popup_callback(m, [&chosen, m](int item) { chosen.push_back({m, item}); });
    }
    const UINT id = skin::popup_command_id(7, 2);
    ASSERT_NE(id, 0u);
    EXPECT_LE(id, 0xFFFFu);
    EXPECT_EQ(system_item(skin::popup_menu_handle(7), 1).id, id);
    EXPECT_EQ(system_item(skin::popup_menu_handle(7), 1).data, ULONG_PTR(0x00070002));
    // 70002 cut to 16 bits; no item has it.
    EXPECT_FALSE(skin::dispatch_popup_command(70002 & 0xFFFF));
    EXPECT_FALSE(skin::dispatch_popup_command(70002));
    EXPECT_TRUE(skin::dispatch_popup_command(id));
    EXPECT_EQ(chosen, (std::vector<std::pair<int, int>>{{7, 2}}));

    // With menu 1 gone the last menu is number 6 and its ids decimal again.
    ASSERT_EQ(skin::destroy_popup_menu(1), 1);
    EXPECT_EQ(skin::popup_command_id(6, 2), 60002u);
    EXPECT_EQ(system_item(skin::popup_menu_handle(6), 1).data, ULONG_PTR(0x00060002));
    EXPECT_TRUE(skin::dispatch_popup_command(60002));
    EXPECT_EQ(chosen.back(), std::make_pair(7, 2));  // the same menu's callback
}

TEST_F(PopupMenus, SeparatorsMeasureTwelveHighWhateverTheItemHeight) {
    const int menu = skin::create_popup_menu(90, 25);
    skin::add_popup_item(menu, "显示/隐藏", {});
    skin::add_popup_item(menu, "", {}, true);
    MEASUREITEMSTRUCT item = measure_of(menu, 1);
    ASSERT_TRUE(skin::measure_popup_item(item));
    EXPECT_EQ(item.itemWidth, 90u);
    EXPECT_EQ(item.itemHeight, 25u);
    MEASUREITEMSTRUCT separator = measure_of(menu, 2);
    ASSERT_TRUE(skin::measure_popup_item(separator));
    EXPECT_EQ(separator.itemHeight, 12u);
    EXPECT_TRUE(system_item(skin::popup_menu_handle(menu), 1).type & MFT_SEPARATOR);

    // Items of other menus are left to their owners.
    MEASUREITEMSTRUCT other = measure_of(menu, 1);
    other.itemID = 1234;
    EXPECT_FALSE(skin::measure_popup_item(other));
    other = measure_of(menu, 1);
    other.itemData = 0x00050001;
    EXPECT_FALSE(skin::measure_popup_item(other));
    const int created = skin::create_popup_menu();
    skin::add_popup_item(created, "x", {});
    MEASUREITEMSTRUCT defaults = measure_of(created, 1);
    ASSERT_TRUE(skin::measure_popup_item(defaults));
    EXPECT_EQ(defaults.itemWidth, 150u);
    EXPECT_EQ(defaults.itemHeight, 22u);
}

TEST_F(PopupMenus, InsertingAtPositionOneRenumbersTheItemsAfterIt) {
    const int menu = menu_with(3);
    std::vector<int> chosen;
    skin::set_popup_callback(menu, [&](int item) { chosen.push_back(item); });
    ASSERT_EQ(skin::add_popup_item(menu, "new", {}, false, false, false, std::nullopt, 1), 1);
    HMENU handle = skin::popup_menu_handle(menu);
    ASSERT_EQ(::GetMenuItemCount(handle), 4);
    const char* texts[] = {"new", "1", "2", "3"};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(skin::popup_item_text(menu, i), texts[i - 1]);
        const SystemItem item = system_item(handle, UINT(i - 1));
        EXPECT_EQ(item.data, ULONG_PTR(0x00010000 | i)) << "item " << i;
        EXPECT_EQ(item.id, UINT(10000 + i)) << "item " << i;
    }
    // The old first item answers as item 2 now.
    EXPECT_TRUE(skin::dispatch_popup_command(10002));
    EXPECT_EQ(chosen, std::vector<int>{2});
    // A position past the end appends.
    ASSERT_EQ(skin::add_popup_item(menu, "last", {}, false, false, false, std::nullopt, 9), 1);
    EXPECT_EQ(skin::popup_item_text(menu, 5), "last");
}

TEST_F(PopupMenus, SubmenuIndexRules) {
    const int parent = menu_with(0);
    const int child = menu_with(1);
    HMENU parent_handle = skin::popup_menu_handle(parent);
    HMENU child_handle = skin::popup_menu_handle(child);
    struct Case {
        std::optional<int> submenu;
        bool opens_child;
    };
    const Case cases[] = {{child, true}, {0, false}, {3, false}, {parent, false}, {std::nullopt, false}};
    for (const Case& c : cases) {
        ASSERT_EQ(skin::add_popup_item(parent, "item", {}, false, false, false, c.submenu), 1);
        const int position = ::GetMenuItemCount(parent_handle) - 1;
        EXPECT_EQ(::GetSubMenu(parent_handle, position), c.opens_child ? child_handle : nullptr)
            << "submenu " << c.submenu.value_or(-1);
    }
    EXPECT_EQ(skin::add_popup_item(3, "x", {}), 0);

    // The parent going does not take the child menu with it.
    ASSERT_EQ(skin::destroy_popup_menu(parent), 1);
    EXPECT_TRUE(::IsMenu(child_handle));
    EXPECT_EQ(skin::popup_menu_handle(1), child_handle);

    // The child going leaves the parent's item as a plain one.
    const int again = menu_with(0);
    skin::add_popup_item(again, "opens", {}, false, true, false, 1);
    HMENU again_handle = skin::popup_menu_handle(again);
    ASSERT_EQ(::GetSubMenu(again_handle, 0), child_handle);
    ASSERT_EQ(skin::destroy_popup_menu(1), 1);
    EXPECT_EQ(::GetSubMenu(again_handle, 0), nullptr);
    EXPECT_EQ(::GetMenuItemCount(again_handle), 1);
    EXPECT_EQ(system_item(again_handle, 0).data, ULONG_PTR(0x00010001));
    EXPECT_TRUE(::GetMenuState(again_handle, 0, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_EQ(skin::popup_command_id(1, 1), 10001u);
}

TEST_F(PopupMenus, CommandsRouteThroughTheSkinnedWindowToTheRightCallback) {
    HWND window = skinned_window();
    std::vector<int> first, second;
    const int a = menu_with(2);
    const int b = menu_with(2);
    skin::set_popup_callback(a, [&](int item) { first.push_back(item); });
    skin::set_popup_callback(b, [&](int item) { second.push_back(item); });
    ::SendMessageA(window, WM_COMMAND, skin::popup_command_id(b, 2), 0);
    ::SendMessageA(window, WM_COMMAND, skin::popup_command_id(a, 1), 0);
    // From a control (lParam set) or with no such item: not a menu command.
    ::SendMessageA(window, WM_COMMAND, skin::popup_command_id(a, 2), reinterpret_cast<LPARAM>(window));
    ::SendMessageA(window, WM_COMMAND, 20003, 0);
    EXPECT_EQ(first, std::vector<int>{1});
    EXPECT_EQ(second, std::vector<int>{2});

    // A menu without a callback swallows its commands and calls nothing.
    const int silent = menu_with(1);
    EXPECT_TRUE(skin::dispatch_popup_command(skin::popup_command_id(silent, 1)));
    EXPECT_EQ(first.size() + second.size(), 2u);

    // A callback may destroy its own menu.
    skin::set_popup_callback(a, [&](int item) {
        first.push_back(item);
        skin::destroy_popup_menu(a);
    });
    EXPECT_TRUE(skin::dispatch_popup_command(skin::popup_command_id(a, 2)));
    EXPECT_EQ(first, (std::vector<int>{1, 2}));
    EXPECT_EQ(skin::popup_menu_count(), 2);
}

TEST_F(PopupMenus, SetItemAndShowAnswerOnlyForWhatExists) {
    const int menu = menu_with(1);
    const Text hide = "隐藏软件";
    const ByteBuffer icon = resources::blob(IDR_MENU_SHOW_PNG).copy();
    EXPECT_EQ(skin::set_popup_item(menu, 1, &hide, &icon), 1);
    EXPECT_EQ(skin::popup_item_text(menu, 1), hide);
    EXPECT_EQ(skin::set_popup_item(menu, 1, nullptr, nullptr), 1);
    EXPECT_EQ(skin::popup_item_text(menu, 1), hide);
    EXPECT_EQ(skin::set_popup_item(menu, 2, &hide, nullptr), 0);
    EXPECT_EQ(skin::set_popup_item(menu, 0, &hide, nullptr), 0);
    EXPECT_EQ(skin::set_popup_item(menu + 1, 1, &hide, nullptr), 0);
    EXPECT_EQ(skin::set_popup_callback(menu + 1, [](int) {}), 0);
    EXPECT_EQ(skin::show_popup_menu(menu + 1, nullptr, 0, 0), 0);
    EXPECT_EQ(skin::show_popup_menu(0, nullptr, 0, 0), 0);
    EXPECT_EQ(skin::destroy_popup_menu(menu + 1), 0);
}

TEST_F(PopupMenus, ShowingGivesTheOwnerOneEmptyMenuBarThatGoesWithIt) {
    HWND window = skinned_window();
    const int menu = menu_with(2);
    RECT client_before{}, client_after{};
    ::GetClientRect(window, &client_before);
    int shown = 0;
    look_at_menu_window([&] { shown = skin::show_popup_menu(menu, window, 150, 150); });
    EXPECT_EQ(shown, 1);
    HMENU bar = ::GetMenu(window);
    ASSERT_NE(bar, nullptr);
    // An empty bar takes no room from the skinned client area.
    ::GetClientRect(window, &client_after);
    EXPECT_TRUE(::EqualRect(&client_before, &client_after));
    EXPECT_EQ(::GetPropA(window, skin::kPropWindowMenu), bar);
    EXPECT_EQ(::GetMenuItemCount(bar), 0);

    look_at_menu_window([&] { skin::show_popup_menu(menu, window, 150, 150); });
    EXPECT_EQ(::GetMenu(window), bar) << "made once";
    ::DestroyWindow(window);
    EXPECT_FALSE(::IsMenu(bar));
}

TEST_F(PopupMenus, TheMenuWindowIsSkinnedAsItPopsUp) {
    HWND window = skinned_window();
    const int menu = menu_with(3);
    const MenuWindowLook look = look_at_menu_window([&] { skin::show_popup_menu(menu, window, 150, 150); });
    ASSERT_TRUE(look.seen);
    EXPECT_TRUE(look.layered);
    EXPECT_EQ(look.alpha, 220);
    EXPECT_TRUE(look.has_region);
    EXPECT_TRUE(look.subclassed);
    EXPECT_FALSE(look.hook_left) << "the hook goes when the menu window comes";
    EXPECT_FALSE(skin::popup_hook_installed());
}

// A menu that ends before it pops up must take its hook along: a hook left
// behind would skin the next menu of the process, whoever owns it.
TEST_F(PopupMenus, AMenuThatNeverPopsUpLeavesNoHook) {
    HWND window = skinned_window();
    const int menu = menu_with(1);
    HMENU engine_menu = skin::popup_menu_handle(menu);
    for (UINT end : {UINT(WM_UNINITMENUPOPUP), UINT(WM_EXITMENULOOP)}) {
        // Twice: the second hook must replace the first, not orphan it.
        ::SendMessageA(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(engine_menu), 0);
        ::SendMessageA(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(engine_menu), 0);
        EXPECT_TRUE(skin::popup_hook_installed());
        ::SendMessageA(window, end, 0, 0);
        EXPECT_FALSE(skin::popup_hook_installed()) << "after message " << end;

        HMENU plain = ::CreatePopupMenu();
        ::AppendMenuA(plain, MF_STRING, 1, "plain");
        const MenuWindowLook look = look_at_menu_window([&] {
            ::TrackPopupMenu(plain, TPM_LEFTALIGN | TPM_TOPALIGN, 150, 150, 0, window, nullptr);
        });
        ::DestroyMenu(plain);
        ASSERT_TRUE(look.seen);
        EXPECT_FALSE(look.layered) << "after message " << end;
        EXPECT_FALSE(look.subclassed) << "after message " << end;
    }
    // A menu of no engine menu sets no hook.
    HMENU other = ::CreatePopupMenu();
    ::SendMessageA(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(other), 0);
    EXPECT_FALSE(skin::popup_hook_installed());
    ::DestroyMenu(other);
}

// Draws item `item` of `menu` into a fresh memory DC, 90 x 25.
win::BitmapDC draw_item(int menu, int item, std::size_t record, UINT item_state = 0, bool* handled = nullptr) {
    win::BitmapDC image = skin::new_memory_dc(90, 25);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    HMENU handle = skin::popup_menu_handle(menu);
    const SystemItem system = system_item(handle, UINT(item - 1));
    draw.itemID = system.id;
    draw.itemData = system.data;
    draw.itemState = item_state;
    draw.hwndItem = reinterpret_cast<HWND>(handle);
    draw.hDC = image.get();
    draw.rcItem = {0, 0, 90, 25};
    const bool drawn = skin::draw_popup_item(draw, record);
    if (handled) *handled = drawn;
    return image;
}

void set_state(int menu, int item, UINT state) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    info.fState = state;
    ::SetMenuItemInfoA(skin::popup_menu_handle(menu), UINT(item - 1), TRUE, &info);
}

TEST_F(PopupMenus, ItemPaintingShowsHighlightImageCheckAndDisabledText) {
    HWND window = skinned_window();
    const std::size_t record = skin::record_of(window);
    const int menu = skin::create_popup_menu(90, 25);
    skin::add_popup_item(menu, "退出", resources::blob(IDR_MENU_EXIT_PNG).copy());
    skin::add_popup_item(menu, "退出", {});

    bool handled = false;
    win::BitmapDC plain = draw_item(menu, 2, record, 0, &handled);
    ASSERT_TRUE(handled);
    const RECT icon{3, 4, 19, 20}, text{22, 2, 60, 23}, right_end{70, 2, 86, 23};
    EXPECT_FALSE(skin_test::differs(plain.get(), draw_item(menu, 2, record).get(), {0, 0, 90, 25}))
        << "painting is repeatable";
    EXPECT_TRUE(skin_test::differs(plain.get(), draw_item(menu, 1, record).get(), icon)) << "the image is drawn";
    EXPECT_FALSE(skin_test::differs(plain.get(), draw_item(menu, 1, record).get(), right_end));

    set_state(menu, 2, MFS_HILITE);
    EXPECT_TRUE(skin_test::differs(plain.get(), draw_item(menu, 2, record).get(), right_end)) << "highlight";
    set_state(menu, 2, MFS_CHECKED);
    win::BitmapDC checked = draw_item(menu, 2, record);
    EXPECT_TRUE(skin_test::differs(plain.get(), checked.get(), icon)) << "check mark";
    EXPECT_FALSE(skin_test::differs(plain.get(), checked.get(), right_end));
    set_state(menu, 2, 0);
    EXPECT_TRUE(skin_test::differs(plain.get(), draw_item(menu, 2, record, ODS_DISABLED).get(), text))
        << "grey text";

    // An item of another menu is not painted.
    HMENU other = ::CreatePopupMenu();
    DRAWITEMSTRUCT foreign{};
    foreign.CtlType = ODT_MENU;
    foreign.itemData = 0x00010001;
    foreign.hwndItem = reinterpret_cast<HWND>(other);
    foreign.hDC = plain.get();
    foreign.rcItem = {0, 0, 90, 25};
    EXPECT_FALSE(skin::draw_popup_item(foreign, record));
    ::DestroyMenu(other);
}

}  // namespace
