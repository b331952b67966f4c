// A skinned window to put containers on, and a logging procedure put under
// the engine's: what a control's own procedure received, in order.
#pragma once

#include "skin/engine.h"
#include "tests/skin/support.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

namespace container_test {

struct Logged {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

// Puts the logger in front of the window's own procedure; call it before
// the engine takes the window, so the engine's procedure sits above it.
void log_messages(HWND window);
// The logger's procedure, as the engine must keep it in its chain.
WNDPROC logging_proc();
const std::vector<Logged>& logged(HWND window);
bool saw(HWND window, UINT message);
void clear_logs();

// A plain child window class with nothing of its own.
HWND make_panel(HWND parent, int x, int y, int w, int h, DWORD style = 0);

class SkinnedParent : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void show();
    skin::WindowSkinRecord& record() { return skin::record_at(index_); }
    // The composite and the bare skin at a point of a child (its client
    // coordinates).
    COLORREF composite_at(HWND child, int x, int y);
    COLORREF skin_at(HWND child, int x, int y);
    HWND child(const char* window_class, const char* text, DWORD style, int x, int y, int w, int h,
               HWND parent = nullptr);

    HWND window_ = nullptr;
    std::size_t index_ = 0;
};

}  // namespace container_test
