// LineList::SortAhead: the lines of a list that is being filled are sorted on a second
// thread in batches, and the sorted batches merged as they come, so that when the list is
// switched to sorted mode only the last batch and a merge or two are left.
#include "Collation.h"
#include "LineList.h"
#include "StableSort.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace kelvane {

struct LineList::SortAhead::State {
    // A line and the position it was added at, which decides between equal lines.
    struct Entry {
        Span span;
        std::uint32_t position;
    };
    using Batch = std::vector<Entry>;
    struct Queued {
        Batch batch;
        bool inOrder = false; // sorted already, by the adding thread
    };
    // Big enough for the thread to be worth its start, small enough for the last batch,
    // sorted after the list is complete, to cost little.
    static constexpr std::size_t kBatch = 4096;

    // The adding thread's.
    Batch filling;
    std::uint32_t added = 0; // lines added through Add since the last reset
    bool active = true;      // false once sorting ahead has been given up

    // Shared, under the mutex.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Queued> queue;
    std::vector<Batch> spare; // batches sorted in, for the adding thread to fill again
    bool complete = false;    // every line has been queued
    bool stop = false;

    // The sorting thread's until it is joined. The list's bytes do not move while it runs.
    std::thread thread;
    const char* bytes = nullptr;
    Vector<Entry> sorted;
    Vector<Entry> scratch;
    std::vector<std::size_t> runEnds; // sorted holds sorted runs ending at these
    bool failed = false;

    bool Less(const Entry& a, const Entry& b) const {
        return EntryLess({bytes + a.span.offset, a.span.length},
                         {bytes + b.span.offset, b.span.length});
    }
    void Work();
    void Take(const Batch& batch, bool inOrder);
    void MergeLastTwo();
    // Sorts a batch on the calling thread; false, changing nothing, without room to.
    bool SortHere(Batch& batch) const;
};

void LineList::SortAhead::State::Work() {
    try {
        for (;;) {
            Queued next;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stop || complete || !queue.empty(); });
                if (stop) {
                    return;
                }
                if (queue.empty()) {
                    break;
                }
                next = std::move(queue.front());
                queue.pop_front();
            }
            Take(next.batch, next.inOrder);
            next.batch.clear();
            std::lock_guard lock(mutex);
            spare.push_back(std::move(next.batch));
        }
        while (runEnds.size() >= 2) {
            MergeLastTwo();
        }
    } catch (const std::bad_alloc&) {
        failed = true;
    }
}

void LineList::SortAhead::State::Take(const Batch& batch, bool inOrder) {
    const std::size_t begin = sorted.size();
    sorted.insert(sorted.end(), batch.begin(), batch.end());
    if (scratch.size() < sorted.size()) {
        scratch.resize(sorted.size());
    }
    // A batch holds its lines in the order they were added, so a stable sort of it by
    // text alone leaves equal lines in that order.
    if (!inOrder) {
        MergeSort(sorted.data() + begin, scratch.data(), batch.size(),
                  [this](const Entry& a, const Entry& b) { return Less(a, b); });
    }
    runEnds.push_back(sorted.size());
    // Runs are merged while the last is as long as the one before, as a binary counter
    // carries: every line takes part in a few merges only.
    while (runEnds.size() >= 2 && runEnds.back() - runEnds[runEnds.size() - 2] >=
                                      runEnds[runEnds.size() - 2] -
                                          (runEnds.size() > 2 ? runEnds[runEnds.size() - 3] : 0)) {
        MergeLastTwo();
    }
}

namespace {

// std::merge of a long run and a short one that follows it, with far fewer comparisons:
// the place of each of the short run's items in the long run is found by steps that double
// from the place of the one before, then halve. The last batch, merged when the list is
// complete, meets a run of all the others.
template <typename T, typename Less>
void MergeShortInto(const T* longRun, const T* longEnd, const T* shortRun, const T* shortEnd,
                    T* out, Less less) {
    for (; shortRun != shortEnd; ++shortRun) {
        const T* low = longRun;
        const T* high = longRun;
        for (std::ptrdiff_t step = 1; high != longEnd && !less(*shortRun, *high); step *= 2) {
            low = high + 1;
            high = longEnd - high > step ? high + step : longEnd;
        }
        const T* const place = std::upper_bound(low, high, *shortRun, less);
        out = std::copy(longRun, place, out);
        *out++ = *shortRun;
        longRun = place;
    }
    std::copy(longRun, longEnd, out);
}

} // namespace

bool LineList::SortAhead::State::SortHere(Batch& batch) const {
    try {
        Batch room(batch.size());
        MergeSort(batch.data(), room.data(), batch.size(),
                  [this](const Entry& a, const Entry& b) { return Less(a, b); });
        return true;
    } catch (const std::bad_alloc&) {
        return false; // the thread sorts it
    }
}

