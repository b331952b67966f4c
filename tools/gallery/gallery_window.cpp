/*
 * Builds a window holding samples of the standard Windows controls and either leaves it plain or
 * has the skin engine dress it. create_gallery makes the window and its controls, then skins it;
 * the window procedure afterwards handles page changes and the question dialog. The state hangs on
 * the window from WM_NCCREATE to WM_NCDESTROY and owns the font, icons and rich edit library that
 * the controls borrow, so it must outlive them. The same maker functions serve control_kinds,
 * which offers each kind singly for placing on another window. Layout numbers are 96-DPI pixels,
 * scaled when a control is made.
 */
#include "tools/gallery/gallery_window.h"

#include "base/gbk_wide.h"
#include "base/types.h"
#include "base/ui_scale.h"
#include "resources/blobs.h"
#include "resources/resource_ids.h"
#include "skin/controls/containers.h"
#include "skin/engine.h"
#include "skin/message_box.h"
#include "skin/paint.h"
#include "skin/skin_window.h"
#include "skin/skinned_window.h"

#include <commctrl.h>
#include <richedit.h>

#include <cstdio>
#include <iterator>
#include <memory>

namespace gallery {

namespace {

const int kStatusHeight = 25;
const int kThemeAccent = 0x51AE51;
const int kThemeImageMode = 3;  // stretched, as the main window's
// Pixels of this colour become transparent in the image list, so no icon may be drawn with it.
const COLORREF kIconKey = RGB(255, 0, 255);

// Belongs to the gallery window and is reached through state_of. The controls use the handles in
// objects without owning them.
struct GalleryState {
    GalleryObjects objects;
    // Counted from 1, while the tab control counts from 0. Only show_page changes it.
    int page = 1;
    bool quit_on_destroy = false;
    // Set before the window exists and not changed after; it tells show_page and ask_question to
    // stay away from the skin.
    bool plain = false;
};

// Returns the state of a gallery window, or null for other windows. The class is checked before
// the cast because another window's user data could be anything. Null also comes back before
// WM_NCCREATE has stored the state and after WM_NCDESTROY has cleared it.
GalleryState* state_of(HWND gallery) {
    wchar_t name[64] = {};
    if (!::IsWindow(gallery) || !::GetClassNameW(gallery, name, int(std::size(name))) || lstrcmpiW(name, kGalleryClass) != 0)
        return nullptr;
    return reinterpret_cast<GalleryState*>(::GetWindowLongPtrW(gallery, GWLP_USERDATA));
}

// Where a control goes: its parent, id and rectangle in the parent, in
// 96-DPI pixels scaled when the control is made, or in the screen's pixels
// already where it is measured from a made control.
struct Place {
    HWND parent;
    int id;
    int x, y, w, h;
    bool screen_pixels = false;
};

// Turns position and size into edges. Places measured from an existing control are taken as they
// are, since scaling them again would put them in the wrong spot.
ui::Box box_of(const Place& place) {
    if (place.screen_pixels) return ui::Box{place.x, place.y, place.x + place.w, place.y + place.h};
    return ui::scaled_box(place.x, place.y, place.w, place.h);
}

// Texts are GBK, as everywhere in the program; the controls take UTF-16.
HWND create_child(const Place& place, const wchar_t* window_class, const Text& text, DWORD style, DWORD ex_style,
                  HFONT font) {
    const ui::Box box = box_of(place);
    // For a child window the menu argument carries the control id. The temporary UTF-16 text lives
    // to the end of the statement, which is past the call.
    HWND child = ::CreateWindowExW(ex_style, window_class, gbk::to_wide(text).c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
                                   box.left, box.top, box.width(), box.height(), place.parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.id)), ::GetModuleHandleW(nullptr),
                                   nullptr);
    // The control only keeps the font handle, so the font must stay alive for as long as the
    // control does.
    if (child && font) ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

LRESULT send(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
    return ::SendMessageW(window, message, wparam, lparam);
}

template <class Pointer>
LPARAM pointer_arg(Pointer* pointer) {
    // Used with SendMessageW, which returns after the control has handled the message, so a
    // pointer to a local or temporary object is good for the whole call.
    return reinterpret_cast<LPARAM>(pointer);
}

// --- The makers, one per kind of control ---------------------------------

HWND make_push_button(const Place& place, const GalleryObjects& objects, const char* text, bool is_default) {
    return create_child(place, L"BUTTON", text, WS_TABSTOP | (is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0,
                        objects.font.get());
}

HWND make_check_box(const Place& place, const GalleryObjects& objects, const char* text, bool checked,
                    bool enabled = true) {
    HWND box = create_child(place, L"BUTTON", text, WS_TABSTOP | BS_AUTOCHECKBOX, 0, objects.font.get());
    if (!box) return nullptr;
    // BS_AUTOCHECKBOX toggles by itself on a click; only the starting state has to be set.
    send(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED);
    if (!enabled) ::EnableWindow(box, FALSE);
    return box;
}

HWND make_radio_button(const Place& place, const GalleryObjects& objects, const char* text, bool checked,
                       bool first_of_group) {
    // WS_GROUP on the first button opens the group, and the buttons made after it belong to it
    // until the next WS_GROUP. Windows uses this to clear the others when one is chosen, so the
    // first must be created before the rest.
    HWND radio = create_child(place, L"BUTTON", text, BS_AUTORADIOBUTTON | (first_of_group ? WS_GROUP | WS_TABSTOP : 0),
                              0, objects.font.get());
    if (radio && checked) send(radio, BM_SETCHECK, BST_CHECKED);
    return radio;
}

// A group box with check boxes and radio buttons of its own (its children,
// so the box is their container).
HWND make_group_box(const Place& place, const GalleryObjects& objects) {
    // WS_CLIPCHILDREN keeps the box from painting over the buttons inside it.
    HWND box = create_child(place, L"BUTTON", "复选框与单选按钮", BS_GROUPBOX | BS_LEFT | WS_CLIPCHILDREN, 0, objects.font.get());
    if (!box) return nullptr;
    // Two columns with 12 pixels at either side: for a width of 280 each is (280 - 24) / 2 = 128
    // wide, and the second begins at 140. The children are scaled when made, so place.w must be in
    // 96-DPI pixels here.
    const int half = (place.w - 24) / 2;
    make_check_box({box, kIdCheckBox, 12, 22, half, 20}, objects, "自动复选框", true);
    make_check_box({box, kIdDisabledCheckBox, 12 + half, 22, half, 20}, objects, "停用的复选框", true, false);
    make_radio_button({box, kIdRadioOne, 12, 46, half, 20}, objects, "单选按钮一", true, true);
    make_radio_button({box, kIdRadioTwo, 12, 70, half, 20}, objects, "单选按钮二", false, false);
    return box;
}

HWND make_static_text(const Place& place, const GalleryObjects& objects, const char* text) {
    return create_child(place, L"STATIC", text, SS_LEFT | SS_NOPREFIX, 0, objects.font.get());
}

HWND make_edit(const Place& place, const GalleryObjects& objects, const char* text) {
    return create_child(place, L"EDIT", text, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, objects.font.get());
}

// Joins count numbered lines, starting at 1. The format must hold exactly one int conversion, and
// a line longer than 159 bytes is cut. Line breaks go between lines only, so no empty line follows
// the last.
Text long_lines(const char* format, int count) {
    Text text;
    char line[160];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(line, sizeof line, format, i);
        if (i > 1) text += "\r\n";
        text += line;
    }
    return text;
}

HWND make_multi_line_edit(const Place& place, const GalleryObjects& objects) {
    const Text text = long_lines("第 %02d 行：多行编辑框的文字比框子宽也比框子高，两个方向都能滚动。", 40);
    // ES_AUTOHSCROLL keeps the lines unwrapped, so the horizontal scroll bar has something to
    // scroll.
    return create_child(
        place, L"EDIT", text,
        WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN,
        WS_EX_CLIENTEDGE, objects.font.get());
}

HWND make_rich_edit(const Place& place, const GalleryObjects& objects) {
    const Text text = long_lines("富文本编辑框第 %02d 行（RichEdit20W）", 16);
    // This class exists only once riched20.dll is loaded, so the objects passed in must already
    // hold that library or the creation fails.
    return create_child(place, RICHEDIT_CLASSW, text,
                        WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, WS_EX_CLIENTEDGE,
                        objects.font.get());
}

const char* const kFaces[] = {"宋体",   "黑体", "楷体", "仿宋",     "微软雅黑",
                              "新宋体", "隶书", "幼圆", "华文细黑", "华文中宋"};

// A combo box of the given CBS_ type with items and the second one chosen.
HWND make_combo(const Place& place, const GalleryObjects& objects, DWORD type) {
    // For the two drop-down types the height in place includes the opened list; for CBS_SIMPLE it
    // covers the edit and the list that is always shown.
    HWND combo = create_child(place, L"COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | type, 0, objects.font.get());
    if (!combo) return nullptr;
    // The combo box copies each string, so the temporary may vanish at the end of the statement.
    for (const char* face : kFaces) send(combo, CB_ADDSTRING, 0, pointer_arg(gbk::to_wide(face).c_str()));
    send(combo, CB_SETCURSEL, 1);
    return combo;
}

HWND make_list_box(const Place& place, const GalleryObjects& objects) {
    // LBS_NOINTEGRALHEIGHT keeps the exact height asked for; otherwise the list box would shrink
    // to a whole number of items.
    HWND list = create_child(place, L"LISTBOX", "", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                             WS_EX_CLIENTEDGE, objects.font.get());
    if (!list) return nullptr;
    char item[32];
    for (int i = 1; i <= 30; ++i) {
        std::snprintf(item, sizeof item, "列表项 %02d", i);
        send(list, LB_ADDSTRING, 0, pointer_arg(gbk::to_wide(item).c_str()));
    }
    // Indexes start at 0, so this selects the third item.
    send(list, LB_SETCURSEL, 2);
    return list;
}

void add_list_column(HWND list, int column, const char* title, int width) {
    // The structure wants a writable pointer, hence a local string instead of the converted
    // temporary.
    std::wstring text = gbk::to_wide(title);
    LVCOLUMNW entry = {};
    entry.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    entry.pszText = &text[0];
    entry.cx = width;
    entry.iSubItem = column;
    send(list, LVM_INSERTCOLUMNW, WPARAM(column), pointer_arg(&entry));
}

void set_list_text(HWND list, int row, int column, const char* text) {
    std::wstring wide = gbk::to_wide(text);
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = column;
    item.pszText = &wide[0];
    // Column 0 creates the row, the other columns only fill in a row that exists. So a row's
    // column 0 must come first, and rows must be added in ascending order to land at the index
    // asked for.
    if (column == 0)
        send(list, LVM_INSERTITEMW, 0, pointer_arg(&item));
    else
        send(list, LVM_SETITEMTEXTW, WPARAM(row), pointer_arg(&item));
}

// A list view of check boxes: the check list.
HWND make_check_list(const Place& place, const GalleryObjects& objects) {
    HWND list = create_child(place, WC_LISTVIEWW, "",
                             WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                             WS_EX_CLIENTEDGE, objects.font.get());
    if (!list) return nullptr;
    // The first argument is the mask of styles to change. Check boxes are switched on before the
    // rows are added, because this gives the list the state images the rows choose from below.
    send(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT,
         LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    // The column is 24 narrower than the list, so 118 for a width of 142. As it is scaled here,
    // place.w must still be in 96-DPI pixels.
    add_list_column(list, 0, "检测项目", ui::px(place.w - 24));
    const char* const items[] = {"处理器", "主板与芯片组", "显卡", "显示器", "硬盘",   "内存",
                                 "网卡",   "声卡",         "光驱", "电池",   "摄像头", "USB 设备"};
    int row = 0;
    for (const char* text : items) {
        set_list_text(list, row, 0, text);
        LVITEMW state = {};
        state.stateMask = LVIS_STATEIMAGEMASK;
        // Every third row is left clear: rows 2, 5, 8 and 11 of the twelve. The macro shifts the
        // image number into the state bits that stateMask selects.
        state.state = INDEXTOSTATEIMAGEMASK(row % 3 == 2 ? 1 : 2);  // 2 checked, 1 clear
        send(list, LVM_SETITEMSTATE, WPARAM(row), pointer_arg(&state));
        ++row;
    }
    return list;
}

HWND make_report_list(const Place& place, const GalleryObjects& objects) {
    HWND list = create_child(place, WC_LISTVIEWW, "", WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                             WS_EX_CLIENTEDGE, objects.font.get());
    if (!list) return nullptr;
    send(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    add_list_column(list, 0, "设备", ui::px(70));
    add_list_column(list, 1, "型号", ui::px(150));
    add_list_column(list, 2, "状态", ui::px(60));
    const char* const rows[][3] = {
        {"处理器", "Intel Core i5-3470", "正常"},
        {"主板", "华硕 P8H61-M LX3", "正常"},
        {"芯片组", "Intel H61", "正常"},
        {"显卡", "NVIDIA GeForce GT 630", "正常"},
        {"显示器", "戴尔 P2214H", "正常"},
        {"硬盘", "ST1000DM003 1TB", "正常"},
        {"固态硬盘", "三星 850 EVO 250GB", "正常"},
        {"内存 1", "金士顿 4GB DDR3", "正常"},
        {"内存 2", "金士顿 4GB DDR3", "正常"},
        {"网卡", "Realtek 8111E", "正常"},
        {"声卡", "Realtek ALC887", "正常"},
        {"光驱", "无", "未装"},
        {"电池", "无", "未装"},
        {"键盘", "PS/2 标准键盘", "正常"},
    };
    int row = 0;
    for (const auto& cells : rows) {
        // Column 0 goes first because it is the one that inserts the row.
        for (int column = 0; column < 3; ++column) set_list_text(list, row, column, cells[column]);
        ++row;
    }
    LVITEMW selected = {};
    // The mask limits the change to the selection, which goes to row 1, the second one.
    selected.stateMask = LVIS_SELECTED;
    selected.state = LVIS_SELECTED;
    send(list, LVM_SETITEMSTATE, 1, pointer_arg(&selected));
    return list;
}

HTREEITEM add_tree_item(HWND tree, HTREEITEM parent, const char* text) {
    std::wstring wide = gbk::to_wide(text);
    TVINSERTSTRUCTW insert = {};
    insert.hParent = parent;
    // New items go after their existing siblings, so the tree shows them in the order of the
    // calls.
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = &wide[0];
    return reinterpret_cast<HTREEITEM>(send(tree, TVM_INSERTITEMW, 0, pointer_arg(&insert)));
}

void expand(HWND tree, HTREEITEM item) { send(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item)); }

HWND make_tree_view(const Place& place, const GalleryObjects& objects) {
    HWND tree = create_child(place, WC_TREEVIEWW, "",
                             WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                             WS_EX_CLIENTEDGE, objects.font.get());
    if (!tree) return nullptr;
    HTREEITEM root = add_tree_item(tree, TVI_ROOT, "我的电脑");
    HTREEITEM cpu = add_tree_item(tree, root, "处理器");
    add_tree_item(tree, cpu, "Intel Core i5-3470 @ 3.20GHz");
    HTREEITEM memory = add_tree_item(tree, root, "内存");
    add_tree_item(tree, memory, "插槽 1：4GB DDR3 1600");
    add_tree_item(tree, memory, "插槽 2：4GB DDR3 1600");
    HTREEITEM disks = add_tree_item(tree, root, "硬盘");
    HTREEITEM disk = add_tree_item(tree, disks, "ST1000DM003");
    add_tree_item(tree, disk, "C: 系统 100GB");
    add_tree_item(tree, disk, "D: 资料 831GB");
    HTREEITEM video = add_tree_item(tree, root, "显卡");
    add_tree_item(tree, video, "NVIDIA GeForce GT 630");
    add_tree_item(tree, TVI_ROOT, "网络");
    // Expanding works only on items that already have children, so it waits until the whole tree
    // is built.
    for (HTREEITEM item : {root, cpu, memory, disks, disk, video}) expand(tree, item);
    send(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(cpu));
    send(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(root));  // expanding scrolled it down
    return tree;
}

HWND make_trackbar(const Place& place, const GalleryObjects& objects, bool vertical, bool selection) {
    HWND bar = create_child(
        place, TRACKBAR_CLASSW, "",
        WS_TABSTOP | TBS_AUTOTICKS | (vertical ? TBS_VERT : TBS_HORZ) | (selection ? TBS_ENABLESELRANGE : 0), 0,
        objects.font.get());
    if (!bar) return nullptr;
    // The low word is the minimum and the high word the maximum, so 0 to 100; the up-down's range
    // message has them the other way round.
    send(bar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
    send(bar, TBM_SETTICFREQ, 10);
    // The control takes a selection range only if it was created with TBS_ENABLESELRANGE, so both
    // depend on the same flag. The range 20 to 70 is the one the label above the gallery's
    // trackbar names.
    if (selection) send(bar, TBM_SETSEL, TRUE, MAKELPARAM(20, 70));
    send(bar, TBM_SETPOS, TRUE, vertical ? 30 : 45);
    return bar;
}

HWND make_progress_bar(const Place& place, const GalleryObjects& objects, bool vertical, int percent) {
    HWND bar = create_child(place, PROGRESS_CLASSW, "", vertical ? PBS_VERTICAL : 0, 0, objects.font.get());
    if (!bar) return nullptr;
    // The percentage can be used directly as the position because the range is 0 to 100.
    send(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    send(bar, PBM_SETPOS, WPARAM(percent));
    return bar;
}

// An up-down attached to the right of its buddy edit, which shows its number.
HWND make_up_down(const Place& place, const GalleryObjects& objects, int buddy_id) {
    // The buddy gets the whole rectangle and an id of its own. It must exist before the up-down is
    // attached to it.
    HWND buddy = create_child({place.parent, buddy_id, place.x, place.y, place.w, place.h, place.screen_pixels}, L"EDIT", "",
                              WS_TABSTOP | ES_NUMBER, WS_EX_CLIENTEDGE, objects.font.get());
    if (!buddy) return nullptr;
    // Created over the same rectangle; on getting its buddy, UDS_ALIGNRIGHT moves it to the right
    // edge and narrows the edit to make room.
    HWND up_down = create_child(place, UPDOWN_CLASSW, "",
                                UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, nullptr);
    if (!up_down) return nullptr;
    // The buddy is set before the position, so that UDS_SETBUDDYINT writes the 42 into the edit.
    send(up_down, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy));
    // Here the low word is the maximum and the high word the minimum, which makes the range 0 to
    // 100.
    send(up_down, UDM_SETRANGE, 0, MAKELPARAM(100, 0));
    send(up_down, UDM_SETPOS, 0, MAKELPARAM(42, 0));
    return up_down;
}

// A toolbar of icon buttons with texts (one disabled, one check button, one
// drop-down button) and a combo box on it.
HWND make_toolbar(const Place& place, const GalleryObjects& objects) {
    // The CCS_NORESIZE and CCS_NOPARENTALIGN styles keep the toolbar in the given rectangle; by
    // default it would size itself and sit along the top of its parent.
    HWND bar =
        create_child(place, TOOLBARCLASSNAMEW, "",
                     WS_CLIPCHILDREN | TBSTYLE_FLAT | TBSTYLE_LIST | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER,
                     0, objects.font.get());
    if (!bar) return nullptr;
    // Tells the control which version of TBBUTTON it gets, and has to come before any buttons are
    // added.
    send(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    send(bar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    // The toolbar does not take ownership of the image list; it stays with the gallery objects.
    send(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(objects.toolbar_icons.get()));
    const int combo_width = 120;
    struct Entry {
        int image, command;
        BYTE state, style;
        const char* text;
    };
    // For a button, image is an index into the toolbar icons. For a separator it is the width in
    // pixels, so the last entry reserves 120 + 8 = 128 pixels at 96 DPI. A state of 0, without
    // TBSTATE_ENABLED, makes the button disabled.
    const Entry entries[] = {
        {0, kCmdNew, TBSTATE_ENABLED, BTNS_BUTTON, "新建"},
        {1, kCmdOpen, TBSTATE_ENABLED, BTNS_BUTTON, "打开"},
        {2, kCmdSave, 0, BTNS_BUTTON, "保存"},
        {3, kCmdBold, TBSTATE_ENABLED | TBSTATE_CHECKED, BTNS_CHECK, "加粗"},
        {4, kCmdExport, TBSTATE_ENABLED, BTNS_DROPDOWN, "导出"},
        {6, 0, TBSTATE_ENABLED, BTNS_SEP, nullptr},
        {ui::px(combo_width + 8), 0, TBSTATE_ENABLED, BTNS_SEP, nullptr},  // the combo box's place
    };
    TBBUTTON buttons[std::size(entries)] = {};
    // Owns the converted texts that the iString pointers refer to, and so must stay in place until
    // the buttons have been added.
    std::wstring texts[std::size(entries)];
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        buttons[i].iBitmap = entries[i].image;
        buttons[i].idCommand = entries[i].command;
        buttons[i].fsState = entries[i].state;
        buttons[i].fsStyle = entries[i].style;
        if (entries[i].text) texts[i] = gbk::to_wide(entries[i].text);
        buttons[i].iString = entries[i].text ? reinterpret_cast<INT_PTR>(texts[i].c_str()) : 0;
    }
    send(bar, TB_ADDBUTTONSW, std::size(buttons), pointer_arg(buttons));
    RECT slot = {};
    // Asks for the last button by index, the wide separator, whose position is known only after
    // the buttons before it have been laid out.
    send(bar, TB_GETITEMRECT, std::size(buttons) - 1, pointer_arg(&slot));
    // The slot is measured in real pixels, so the place is marked as not to be scaled again.
    // Starting 4 pixels in leaves the other 4 of the spare 8 on the right. The height of 200
    // includes the opened list.
    HWND combo = make_combo({bar, kIdToolbarCombo, int(slot.left) + ui::px(4), int(slot.top) + ui::px(1),
                             ui::px(combo_width), ui::px(200), true},
                            objects, CBS_DROPDOWNLIST);
    // A toolbar without its combo box counts as failed, and destroying it leaves no half-made
    // control on the parent.
    if (!combo) {
        ::DestroyWindow(bar);
        return nullptr;
    }
    return bar;
}

// A tab control with two pages; each page's controls are children of the
// tab control, the second page's hidden.
HWND make_tab_control(const Place& place, const GalleryObjects& objects) {
    HWND tab = create_child(place, WC_TABCONTROLW, "", WS_TABSTOP | WS_CLIPCHILDREN, 0, objects.font.get());
    if (!tab) return nullptr;
    const char* const titles[] = {"常规", "高级"};
    for (int i = 0; i < 2; ++i) {
        std::wstring title = gbk::to_wide(titles[i]);
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = &title[0];
        send(tab, TCM_INSERTITEMW, WPARAM(i), pointer_arg(&item));
    }
    // The page is the control's measure, in the screen's pixels; the
    // controls on it keep their 96-DPI distances from its corner, scaled.
    const ui::Box outer = box_of(place);
    // Starts at 0, 0 because the page's controls are children of the tab control and are placed
    // relative to it.
    RECT page = {0, 0, outer.width(), outer.height()};
    // FALSE turns the window rectangle into the display area below the tabs. The tabs and the font
    // must be set by now, since both decide how much is taken off.
    send(tab, TCM_ADJUSTRECT, FALSE, pointer_arg(&page));
    const int x = int(page.left) + ui::px(10), y = int(page.top) + ui::px(10);
    // The left margin is already in x, so taking off one more margin of 10 leaves the same gap on
    // the right.
    const int w = int(page.right) - ui::px(10) - x;
    // The parameters are in mixed units: dy and height are 96-DPI pixels scaled here, while width
    // is expected in real pixels. The resulting place is marked so that nothing is scaled twice.
    auto on_page = [&](int id, int dy, int width, int height) {
        return Place{tab, id, x, y + ui::px(dy), width, ui::px(height), true};
    };
    make_static_text(on_page(kIdPageOneText, 0, w, 18), objects, "第一页：常规设置");
    make_check_box(on_page(kIdPageOneCheckBox, 26, w, 20), objects, "开机后自动检测硬件", true);
    make_edit(on_page(kIdPageOneEdit, 54, w - ui::px(40), 22), objects, "D:\\ravovuv");
    make_push_button(on_page(kIdPageOneButton, 86, ui::px(90), 26), objects, "应用", false);
    make_static_text(on_page(kIdPageTwoText, 0, w, 18), objects, "第二页：高级设置");
    make_trackbar(on_page(kIdPageTwoTrackbar, 26, w, 32), objects, false, false);
    make_progress_bar(on_page(kIdPageTwoProgressBar, 66, w, 18), objects, false, 80);
    make_check_box(on_page(kIdPageTwoCheckBox, 94, w, 20), objects, "保存检测日志", false);
    // Hides the second page by running through its ids, which must therefore be consecutive up to
    // kIdPageTwoLast. page_controls relies on the same rule.
    for (int id = kIdPageTwoText; id <= kIdPageTwoLast; ++id) ::ShowWindow(::GetDlgItem(tab, id), SW_HIDE);
    return tab;
}

// --- The toolbar's icons, drawn at run time ---------------------------------

void draw_icon(HDC dc, int which) {
    const RECT all = {0, 0, 16, 16};
    win::unique_hbrush key(::CreateSolidBrush(kIconKey));
    ::FillRect(dc, &all, key.get());
    const COLORREF fills[] = {RGB(255, 255, 255), RGB(240, 200, 60), RGB(60, 110, 200), RGB(200, 50, 50),
                              RGB(40, 160, 70)};
    win::unique_hbrush fill(::CreateSolidBrush(fills[which]));
    win::unique_hpen outline(::CreatePen(PS_SOLID, 1, RGB(40, 40, 40)));
    // Declared after the brush and pen, so at the end of the function these are selected out of
    // the DC before they are deleted.
    win::SelectObjectScope use_brush(dc, fill.get());
    win::SelectObjectScope use_pen(dc, outline.get());
    switch (which) {
    case 0: {  // a page with a folded corner
        const POINT page[] = {{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}};
        ::Polygon(dc, page, int(std::size(page)));
        break;
    }
    case 1:  // a folder
        ::Rectangle(dc, 1, 4, 15, 14);
        ::Rectangle(dc, 1, 2, 7, 5);
        break;
    case 2:  // a diskette
        ::Rectangle(dc, 2, 2, 14, 14);
        ::PatBlt(dc, 5, 3, 6, 4, WHITENESS);
        break;
    case 3:  // a dot
        ::Ellipse(dc, 2, 2, 14, 14);
        break;
    default: {  // an arrow to the right
        const POINT arrow[] = {{1, 6}, {8, 6}, {8, 2}, {14, 8}, {8, 14}, {8, 10}, {1, 10}};
        ::Polygon(dc, arrow, int(std::size(arrow)));
        break;
    }
    }
}

// Drawn at 16 pixels and enlarged pixel for pixel to the display's scale:
// smoothing would blend the key colour into the edges.
win::unique_himagelist make_toolbar_icons() {
    const int size = ui::px(16);
    // Room for five images, in the order the toolbar's entries refer to them. The mask is what
    // lets the key colour become transparent.
    win::unique_himagelist icons(::ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, 5, 0));
    if (!icons) return icons;
    win::WindowDC screen(nullptr);
    win::MemoryDC dc(screen.get());
    win::MemoryDC scaled_dc(screen.get());
    // Any failure gives an empty list, upon which create_gallery_window gives up.
    if (!screen || !dc || !scaled_dc) return win::unique_himagelist();
    for (int which = 0; which < 5; ++which) {
        // Made compatible with the screen and not with the memory DC: a new memory DC holds a
        // monochrome bitmap, and a bitmap compatible with it would lose the colours.
        win::unique_hbitmap bitmap(::CreateCompatibleBitmap(screen.get(), 16, 16));
        // At a scale where 16 pixels stay 16 there is nothing to enlarge, and the null handle
        // stands for that from here on.
        win::unique_hbitmap scaled(size == 16 ? nullptr : ::CreateCompatibleBitmap(screen.get(), size, size));
        if (!bitmap || (size != 16 && !scaled)) return win::unique_himagelist();
        {
            // The image list copies the bitmap, which must be out of the DC by then.
            win::SelectObjectScope use(dc.get(), bitmap.get());
            draw_icon(dc.get(), which);
            if (scaled) {
                win::SelectObjectScope use_scaled(scaled_dc.get(), scaled.get());
                ::SetStretchBltMode(scaled_dc.get(), COLORONCOLOR);
                if (!::StretchBlt(scaled_dc.get(), 0, 0, size, size, dc.get(), 0, 0, 16, 16, SRCCOPY))
                    return win::unique_himagelist();
            }
        }
        ::ImageList_AddMasked(icons.get(), scaled ? scaled.get() : bitmap.get(), kIconKey);
    }
    return icons;
}

// --- The window -----------------------------------------------------------

// Reads a notification's header without trusting the pointer: another
// process may send anything.
bool read_notify_header(LPARAM lparam, NMHDR& header) {
    // Reading through ReadProcessMemory makes a bad address return failure where a plain access
    // would crash. A short read is refused as well, so the header may be used only when the result
    // is true.
    SIZE_T read = 0;
    return lparam &&
           ::ReadProcessMemory(::GetCurrentProcess(), reinterpret_cast<const void*>(lparam), &header, sizeof header,
                               &read) &&
           read == sizeof header;
}

void ask_question(HWND gallery) {
    const char text[] = "这是皮肤下的询问对话框。\r\n要继续看控件样例吗？";
    const char title[] = "控件样例：提问";
    // An unskinned gallery has no status panes, so the answer to the system's message box is
    // dropped.
    if (is_plain(gallery)) {
        ::MessageBoxW(gallery, gbk::to_wide(text).c_str(), gbk::to_wide(title).c_str(), MB_YESNO | MB_ICONQUESTION);
        return;
    }
    const int answer = skin::message_box(gallery, text, title, MB_YESNO | MB_ICONQUESTION);
    // The dialog runs its own message loop, during which the gallery may have been destroyed.
    if (!::IsWindow(gallery)) return;
    // Any answer other than kAnswerYes is shown as no.
    skin::set_status_pane(gallery, 2, answer == skin::kAnswerYes ? "您选择了“是”" : "您选择了“否”");
}

LRESULT CALLBACK gallery_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_NCCREATE: {
        // The state comes as the owner of a new state and is the window's from here.
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        // The parameter is the address of the creator's unique_ptr. Releasing it here hands the
        // state over exactly once: if creation fails before this message, the creator still frees
        // it, and after it WM_NCDESTROY does.
        auto* holder = static_cast<std::unique_ptr<GalleryState>*>(create->lpCreateParams);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(holder ? holder->release() : nullptr));
        break;
    }
    case WM_NCDESTROY: {
        // The children are gone by now, so what they borrowed may go.
        std::unique_ptr<GalleryState> state(
            reinterpret_cast<GalleryState*>(::GetWindowLongPtrW(window, GWLP_USERDATA)));
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        // The slot is already zero, so state_of finds nothing from now on; the state itself is
        // freed after this call returns.
        return ::DefWindowProcW(window, message, wparam, lparam);
    }
    case WM_DESTROY:
        // WM_DESTROY comes before WM_NCDESTROY, so the state can still be read here.
        if (GalleryState* state = state_of(window); state && state->quit_on_destroy) ::PostQuitMessage(0);
        break;
    case WM_COMMAND:
        // The sender's handle is compared too, so a command that merely carries the same id, such
        // as one from a menu, is passed on.
        if (LOWORD(wparam) == kIdDialogButton && HIWORD(wparam) == BN_CLICKED &&
            reinterpret_cast<HWND>(lparam) == ::GetDlgItem(window, kIdDialogButton)) {
            ask_question(window);
            return 0;
        }
        break;
    case WM_NOTIFY: {
        NMHDR header;
        // The header is filled only if the read succeeded, so this test must stay first. The
        // sender check keeps notifications from other controls out.
        if (read_notify_header(lparam, header) && header.code == TCN_SELCHANGE &&
            header.hwndFrom == ::GetDlgItem(window, kIdTab)) {
            // Tab index 0 is page 1. Should no tab be selected, the index -1 becomes page 0, which
            // show_page ignores.
            show_page(window, int(send(header.hwndFrom, TCM_GETCURSEL)) + 1);
            return 0;
        }
        break;
    }
    }
    return ::DefWindowProcW(window, message, wparam, lparam);
}

const char kHint[] =
    "把鼠标移到按钮上看悬停渐变，单击复选框看勾选动画，滚动列表看模拟滚动条，切换标签页看第二页。"
    "“皮肤对话框”打开一个皮肤下的询问框。";

bool make_controls(HWND window, const GalleryObjects& objects) {
    // The list is evaluated in order, which also sets the tab order. The columns span 12 to 292,
    // 304 to 594 and 606 to 888, with gaps of 12 and a margin of 12 in the width of 900. The
    // lowest controls end at 608, above the status bar that takes the last 25 of the 640 pixels.
    HWND made[] = {
        // Left column: buttons, texts and edits.
        make_group_box({window, kIdGroupBox, 12, 32, 280, 98}, objects),
        make_push_button({window, kIdPushButton, 12, 138, 86, 26}, objects, "普通按钮", false),
        make_push_button({window, kIdDefaultButton, 106, 138, 86, 26}, objects, "默认按钮", true),
        make_push_button({window, kIdDialogButton, 200, 138, 92, 26}, objects, "皮肤对话框", false),
        make_static_text({window, kIdStaticText, 12, 174, 280, 18}, objects, "静态文本：下面是单行和多行编辑框"),
        make_edit({window, kIdEdit, 12, 194, 280, 22}, objects, "单行编辑框"),
        make_multi_line_edit({window, kIdMultiLineEdit, 12, 224, 280, 140}, objects),
        make_rich_edit({window, kIdRichEdit, 12, 372, 280, 104}, objects),
        make_up_down({window, kIdUpDown, 12, 486, 76, 22}, objects, kIdUpDownBuddy),
        make_progress_bar({window, kIdProgressBar, 100, 488, 192, 18}, objects, false, 60),
        make_static_text({window, kIdTrackbarText, 12, 520, 280, 18}, objects, "滑块（选择范围 20 到 70）："),
        make_trackbar({window, kIdTrackbar, 12, 540, 280, 34}, objects, false, true),
        // Middle: toolbar (across to the right), combo boxes and lists.
        make_toolbar({window, kIdToolbar, 304, 32, 584, 28}, objects),
        make_combo({window, kIdSimpleCombo, 304, 68, 140, 112}, objects, CBS_SIMPLE),
        make_combo({window, kIdDropDownCombo, 452, 68, 142, 200}, objects, CBS_DROPDOWN),
        make_combo({window, kIdDropListCombo, 452, 98, 142, 200}, objects, CBS_DROPDOWNLIST),
        make_list_box({window, kIdListBox, 304, 188, 140, 120}, objects),
        make_check_list({window, kIdCheckList, 452, 128, 142, 180}, objects),
        make_report_list({window, kIdReportList, 304, 316, 290, 136}, objects),
        make_tree_view({window, kIdTreeView, 304, 460, 290, 148}, objects),
        // Right: the tab control, the vertical bars and a hint.
        make_tab_control({window, kIdTab, 606, 68, 282, 240}, objects),
        make_trackbar({window, kIdVerticalTrackbar, 606, 316, 40, 292}, objects, true, false),
        make_progress_bar({window, kIdVerticalProgressBar, 654, 320, 20, 284}, objects, true, 35),
        make_static_text({window, kIdHintText, 690, 320, 198, 150}, objects, kHint),
    };
    // One missing control fails the whole set. Those already made are left to the caller, who
    // destroys the window and its children with it.
    for (HWND control : made)
        if (!control) return false;
    return true;
}

}  // namespace

