// A skinned window for the edit and list-family tests. Every control made
// here gets a logging procedure under the engine's (in the manner of
// Wine's message-sequence tests), so a test sees what reaches the control's
// own procedure.
#pragma once

#include "skin/engine.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

namespace edits_test {

struct Seen {
    HWND window;
    UINT message;
    WPARAM wparam;
};
// What reached the controls' own procedures since the last forget().
std::vector<Seen>& seen();
void forget();
bool saw(HWND window, UINT message);
// The logging procedure, as it sits under the engine's.
WNDPROC logging_procedure();

class SkinnedParent : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A child of the skinned window with the logging procedure.
    HWND child(const char* window_class, DWORD style, DWORD ex_style, int x, int y, int w, int h,
               const char* text = "");
    skin::WindowSkinRecord& record() { return skin::record_at(index_); }
    // Pixels of the composite and of the skin behind it, at a point of a
    // control's window rectangle; and of the control's window DC.
    COLORREF frame_pixel(HWND control, int x, int y);
    COLORREF background_pixel(HWND control, int x, int y);
    COLORREF screen_pixel(HWND control, int x, int y);
    // The composite under a window (an overlay), to compare two paints.
    std::vector<COLORREF> frame_pixels(HWND window);
    // Repaints the control's frame and client at once.
    static void repaint(HWND control);
    // Opaque control washes make the engine's fills exact colours.
    static void set_wash(HWND control, COLORREF colour);
    static INT_PTR property(HWND window, const char* key);

    HWND window_ = nullptr;
    std::size_t index_ = 0;
};

// Transparent mode (the program's setting) unless a test says otherwise.
void set_transparent_mode(bool on);

}  // namespace edits_test
