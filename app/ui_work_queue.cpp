#include "app/ui_work_queue.h"

namespace app {

bool UiWorkQueue::run_through(const std::function<void()>& work, const std::function<void()>& deliver) {
    std::list<Entry>::iterator entry;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        entry = entries_.insert(entries_.end(), Entry{&work, State::waiting});
    }
    deliver();
    std::unique_lock<std::mutex> lock(mutex_);
    // The UI thread may have taken the work up while handling another
    // message and still be running it (work that pumps messages lets the
    // delivery return early): it refers to this frame, so wait for it.
    finished_.wait(lock, [&] { return entry->state != State::running; });
    const bool ran = entry->state == State::done;
    entries_.erase(entry);
    return ran;
}

void UiWorkQueue::run_pending() {
    for (;;) {
        Entry* next = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (Entry& entry : entries_) {
                if (entry.state == State::waiting) {
                    entry.state = State::running;
                    next = &entry;
                    break;
                }
            }
        }
        if (!next) return;
        (*next->work)();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            next->state = State::done;
        }
        finished_.notify_all();
    }
}

}  // namespace app
