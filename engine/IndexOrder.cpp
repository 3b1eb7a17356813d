#include "IndexOrder.h"

#include "Collation.h"
#include "base/Tuning.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kelvane {

std::size_t PlaceInOrder(const LineList& list, std::string_view line) {
    std::size_t low = 0;
    std::size_t high = static_cast<std::size_t>(list.Count());
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (EntryLess(line, list.View(static_cast<int>(middle)))) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

LineOrder CollationOrder(const char* bytes, const LineSpan* lines, std::size_t count) {
    LineOrder order(count);
    for (std::size_t i = 0; i < count; ++i) {
        order[i] = static_cast<std::uint32_t>(i);
    }
    std::stable_sort(order.begin(), order.end(), [bytes, lines](std::uint32_t a, std::uint32_t b) {
        return EntryLess({bytes + lines[a].offset, lines[a].length},
                         {bytes + lines[b].offset, lines[b].length});
    });
    return order;
}

bool HoldsEachOnce(const LineOrder& order, std::size_t count) {
    if (order.size() != count) {
        return false;
    }
    std::vector<bool> seen(count);
    for (const std::uint32_t at : order) {
        if (at >= count || seen[at]) {
            return false;
        }
        seen[at] = true;
    }
    return true;
}

namespace {

bool Less(const SortAhead::Entry& a, const SortAhead::Entry& b) {
    return EntryLess({a.text, a.length}, {b.text, b.length});
}

} // namespace

SortAhead::SortAhead(LineList& index, std::size_t expected)
    : index_(index), ahead_(!index.Sorted() && index.Count() == 0), expected_(expected) {}

SortAhead::~SortAhead() {
    queue_.Cancel();
    sorter_.Join();
}

void SortAhead::Add(std::string_view entry) {
    index_.Add(entry);
    if (!ahead_) {
        return;
    }
    constexpr std::size_t kChunk = std::size_t{4} << 20;
    if (chunks_.empty() || chunks_.back().capacity() - chunks_.back().size() < entry.size()) {
        chunks_.emplace_back().reserve(std::max(kChunk, entry.size()));
    }
    std::vector<char, HugePageAllocator<char>>& chunk = chunks_.back();
    const std::size_t at = chunk.size();
    chunk.resize(at + entry.size());
    const char* const copy =
        std::copy(entry.begin(), entry.end(), chunk.data() + at) - entry.size();
    filling_.push_back(Entry{copy, static_cast<std::uint32_t>(entry.size()), added_++});
    if (filling_.size() < CurrentTuning().sortAheadBatch) {
        return;
    }
    if (!sorter_.Running() && !sorter_.Start([this] { Sort(); })) {
        ahead_ = false; // no thread: the list is sorted the usual way
        return;
    }
    queue_.Push(std::move(filling_));
    filling_ = spare_.TryPop().value_or(std::vector<Entry>{});
    filling_.clear();
}

void SortAhead::SetSorted() {
    if (!ahead_ || !sorter_.Running()) {
        index_.SetSorted(true);
        return;
    }
    // The last batch is sorted here while the thread works through those before it: this
    // thread would only wait otherwise.
    std::stable_sort(filling_.begin(), filling_.end(), Less);
    queue_.Push(std::move(filling_));
    queue_.Close();
    sorter_.Join();
    if (sortFailed_ || static_cast<std::size_t>(index_.Count()) != added_) {
        index_.SetSorted(true);
        return;
    }
    LineOrder order(sorted_.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = sorted_[i].position;
    }
    index_.SetSortedInOrder(order);
}

// On the sorting thread: each batch is sorted and added as a run; runs are merged while
// the last is as long as the one before, as a binary counter carries, so that every entry
// takes part in a few merges only.
void SortAhead::Sort() {
    try {
        Entries scratch;
        std::vector<std::size_t> runEnds;
        sorted_.reserve(expected_);
        scratch.reserve(expected_);
        while (auto batch = queue_.Pop()) {
            // A batch holds its entries in the order they were added, so a stable sort of
            // it by text alone leaves equal entries in that order.
            if (!std::is_sorted(batch->begin(), batch->end(), Less)) {
                std::stable_sort(batch->begin(), batch->end(), Less);
            }
            sorted_.insert(sorted_.end(), batch->begin(), batch->end());
            spare_.Push(std::move(*batch));
            runEnds.push_back(sorted_.size());
            while (runEnds.size() >= 2 &&
                   runEnds.back() - runEnds[runEnds.size() - 2] >=
                       runEnds[runEnds.size() - 2] -
                           (runEnds.size() > 2 ? runEnds[runEnds.size() - 3] : 0)) {
                Merge(scratch, runEnds);
            }
        }
        while (runEnds.size() >= 2) {
            Merge(scratch, runEnds);
        }
    } catch (const std::bad_alloc&) {
        sortFailed_ = true;
    }
}

// Merges the last two runs of sorted_ into one.
void SortAhead::Merge(Entries& scratch, std::vector<std::size_t>& runEnds) {
    const std::size_t end = runEnds.back();
    runEnds.pop_back();
    const std::size_t middle = runEnds.back();
    runEnds.pop_back();
    const std::size_t begin = runEnds.empty() ? 0 : runEnds.back();
    const auto at = [this](std::size_t i) {
        return sorted_.begin() + static_cast<std::ptrdiff_t>(i);
    };
    scratch.resize(end - begin);
    // std::merge takes from the first range on ties: the earlier run's entries came first.
    std::merge(at(begin), at(middle), at(middle), at(end), scratch.begin(), Less);
    std::copy(scratch.begin(), scratch.end(), at(begin));
    runEnds.push_back(end);
}

} // namespace kelvane
