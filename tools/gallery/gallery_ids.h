// What the control gallery, its tests and the measuring tools name its
// window and controls by, and how they find a control; header only, so a
// poking tool can use it without linking the gallery.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace gallery {

inline constexpr wchar_t kGalleryClass[] = L"HwControlGallery";
inline constexpr char kGalleryTitle[] = "控件样例 - 酷查一键检测硬件";
inline constexpr char kTitlePrefix[] = "控件样例";

// Window size and place unless told otherwise.
inline constexpr int kGalleryWidth = 900;
inline constexpr int kGalleryHeight = 640;
inline constexpr int kGalleryX = 40;
inline constexpr int kGalleryY = 40;

// Control ids, clear of the ids controls give their own parts (a combo
// box's edit is 1001, its list 1000). The group box's and the tab control's
// controls are children of those, the toolbar's combo box a child of the
// toolbar; find_control looks in all of them.
enum ControlId : int {
    kIdPushButton = 3001,
    kIdDefaultButton,
    kIdDialogButton,
    kIdGroupBox,
    kIdCheckBox,  // in the group box
    kIdDisabledCheckBox,
    kIdRadioOne,
    kIdRadioTwo,
    kIdStaticText,
    kIdEdit,
    kIdMultiLineEdit,
    kIdRichEdit,
    kIdSimpleCombo,
    kIdDropDownCombo,
    kIdDropListCombo,
    kIdListBox,
    kIdCheckList,
    kIdReportList,
    kIdTreeView,
    kIdTrackbar,
    kIdVerticalTrackbar,
    kIdProgressBar,
    kIdVerticalProgressBar,
    kIdUpDown,
    kIdUpDownBuddy,
    kIdToolbar,
    kIdToolbarCombo,  // on the toolbar
    kIdTab,
    kIdHintText,
    kIdTrackbarText,
    // On the tab control, first page.
    kIdPageOneText = 3101,
    kIdPageOneCheckBox,
    kIdPageOneEdit,
    kIdPageOneButton,
    kIdPageOneLast = kIdPageOneButton,
    // Second page.
    kIdPageTwoText = 3201,
    kIdPageTwoTrackbar,
    kIdPageTwoProgressBar,
    kIdPageTwoCheckBox,
    kIdPageTwoLast = kIdPageTwoCheckBox,
};

// Toolbar button commands.
enum ToolbarCommand : int {
    kCmdNew = 4001,
    kCmdOpen,
    kCmdSave,    // disabled
    kCmdBold,    // check button, checked
    kCmdExport,  // drop-down button
};

// The controls the measuring scripts name, by their names there; other
// controls by their ids in decimal. 0 for neither.
inline int control_id_by_name(const char* name) {
    const struct {
        const char* name;
        int id;
    } names[] = {{"push-button", kIdPushButton},         {"check-box", kIdCheckBox},
                 {"list-box", kIdListBox},               {"multi-line-edit", kIdMultiLineEdit},
                 {"tree-view", kIdTreeView},             {"tab", kIdTab}};
    for (const auto& entry : names)
        if (std::strcmp(name, entry.name) == 0) return entry.id;
    return std::atoi(name);
}

// A control of the gallery by id, wherever it sits: on the window, in the
// group box, on the tab control or on the toolbar.
inline HWND find_control(HWND gallery, int id) {
    if (HWND direct = ::GetDlgItem(gallery, id)) return direct;
    for (int holder : {kIdGroupBox, kIdTab, kIdToolbar})
        if (HWND inner = ::GetDlgItem(::GetDlgItem(gallery, holder), id)) return inner;
    return nullptr;
}

}  // namespace gallery
