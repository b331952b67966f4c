#include "app/tray_icon.h"
#include "resources/blobs.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

namespace {

TEST(Tray, EventKinds) {
    EXPECT_EQ(app::tray_event_kind(WM_LBUTTONUP), app::kTrayLeftUp);
    EXPECT_EQ(app::tray_event_kind(WM_LBUTTONDBLCLK), app::kTrayLeftDoubleClick);
    EXPECT_EQ(app::tray_event_kind(WM_RBUTTONUP), app::kTrayContextMenu);
    EXPECT_EQ(app::tray_event_kind(WM_CONTEXTMENU), app::kTrayContextMenu);
    EXPECT_EQ(app::tray_event_kind(WM_MOUSEMOVE), app::kTrayNone);
}

TEST(Tray, TooltipIsCutWithoutSplittingACharacter) {
    EXPECT_EQ(app::cut_tooltip("酷查一键检测硬件", 62), "酷查一键检测硬件");
    const Text long_tip(61, 'a');
    EXPECT_EQ(app::cut_tooltip(long_tip + "查", 62), long_tip);  // the double-byte character does not fit
    EXPECT_EQ(app::cut_tooltip(long_tip + "ab", 62), long_tip + "a");
}

TEST(Tray, IconFromTheEmbeddedIcoFile) {
    const ResourceBlob ico = resources::blob(IDR_TRAY_ICO);
    ASSERT_EQ(ico.size, 4286u);
    win::unique_hicon icon = app::icon_from_ico_bytes(ico);
    ASSERT_TRUE(icon);
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(icon.get(), &info));
    BITMAP colour{};
    ::GetObjectA(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, 32);
    EXPECT_EQ(colour.bmHeight, 32);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
}

TEST(Tray, BrokenIcoBytesGiveNoIcon) {
    const std::uint8_t header_only[] = {0, 0, 1, 0, 1, 0};
    std::uint8_t entry_past_end[6 + 16] = {0, 0, 1, 0, 1, 0, 32, 32};
    entry_past_end[6 + 8] = 0xFF;   // 255 bytes...
    entry_past_end[6 + 12] = 0x16;  // ...at offset 22, beyond the file
    EXPECT_FALSE(app::icon_from_ico_bytes({"", header_only, sizeof header_only}));
    EXPECT_FALSE(app::icon_from_ico_bytes({"", entry_past_end, sizeof entry_past_end}));
    EXPECT_FALSE(app::icon_from_ico_bytes({}));
}

}  // namespace
