// A skinned window with standard controls on it, for the control skinners'
// tests: each control can have a logging procedure put under the engine's
// (the messages its own procedure gets), and the window's composite, where
// every skinned control mirrors its look, is read back.
#pragma once

#include "skin/engine.h"
#include "tests/skin/support.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

namespace control_test {

// Puts a logging procedure in front of the control's own; call it before
// the control is skinned so that the engine's procedure sits above it.
void log_messages(HWND control);
// What the control's own procedure received since the last take; the log
// of a destroyed control stays readable.
std::vector<UINT> take_messages(HWND control);
bool received(const std::vector<UINT>& messages, UINT message);

// The pixels of an area of a DC, row by row.
std::vector<COLORREF> pixels(HDC dc, const RECT& area);

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The test's top-level window, 400 x 300, made on first use.
    HWND top();
    HWND add(const char* window_class, DWORD style, int x, int y, int width, int height, const char* text = "");
    // Skins the window, shows it and lets it compose.
    std::size_t skin();
    skin::WindowSkinRecord& record() { return skin::record_at(index_); }

    // A control's area (x, y, w, h in its own window coordinates, the whole
    // control when w is 0) in the window's composite or its rendered skin.
    std::vector<COLORREF> composite(HWND control, RECT area = {});
    std::vector<COLORREF> background(HWND control, RECT area = {});
    COLORREF composite_pixel(HWND control, int x, int y);
    COLORREF background_pixel(HWND control, int x, int y);
    // Fills a control's part of the composite with one colour, to see
    // whether the next step paints it again.
    void paint_over(HWND control, COLORREF colour);
    // A control's pixel as it is on the screen now.
    static COLORREF screen_pixel(HWND control, int x, int y);
    // Paints a control now, as a WM_PAINT would.
    static void redraw(HWND control);

    static std::size_t list_position(HWND control);
    static std::size_t owner_index(HWND control);

private:
    RECT in_window(HWND control, RECT area) const;

    HWND top_ = nullptr;
    std::size_t index_ = 0;
};

}  // namespace control_test
