/*
 * Decides whether this start may run by looping over a named mutex and the running copy's window.
 * Each round of claim gathers what the system answers, lets the rule functions turn it into a
 * step, and then runs, signals the other copy, gives up or waits for another round. Ownership is
 * kept in owned_, so release gives back only a mutex that was taken.
 */
#include "app/one_copy.h"

#include "app/one_copy_rule.h"
#include "base/dynamic_api.h"

namespace app {

static_assert(kWaitObject0 == WAIT_OBJECT_0 && kWaitAbandoned == WAIT_ABANDONED && kWaitTimeout == WAIT_TIMEOUT &&
              kErrorAccessDenied == ERROR_ACCESS_DENIED);

namespace {

// Between looks for the running copy's window a start waits on the mutex,
// so a copy that ends meanwhile hands it over at once.
const DWORD kLookInterval = 100;

void ask_to_show(HWND running, UINT message) {
    // The running copy may bring its window to the front: this copy was
    // just started by the user, so it may pass that right on.
    DWORD process = 0;
    ::GetWindowThreadProcessId(running, &process);
    ::AllowSetForegroundWindow(process);
    DWORD_PTR answer = 0;
    ::SendMessageTimeoutW(running, message, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 5000, &answer);
}

}  // namespace

bool OneCopyGuard::claim(const OneCopyNames& names) {
    release();
    const DWORD start = ::GetTickCount();
    for (;;) {
        DWORD create_error = ERROR_SUCCESS;
        // A handle is kept across rounds; only a failed creation, such as access denied, is tried
        // again.
        if (!mutex_) {
            mutex_.reset(::CreateMutexW(nullptr, FALSE, names.mutex));
            // Read at once, before another system call can replace the error.
            create_error = ::GetLastError();
        }
        DWORD waited = WAIT_FAILED;
        if (mutex_) waited = ::WaitForSingleObject(mutex_.get(), 0);
        const OneCopyLock lock = one_copy_lock(bool(mutex_), create_error, waited);
        // A null class would make FindWindow match any window, so it is not called then.
        HWND running = lock == OneCopyLock::held_elsewhere && names.window_class
                           ? ::FindWindowW(names.window_class, nullptr)
                           : nullptr;
        // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFF00 to 0x00000100
        // gives 512 ms.
        const bool time_left = ::GetTickCount() - start < names.wait_milliseconds;
        switch (next_one_copy_step(lock, running != nullptr, time_left)) {
        case OneCopyStep::run:
            // An unavailable mutex also leads here, and then there is nothing to release.
            owned_ = lock == OneCopyLock::taken;
            return true;
        case OneCopyStep::show_the_running_copy:
            ask_to_show(running, show_request_message());
            return false;
        case OneCopyStep::end:
            return false;
        case OneCopyStep::look_again:
            if (mutex_) {
                const DWORD result = ::WaitForSingleObject(mutex_.get(), kLookInterval);
                // This wait has already acquired the mutex, so ownership is recorded here without
                // another round.
                if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) {
                    owned_ = true;
                    return true;
                }
            } else {
                ::Sleep(kLookInterval);
            }
            break;
        }
    }
}

void OneCopyGuard::release() {
    // A mutex can be released only by the thread that owns it, and before its handle is closed.
    if (owned_) ::ReleaseMutex(mutex_.get());
    owned_ = false;
    mutex_.reset();
}

UINT show_request_message() { return ::RegisterWindowMessageW(kShowRequestMessageName); }

void accept_show_request_from_any_copy(HWND window, UINT message) {
    const DWORD kAllow = 1;  // MSGFLT_ALLOW (Windows 7), MSGFLT_ADD (Vista)
    using PerWindowFn = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
    using PerProcessFn = BOOL(WINAPI*)(UINT, DWORD);
    if (auto per_window = win::loaded_module_function<PerWindowFn>("user32.dll", "ChangeWindowMessageFilterEx")) {
        per_window(window, message, kAllow, nullptr);
    } else if (auto per_process = win::loaded_module_function<PerProcessFn>("user32.dll", "ChangeWindowMessageFilter")) {
        per_process(message, kAllow);
    }
}

}  // namespace app