void LineList::SortAhead::State::MergeLastTwo() {
    const std::size_t end = runEnds.back();
    runEnds.pop_back();
    const std::size_t middle = runEnds.back();
    runEnds.pop_back();
    const std::size_t begin = runEnds.empty() ? 0 : runEnds.back();
    const auto at = [](Vector<Entry>& entries, std::size_t i) {
        return entries.begin() + static_cast<std::ptrdiff_t>(i);
    };
    const auto less = [this](const Entry& a, const Entry& b) { return Less(a, b); };
    // The earlier run's lines were added first: on ties the merge takes from it.
    if (middle - begin >= 8 * (end - middle)) {
        const Entry* const entries = sorted.data();
        MergeShortInto(entries + begin, entries + middle, entries + middle, entries + end,
                       scratch.data(), less);
    } else {
        std::merge(at(sorted, begin), at(sorted, middle), at(sorted, middle), at(sorted, end),
                   scratch.begin(), less);
    }
    std::copy(scratch.begin(), at(scratch, end - begin), at(sorted, begin));
    runEnds.push_back(end);
}

LineList::SortAhead::SortAhead(LineList& list) : list_(list), state_(std::make_unique<State>()) {}

LineList::SortAhead::~SortAhead() {
    Reset();
}

void LineList::SortAhead::Reset() {
    State& state = *state_;
    if (state.thread.joinable()) {
        {
            std::lock_guard lock(state.mutex);
            state.stop = true;
        }
        state.wake.notify_one();
        state.thread.join();
    }
    state_ = std::make_unique<State>();
}

void LineList::SortAhead::Add(std::string_view line) {
    State& state = *state_;
    // Once the thread reads the list's bytes they must stay where they are; and only lines
    // added here, at the end, can be sorted ahead.
    if (state.active &&
        (list_.sorted_ || static_cast<std::size_t>(list_.Count()) != state.added || list_.block_ ||
         (state.thread.joinable() && !list_.AddKeepsBytes(line.size())))) {
        Reset();
        state_->active = false;
    }
    list_.Add(line);
    State& now = *state_;
    if (!now.active) {
        return;
    }
    now.filling.push_back({list_.spans_.back(), now.added++});
    if (now.filling.size() < State::kBatch) {
        return;
    }
    State::Batch full = std::move(now.filling);
    {
        std::lock_guard lock(now.mutex);
        now.queue.push_back({std::move(full)});
        if (!now.spare.empty()) {
            now.filling = std::move(now.spare.back());
            now.spare.pop_back();
        }
    }
    now.filling.reserve(State::kBatch);
    if (now.thread.joinable()) {
        now.wake.notify_one();
        return;
    }
    try {
        now.bytes = list_.data_;
        // Room for as many lines as the list has room for, which is what it expects.
        now.sorted.reserve(list_.spans_.capacity());
        now.scratch.reserve(list_.spans_.capacity());
        now.thread = std::thread([&now] { now.Work(); });
    } catch (const std::exception&) {
        // No thread or no room: the list is sorted the usual way.
        Reset();
        state_->active = false;
    }
}

void LineList::SortAhead::SetSorted() {
    State& state = *state_;
    const auto lines = static_cast<std::size_t>(list_.Count());
    if (state.active && state.thread.joinable() && lines == state.added && !list_.sorted_ &&
        !list_.block_) {
        // The last batch and the one still waiting before it are sorted here, while the
        // thread works through those before them: this thread would only wait otherwise.
        State::Queued waiting;
        {
            std::lock_guard lock(state.mutex);
            if (!state.queue.empty()) {
                waiting = std::move(state.queue.back());
                state.queue.pop_back();
            }
        }
        waiting.inOrder = waiting.inOrder || state.SortHere(waiting.batch);
        const bool fillingInOrder = state.SortHere(state.filling);
        {
            std::lock_guard lock(state.mutex);
            if (!waiting.batch.empty()) {
                state.queue.push_back(std::move(waiting));
            }
            if (!state.filling.empty()) {
                state.queue.push_back({std::move(state.filling), fillingInOrder});
            }
            state.complete = true;
        }
        state.wake.notify_one();
        state.thread.join();
        if (PutInOrder()) {
            Reset();
            return;
        }
    }
    Reset();
    list_.SetSorted(true);
}

bool LineList::SortAhead::PutInOrder() {
    const State& state = *state_;
    const std::size_t lines = list_.spans_.size();
    if (state.failed || state.sorted.size() != lines || !list_.pending_.empty() ||
        !list_.recent_.empty()) {
        return false;
    }
    // Each line once, as it stands in the list: the sorted places replace the list's.
    std::vector<std::uint64_t> seen((lines + 63) / 64);
    for (const State::Entry& entry : state.sorted) {
        const std::size_t at = entry.position;
        if (at >= lines || (seen[at / 64] >> (at % 64) & 1) != 0 ||
            list_.spans_[at].offset != entry.span.offset ||
            list_.spans_[at].length != entry.span.length) {
            return false;
        }
        seen[at / 64] |= std::uint64_t{1} << (at % 64);
    }
    for (std::size_t i = 0; i < lines; ++i) {
        list_.spans_[i] = state.sorted[i].span;
    }
    list_.sorted_ = true;
    list_.unordered_ = false;
    return true;
}

} // namespace kelvane