// Members may come back empty when something could not be made; create_gallery_window checks each
// before going on.
GalleryObjects make_gallery_objects() {
    GalleryObjects objects;
    // A negative height asks for the character height, without the internal leading a positive one
    // would include.
    objects.font.reset(::CreateFontW(-ui::px(12), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"宋体"));
    objects.toolbar_icons = make_toolbar_icons();
    // Loading the library registers the rich edit class, and it must stay loaded while such a
    // control exists.
    objects.rich_edit_library.reset(::LoadLibraryW(L"riched20.dll"));
    return objects;
}

bool register_gallery_class(HINSTANCE instance) {
    INITCOMMONCONTROLSEX common_controls = {};
    common_controls.dwSize = sizeof common_controls;
    common_controls.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_USEREX_CLASSES;
    ::InitCommonControlsEx(&common_controls);
    WNDCLASSEXW existing = {};
    existing.cbSize = sizeof existing;
    // Makes repeated calls harmless: registering the same class twice would fail, so an existing
    // one counts as success.
    if (::GetClassInfoExW(instance, kGalleryClass, &existing)) return true;
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof window_class;
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = gallery_proc;
    window_class.hInstance = instance;
    window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // Windows accepts a system colour number plus one in place of a brush.
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = kGalleryClass;
    return ::RegisterClassExW(&window_class) != 0;
}

