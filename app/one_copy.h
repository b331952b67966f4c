// One copy of the program at a time in a user session. The running copy
// owns a mutex in the session's namespace for as long as it runs; a later
// start finds it owned, asks the running copy's main window to show itself
// (a registered message without anything in it) and ends before it makes a
// window, a tray icon or the work folder. A copy that crashed leaves the
// mutex abandoned, which the next start takes as free.
#pragma once

#include "base/win_handles.h"

#include <windows.h>

namespace app {

inline constexpr wchar_t kOneCopyMutexName[] = L"Local\\Kucha.HwCheck.OneCopy";
inline constexpr wchar_t kShowRequestMessageName[] = L"Kucha.HwCheck.ShowMainWindow";

// What a start looks for; the program's own by default, others in tests.
struct OneCopyNames {
    const wchar_t* mutex = kOneCopyMutexName;
    const wchar_t* window_class = nullptr;  // the main window's class
    // How long a start waits for a running copy's window to appear (it may
    // be starting) or for a copy that is ending to let the mutex go.
    unsigned wait_milliseconds = 10000;
};

// Owns the one-copy mutex while this copy runs, and lets it go at the end.
class OneCopyGuard {
public:
    OneCopyGuard() = default;
    OneCopyGuard(const OneCopyGuard&) = delete;
    OneCopyGuard& operator=(const OneCopyGuard&) = delete;
    ~OneCopyGuard() { release(); }

    // True when this copy is to run (owning the mutex, or unguarded when
    // there is none to be had); false when another copy runs, which has
    // been asked to show itself if its window could be found in time.
    bool claim(const OneCopyNames& names);
    bool owns() const { return owned_; }
    void release();

private:
    win::unique_handle mutex_;
    bool owned_ = false;
};

// The message the running copy's main window answers by showing itself.
UINT show_request_message();

// Lets the show request through to `window` from a copy with fewer rights
// (Windows Vista on filter messages from lower integrity levels); the
// message carries nothing, so taking it from anyone is safe.
void accept_show_request_from_any_copy(HWND window, UINT message);

}  // namespace app
