// Work that the detection monitor's thread hands to the UI thread. The
// window message that asks the UI thread to run it carries no pointer: any
// process on the desktop can send a window message, so the work waits in
// this queue, which belongs to the window and is filled only by this process.
#pragma once

#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>

namespace app {

class UiWorkQueue {
public:
    // Worker side: queues the work, calls `deliver` (which makes the UI
    // thread call run_pending, e.g. by SendMessage, and returns once it has),
    // then takes the work back if it never ran, so no reference to the
    // caller's frame stays behind (the window may already be gone).
    // Returns whether the work ran.
    bool run_through(const std::function<void()>& work, const std::function<void()>& deliver);

    // UI side: runs the work that is waiting; a message with nothing queued
    // (from another process, say) runs nothing.
    void run_pending();

private:
    enum class State { waiting, running, done };
    struct Entry {
        const std::function<void()>* work;
        State state;
    };
    std::mutex mutex_;
    std::condition_variable finished_;
    std::list<Entry> entries_;  // stable addresses while the lock is dropped
};

}  // namespace app