HWND create_gallery_window(HINSTANCE instance, const GalleryOptions& options) {
    if (!register_gallery_class(instance)) return nullptr;
    auto state = std::make_unique<GalleryState>();
    state->objects = make_gallery_objects();
    state->quit_on_destroy = options.quit_on_destroy;
    state->plain = options.plain;
    // Checked before there is a window, so returning simply lets the unique_ptr free the state.
    if (!state->objects.font || !state->objects.toolbar_icons || !state->objects.rich_edit_library) return nullptr;
    // No system frame: the skin draws caption, border and status bar.
    const DWORD style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
    // Passes the address of the unique_ptr, from which WM_NCCREATE takes the state. The size is
    // scaled, the position is not. Without WS_VISIBLE the window starts hidden, and showing it is
    // up to the caller.
    HWND window = ::CreateWindowExW(0, kGalleryClass, gbk::to_wide(kGalleryTitle).c_str(), style, options.x, options.y,
                                    ui::px(kGalleryWidth), ui::px(kGalleryHeight), nullptr, nullptr, instance, &state);
    if (!window) return nullptr;
    // The local pointer is empty by now, so the objects have to be reached through the window.
    GalleryState* adopted = state_of(window);
    if (!adopted || !make_controls(window, adopted->objects)) {
        ::DestroyWindow(window);
        return nullptr;
    }
    // A page other than 1 or 2 is ignored and leaves the first page, as the controls were made.
    // The window is not skinned yet at this point.
    show_page(window, options.page);
    return window;
}

