#include "app/ui_work_queue.h"
#include "tests/test_time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

TEST(UiWorkQueue, WorkRunsDuringTheDelivery) {
    app::UiWorkQueue queue;
    int runs = 0;
    EXPECT_TRUE(queue.run_through([&] { ++runs; }, [&] { queue.run_pending(); }));
    EXPECT_EQ(runs, 1);
    queue.run_pending();  // nothing left behind
    EXPECT_EQ(runs, 1);
}

TEST(UiWorkQueue, UndeliveredWorkIsTakenBackAndNeverRunsLater) {
    // The window is gone: the delivery reaches nobody.
    app::UiWorkQueue queue;
    int runs = 0;
    EXPECT_FALSE(queue.run_through([&] { ++runs; }, [] {}));
    queue.run_pending();
    EXPECT_EQ(runs, 0);
}

// A UI thread that drains on request, as the window does on its message.
class UiThread {
public:
    UiThread(app::UiWorkQueue& queue) : queue_(queue), thread_([this] { loop(); }) {}
    ~UiThread() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    // Like SendMessage: returns once the UI thread has handled the request.
    void send() {
        std::unique_lock<std::mutex> lock(mutex_);
        const unsigned ticket = ++requested_;
        wake_.notify_all();
        handled_cv_.wait(lock, [&] { return handled_ >= ticket; });
    }

private:
    void loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return quit_ || requested_ > handled_; });
            if (requested_ > handled_) {
                lock.unlock();
                queue_.run_pending();
                lock.lock();
                ++handled_;
                handled_cv_.notify_all();
            } else if (quit_) {
                return;
            }
        }
    }
    app::UiWorkQueue& queue_;
    std::mutex mutex_;
    std::condition_variable wake_, handled_cv_;
    unsigned requested_ = 0, handled_ = 0;
    bool quit_ = false;
    std::thread thread_;
};

TEST(UiWorkQueue, WorkFromSeveralWorkersRunsOnTheUiThreadOnceEach) {
    app::UiWorkQueue queue;
    UiThread ui(queue);
    std::atomic<int> runs{0};
    std::atomic<int> off_ui_thread{0};
    std::thread::id ui_id;
    queue.run_through([&] { ui_id = std::this_thread::get_id(); }, [&] { ui.send(); });
    auto worker = [&] {
        for (int i = 0; i < 200; ++i) {
            EXPECT_TRUE(queue.run_through(
                [&] {
                    ++runs;
                    if (std::this_thread::get_id() != ui_id) ++off_ui_thread;
                },
                [&] { ui.send(); }));
        }
    };
    std::thread a(worker), b(worker);
    a.join();
    b.join();
    EXPECT_EQ(runs.load(), 400);
    EXPECT_EQ(off_ui_thread.load(), 0);
}

TEST(UiWorkQueue, DeliveryReturningWhileTheWorkStillRunsWaitsForIt) {
    // Work that pumps messages can let its own delivery return before it
    // ends; the worker must not leave (its frame holds the work) until then.
    app::UiWorkQueue queue;
    std::atomic<bool> started{false}, release{false}, returned{false};
    std::thread ui([&] {
        while (!started) queue.run_pending();
    });
    std::thread worker([&] {
        queue.run_through(
            [&] {
                started = true;
                while (!release) std::this_thread::yield();
            },
            [&] {
                while (!started) std::this_thread::yield();  // the delivery "returns early"
            });
        returned = true;
    });
    while (!started) std::this_thread::yield();
    // Time for a worker that wrongly leaves early to do so.
    std::this_thread::sleep_for(std::chrono::milliseconds(hw_test::scaled_ms(50)));
    EXPECT_FALSE(returned.load());
    release = true;
    worker.join();
    ui.join();
    EXPECT_TRUE(returned.load());
}

}  // namespace
