#include "app/one_copy_rule.h"

namespace app {

OneCopyLock one_copy_lock(bool opened, unsigned long create_error, unsigned long wait_result) {
    // A mutex made by a copy running with other rights (elevated, say) exists
    // but may not be opened by this one.
    if (!opened) return create_error == kErrorAccessDenied ? OneCopyLock::held_elsewhere : OneCopyLock::unavailable;
    switch (wait_result) {
    case kWaitObject0:
    case kWaitAbandoned: return OneCopyLock::taken;
    case kWaitTimeout: return OneCopyLock::held_elsewhere;
    default: return OneCopyLock::unavailable;
    }
}

OneCopyStep next_one_copy_step(OneCopyLock lock, bool running_window_found, bool time_left) {
    if (lock != OneCopyLock::held_elsewhere) return OneCopyStep::run;
    if (running_window_found) return OneCopyStep::show_the_running_copy;
    return time_left ? OneCopyStep::look_again : OneCopyStep::end;
}

}  // namespace app
