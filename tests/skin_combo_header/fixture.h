// A skinned window holding the controls under test, a logging procedure
// put under each control before it is skinned (so the engine's procedure
// sits above it and what reaches the control's own procedure shows), and
// readers of the window's composite.
#pragma once

#include "skin/engine.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace combo_header_test {

class SkinnedControls : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The window the controls go in: 300 x 200 at (100, 100), not yet skinned.
    HWND parent() const { return parent_; }
    HWND child(const char* window_class, DWORD style, int x, int y, int w, int h, const char* text = "",
               HWND parent = nullptr);
    // Skins the parent, shows it and lets every paint run.
    std::size_t skin();
    skin::WindowSkinRecord& record() const { return skin::record_at(index_); }

    // Puts the logging procedure under the control's present one.
    static void watch(HWND control);
    // The messages the control's own procedure received since the last call.
    static std::vector<UINT> take_messages(HWND control);
    static bool received(const std::vector<UINT>& messages, UINT message);

    // A pixel of the composite, at a point in the control's window
    // coordinates; and of the bare skin behind it.
    COLORREF frame_pixel(HWND control, int x, int y) const;
    COLORREF skin_pixel(HWND control, int x, int y) const;

    static INT_PTR property(HWND window, const char* key) {
        return reinterpret_cast<INT_PTR>(::GetPropA(window, key));
    }

private:
    HWND parent_ = nullptr;
    std::size_t index_ = 0;
};

// `colour` at `alpha` over `ground` (0x00RRGGBB, as pixel_of gives them;
// colour as a COLORREF).
COLORREF blend(COLORREF ground, COLORREF colour, int alpha);
// Every channel within `tolerance`.
::testing::AssertionResult close_to(COLORREF actual, COLORREF expected, int tolerance = 4);
int brightness(COLORREF pixel);

}  // namespace combo_header_test
