#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace kelvane {

/// Whether a second processor is there to share work with.
inline bool CanShareWork() {
    return std::thread::hardware_concurrency() > 1;
}

/// Runs first here and second on a thread of its own at the same time, and returns once
/// both are done. Without a thread to be had, both run here, first then second. An
/// exception from either is thrown once both have ended (the first's when both throw).
template <typename First, typename Second> void RunBothHalves(First&& first, Second&& second) {
    std::exception_ptr secondFailure;
    std::thread thread;
    try {
        thread = std::thread([&] {
            try {
                second();
            } catch (...) {
                secondFailure = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        first();
        second();
        return;
    }
    try {
        first();
    } catch (...) {
        thread.join();
        throw;
    }
    thread.join();
    if (secondFailure) {
        std::rethrow_exception(secondFailure);
    }
}

/// Batches handed from the thread that makes them to one that works through them, so that
/// the two meet once a batch rather than once an item.
template <typename Item> class BatchQueue {
public:
    using Batch = std::vector<Item>;

    /// Hands a batch over; an empty one is dropped.
    void Push(Batch batch) {
        if (batch.empty()) {
            return;
        }
        {
            const std::lock_guard lock(mutex_);
            batches_.push_back(std::move(batch));
        }
        ready_.notify_one();
    }
    /// No more batches come; Pop gives the ones still waiting, then nothing.
    void Close() {
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_one();
    }
    /// The worker is to stop: Pop gives nothing from now on.
    void Cancel() {
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
            cancelled_ = true;
        }
        ready_.notify_one();
    }
    /// The next batch, waiting for it; nothing once closed and empty, or cancelled.
    std::optional<Batch> Pop() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return closed_ || !batches_.empty(); });
        if (cancelled_ || batches_.empty()) {
            return std::nullopt;
        }
        Batch batch = std::move(batches_.front());
        batches_.pop_front();
        return batch;
    }

    /// The next batch when one is waiting; nothing, at once, when none is.
    std::optional<Batch> TryPop() {
        const std::lock_guard lock(mutex_);
        if (cancelled_ || batches_.empty()) {
            return std::nullopt;
        }
        Batch batch = std::move(batches_.front());
        batches_.pop_front();
        return batch;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Batch> batches_;
    bool closed_ = false;
    bool cancelled_ = false;
};

/// A piece of work on a thread of its own, joined at the latest when this goes.
class BackgroundWork {
public:
    BackgroundWork() = default;
    ~BackgroundWork() { Join(); }
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    /// Starts work; false, running nothing, when no thread can be had.
    template <typename Work> bool Start(Work&& work) {
        try {
            thread_ = std::thread(std::forward<Work>(work));
            return true;
        } catch (const std::system_error&) {
            return false;
        }
    }
    bool Running() const { return thread_.joinable(); }
    /// Waits until the work is done.
    void Join() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }

private:
    std::thread thread_;
};

} // namespace kelvane
