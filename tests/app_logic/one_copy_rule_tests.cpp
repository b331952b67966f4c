// Whether a starting copy runs, shows the running copy or waits for it.
#include "app/one_copy_rule.h"

#include <gtest/gtest.h>

namespace {

using app::OneCopyLock;
using app::OneCopyStep;

TEST(OneCopyRule, LockFromTheSystemsAnswers) {
    const unsigned long kWaitFailed = 0xFFFFFFFF, kErrorInvalidHandle = 6;
    struct Case {
        bool opened;
        unsigned long create_error, wait_result;
        OneCopyLock lock;
    } const cases[] = {
        {true, 0, app::kWaitObject0, OneCopyLock::taken},
        // Its owner ended without letting it go (crashed): free to take.
        {true, 183, app::kWaitAbandoned, OneCopyLock::taken},
        {true, 183, app::kWaitTimeout, OneCopyLock::held_elsewhere},
        {true, 0, kWaitFailed, OneCopyLock::unavailable},
        // Made by a copy with other rights: it exists, so a copy runs.
        {false, app::kErrorAccessDenied, kWaitFailed, OneCopyLock::held_elsewhere},
        // The name taken by another kind of object: nothing to go by.
        {false, kErrorInvalidHandle, kWaitFailed, OneCopyLock::unavailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.opened << " " << c.create_error << " " << c.wait_result);
        EXPECT_EQ(app::one_copy_lock(c.opened, c.create_error, c.wait_result), c.lock);
    }
}

TEST(OneCopyRule, OnlyALockHeldElsewhereKeepsThisCopyFromRunning) {
    for (const bool window : {false, true})
        for (const bool time_left : {false, true}) {
            EXPECT_EQ(app::next_one_copy_step(OneCopyLock::taken, window, time_left), OneCopyStep::run);
            EXPECT_EQ(app::next_one_copy_step(OneCopyLock::unavailable, window, time_left), OneCopyStep::run);
        }
    EXPECT_EQ(app::next_one_copy_step(OneCopyLock::held_elsewhere, true, true), OneCopyStep::show_the_running_copy);
    EXPECT_EQ(app::next_one_copy_step(OneCopyLock::held_elsewhere, true, false), OneCopyStep::show_the_running_copy);
    EXPECT_EQ(app::next_one_copy_step(OneCopyLock::held_elsewhere, false, true), OneCopyStep::look_again);
    EXPECT_EQ(app::next_one_copy_step(OneCopyLock::held_elsewhere, false, false), OneCopyStep::end);
}

}  // namespace