void set_gallery_look(const GalleryOptions& options) {
    skin::set_theme(Text(), resources::blob(IDR_THEME_JPG).copy(), std::nullopt, kThemeAccent, kThemeImageMode);
    skin::set_control_options(true, options.control_alpha, options.control_option);
}

std::size_t skin_gallery(HWND gallery, const GalleryOptions& options) {
    // Zero means failure in this function, both for a window that is not a gallery and for a
    // skinning pass that did not work.
    if (!state_of(gallery)) return 0;
    // As the program's main window: theme and control options first, then
    // the skinning pass; the containers are skinned as a canvas panel would.
    set_gallery_look(options);
    skin::SkinWindowOptions skin;
    skin.resizable = true;
    skin.status_height = kStatusHeight;
    skin::StatusItem about;
    about.width = 420;
    about.text = "控件样例：皮肤下的每种标准控件";
    about.colour = 0xFFFFFF;
    skin::StatusItem answer;
    answer.width = -1;
    answer.text = "就绪";
    answer.colour = 0xFFFFFF;
    skin.status_panes = {about, answer};
    // The look and both status panes must be ready by now, since this pass takes them in.
    const std::size_t index = skin::skin_window(gallery, skin);
    if (!index) return 0;
    // The engine takes the process's first WM_SIZE for a form's own sizing
    // as it first shows, which needs no new picture. This window got its
    // size before it was skinned, so it is given that first one now: the
    // user's first resize then recomposes it.
    if (skin::engine().first_size) {
        RECT client;
        ::GetClientRect(gallery, &client);
        ::SendMessageW(gallery, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    }
    // The two controls that hold children of their own are handled one by one, after the window
    // itself has been skinned.
    skin::skin_container(::GetDlgItem(gallery, kIdGroupBox));
    skin::skin_container(::GetDlgItem(gallery, kIdTab));
    return index;
}

HWND create_gallery(HINSTANCE instance, const GalleryOptions& options) {
    HWND gallery = create_gallery_window(instance, options);
    if (gallery && options.plain) {
        // The window as the skinning pass leaves it: without WS_CLIPCHILDREN,
        // so it paints under the group box and the simple combo box's gap.
        ::SetWindowLongPtrW(gallery, GWL_STYLE, ::GetWindowLongPtrW(gallery, GWL_STYLE) & ~LONG_PTR(WS_CLIPCHILDREN));
        return gallery;
    }
    // A gallery that could not be skinned is not handed out plain; destroying it also frees its
    // state through WM_NCDESTROY.
    if (gallery && !skin_gallery(gallery, options)) {
        ::DestroyWindow(gallery);
        return nullptr;
    }
    return gallery;
}

void show_page(HWND gallery, int page) {
    GalleryState* state = state_of(gallery);
    HWND tab = ::GetDlgItem(gallery, kIdTab);
    // Refuses everything out of order before touching a control, so a bad page number leaves the
    // display as it was.
    if (!state || !tab || page < 1 || page > 2) return;
    // After a click the tab is already selected, and only calls from code have to set it.
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so this does not lead back here.
    if (send(tab, TCM_GETCURSEL) != page - 1) send(tab, TCM_SETCURSEL, WPARAM(page - 1));
    // 3 - page is the other page: 2 for 1 and 1 for 2. It is hidden first, since both pages lie on
    // the same area.
    for (HWND control : page_controls(gallery, 3 - page)) ::ShowWindow(control, SW_HIDE);
    for (HWND control : page_controls(gallery, page)) ::ShowWindow(control, SW_SHOW);
    state->page = page;
    // The tab control's kept image still shows the other page.
    if (!state->plain) skin::mark_controls_dirty(gallery, true);
    ::RedrawWindow(tab, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

bool is_plain(HWND gallery) {
    const GalleryState* state = state_of(gallery);
    // False also for a window that is not a gallery.
    return state && state->plain;
}

int shown_page(HWND gallery) {
    const GalleryState* state = state_of(gallery);
    // 0 for a window that is not a gallery, otherwise 1 or 2.
    return state ? state->page : 0;
}

std::vector<HWND> page_controls(HWND gallery, int page) {
    std::vector<HWND> controls;
    HWND tab = ::GetDlgItem(gallery, kIdTab);
    if (!tab || page < 1 || page > 2) return controls;
    // The ids of a page run without a gap, 3101 to 3104 and 3201 to 3204. A new control has to
    // continue its page's run and move the page's last id, or it will be neither shown nor hidden.
    const int first = page == 1 ? kIdPageOneText : kIdPageTwoText;
    const int last = page == 1 ? kIdPageOneLast : kIdPageTwoLast;
    for (int id = first; id <= last; ++id)
        if (HWND control = ::GetDlgItem(tab, id)) controls.push_back(control);
    return controls;
}

// The list is built on the first call and lives to the end of the program, so the reference stays
// good. Each entry's function makes the control with id 1 at (10, 40) on the given parent, using
// objects that must outlive it. The final flag is true for the group box and the tab control, the
// two that skin_gallery passes to skin_container.
const std::vector<ControlKind>& control_kinds() {
    // Each alone at the same place on the window it is given.
    static const std::vector<ControlKind> kinds = {
        {"push button",
         [](HWND p, const GalleryObjects& o) {
             return make_push_button({p, 1, 10, 40, 90, 26}, o, "普通按钮", false);
         },
         false},
        {"default push button",
         [](HWND p, const GalleryObjects& o) {
             return make_push_button({p, 1, 10, 40, 90, 26}, o, "默认按钮", true);
         },
         false},
        {"check box",
         [](HWND p, const GalleryObjects& o) {
             return make_check_box({p, 1, 10, 40, 120, 20}, o, "自动复选框", true);
         },
         false},
        {"radio button",
         [](HWND p, const GalleryObjects& o) {
             return make_radio_button({p, 1, 10, 40, 120, 20}, o, "单选按钮", true, true);
         },
         false},
        {"group box (4 buttons in it)",
         [](HWND p, const GalleryObjects& o) {
             // The four buttons inside keep their gallery ids, as these are set by the maker and
             // not by the place.
             return make_group_box({p, 1, 10, 40, 280, 98}, o);
         },
         true},
        {"static text",
         [](HWND p, const GalleryObjects& o) {
             return make_static_text({p, 1, 10, 40, 200, 18}, o, "静态文本");
         },
         false},
        {"edit",
         [](HWND p, const GalleryObjects& o) {
             return make_edit({p, 1, 10, 40, 200, 22}, o, "单行编辑框");
         },
         false},
        {"multi-line edit (2 scroll bars)",
         [](HWND p, const GalleryObjects& o) {
             return make_multi_line_edit({p, 1, 10, 40, 280, 132}, o);
         },
         false},
        {"rich edit",
         [](HWND p, const GalleryObjects& o) {
             // Needs the rich edit library in the objects, like the gallery's own.
             return make_rich_edit({p, 1, 10, 40, 280, 96}, o);
         },
         false},
        {"simple combo box",
         [](HWND p, const GalleryObjects& o) {
             return make_combo({p, 1, 10, 40, 140, 112}, o, CBS_SIMPLE);
         },
         false},
        {"drop-down combo box",
         [](HWND p, const GalleryObjects& o) {
             return make_combo({p, 1, 10, 40, 140, 200}, o, CBS_DROPDOWN);
         },
         false},
        {"drop-down list combo box",
         [](HWND p, const GalleryObjects& o) {
             return make_combo({p, 1, 10, 40, 140, 200}, o, CBS_DROPDOWNLIST);
         },
         false},
        {"list box",
         [](HWND p, const GalleryObjects& o) {
             return make_list_box({p, 1, 10, 40, 140, 120}, o);
         },
         false},
        {"check list (list view)",
         [](HWND p, const GalleryObjects& o) {
             return make_check_list({p, 1, 10, 40, 142, 180}, o);
         },
         false},
        {"report list view with header",
         [](HWND p, const GalleryObjects& o) {
             return make_report_list({p, 1, 10, 40, 290, 136}, o);
         },
         false},
        {"tree view",
         [](HWND p, const GalleryObjects& o) {
             return make_tree_view({p, 1, 10, 40, 290, 148}, o);
         },
         false},
        {"trackbar with selection",
         [](HWND p, const GalleryObjects& o) {
             return make_trackbar({p, 1, 10, 40, 280, 34}, o, false, true);
         },
         false},
        {"vertical trackbar",
         [](HWND p, const GalleryObjects& o) {
             return make_trackbar({p, 1, 10, 40, 40, 200}, o, true, false);
         },
         false},
        {"progress bar",
         [](HWND p, const GalleryObjects& o) {
             return make_progress_bar({p, 1, 10, 40, 192, 18}, o, false, 60);
         },
         false},
        {"vertical progress bar",
         [](HWND p, const GalleryObjects& o) {
             return make_progress_bar({p, 1, 10, 40, 20, 200}, o, true, 35);
         },
         false},
        {"up-down with buddy edit",
         [](HWND p, const GalleryObjects& o) {
             // The buddy edit gets id 2, so it can be told from the up-down, which has id 1.
             return make_up_down({p, 1, 10, 40, 76, 22}, o, 2);
         },
         false},
        {"toolbar with a combo box",
         [](HWND p, const GalleryObjects& o) {
             return make_toolbar({p, 1, 10, 40, 480, 28}, o);
         },
         false},
        {"tab control (2 pages, 8 controls)",
         [](HWND p, const GalleryObjects& o) {
             // The four controls of the second page stay hidden: show_page switches pages only on
             // a gallery window.
             return make_tab_control({p, 1, 10, 40, 282, 240}, o);
         },
         true},
    };
    return kinds;
}

}  // namespace gallery
