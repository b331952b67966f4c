// What a starting copy of the program does about a copy that already runs
// in the user's session, decided from what the system answered about the
// session's one-copy mutex; plain C++ (app/one_copy.cpp asks the system).
#pragma once

namespace app {

// The one-copy mutex as a starting copy finds it.
enum class OneCopyLock {
    taken,            // this copy owns it: it is the running copy
    held_elsewhere,   // another copy owns it (or it exists and may not be opened)
    unavailable,      // no mutex to go by: this copy runs unguarded
};

// The answers of CreateMutex (whether a handle came back, and the last
// error when none did) and of a wait of no time on it. An abandoned mutex
// (its owner ended without releasing it: it crashed) counts as taken.
OneCopyLock one_copy_lock(bool opened, unsigned long create_error, unsigned long wait_result);

enum class OneCopyStep {
    run,                    // start the program
    show_the_running_copy,  // ask the running copy's window to show itself, then end
    look_again,             // the running copy has no window yet (or is ending): wait a little
    end,                    // gave up looking: end without doing anything
};

OneCopyStep next_one_copy_step(OneCopyLock lock, bool running_window_found, bool time_left);

// The system's values these decisions read (those of <windows.h>).
inline constexpr unsigned long kWaitObject0 = 0x00000000;
inline constexpr unsigned long kWaitAbandoned = 0x00000080;
inline constexpr unsigned long kWaitTimeout = 0x00000102;
inline constexpr unsigned long kErrorAccessDenied = 5;

}  // namespace app
