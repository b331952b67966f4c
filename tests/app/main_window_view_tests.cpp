// The monitor's view of the main window keeps the bar's range and the
// position it set last instead of asking the control each step; what it
// answers must stay what the control holds.
#include "app/main_window.h"
#include "app/main_window_view.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace {

TEST(MainWindowView, AnswersWhatTheBarHoldsAfterEverySet) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
    HWND parent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 600, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(parent);
    app::ProgramObjects objects;
    ASSERT_TRUE(objects.progress_bar.create(parent, 10, 10, 500, 20));
    objects.progress_bar.set_range(0, 100);
    objects.progress_bar.set_position(7);
    app::MainWindow window(objects, detection::kToolTimeLimitMilliseconds);
    app::MainWindowView view(window);

    auto control_position = [&] { return int(::SendMessageA(objects.progress_bar.handle(), PBM_GETPOS, 0, 0)); };
    EXPECT_EQ(view.position(), 7) << "the first answer is read from the control";
    int low = -1, high = -1;
    view.range(low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 100);
    for (int set : {8, 80, 100, 130, -5, 42}) {
        view.set_position(set);
        EXPECT_EQ(view.position(), control_position()) << "set " << set;  // kept within the range, as the control does
    }
    ::DestroyWindow(parent);
}

}  // namespace
