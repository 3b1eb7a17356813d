#include "IndexOrder.h"

#include "Collation.h"
#include "base/StableSort.h"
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

std::vector<std::uint32_t> CollationOrder(const std::vector<std::string_view>& lines) {
    std::vector<std::uint32_t> order(lines.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<std::uint32_t>(i);
    }
    SortStably(order, [&lines](std::uint32_t a, std::uint32_t b) {
        return EntryLess(lines[a], lines[b]);
    });
    return order;
}

bool IsCollationOrder(const std::vector<std::string_view>& lines,
                      const std::vector<std::uint32_t>& order) {
    if (order.size() != lines.size()) {
        return false;
    }
    std::vector<bool> seen(lines.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::uint32_t at = order[i];
        if (at >= lines.size() || seen[at]) {
            return false;
        }
        seen[at] = true;
        if (i == 0) {
            continue;
        }
        // Each line after the one before, and after it too among equals when added later.
        const int compared = CompareEntries(lines[order[i - 1]], lines[at]);
        if (compared > 0 || (compared == 0 && order[i - 1] > at)) {
            return false;
        }
    }
    return true;
}

SortAhead::SortAhead(LineList& index)
    : index_(index), ahead_(!index.Sorted() && index.Count() == 0) {}

SortAhead::~SortAhead() {
    queue_.Cancel();
    sorter_.Join();
}

void SortAhead::Add(std::string_view entry) {
    index_.Add(entry);
    if (!ahead_) {
        return;
    }
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    if (chunks_.empty() || kChunk - chunkUsed_ < entry.size()) {
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(std::max(kChunk, entry.size())));
        chunkUsed_ = 0;
    }
    char* const copy = chunks_.back().get() + chunkUsed_;
    std::memcpy(copy, entry.data(), entry.size());
    chunkUsed_ += entry.size();
    filling_.push_back(Entry{copy, static_cast<std::uint32_t>(entry.size()), added_++});
    if (filling_.size() < CurrentTuning().sortAheadBatch) {
        return;
    }
    if (!sorter_.Running() && !sorter_.Start([this] { Sort(); })) {
        ahead_ = false; // no thread: the list is sorted the usual way
        return;
    }
    queue_.Push(std::move(filling_));
    filling_ = {};
}

void SortAhead::SetSorted() {
    if (!ahead_ || !sorter_.Running()) {
        index_.SetSorted(true);
        return;
    }
    queue_.Push(std::move(filling_));
    queue_.Close();
    sorter_.Join();
    if (sortFailed_) {
        index_.SetSorted(true);
        return;
    }
    std::vector<std::uint32_t> order(sorted_.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = sorted_[i].position;
    }
    index_.SetSortedInOrder(order);
}

namespace {

bool Less(const SortAhead::Entry& a, const SortAhead::Entry& b) {
    return EntryLess({a.text, a.length}, {b.text, b.length});
}

} // namespace

// On the sorting thread: each batch is sorted and added as a run; runs are merged while
// the last is as long as the one before, as a binary counter carries, so that every entry
// takes part in a few merges only.
void SortAhead::Sort() {
    try {
        std::vector<Entry> scratch;
        std::vector<std::size_t> runEnds;
        while (auto batch = queue_.Pop()) {
            scratch.resize(batch->size());
            // A batch holds its entries in the order they were added, so a stable sort of
            // it by text alone leaves equal entries in that order.
            MergeSort(batch->data(), scratch.data(), batch->size(), Less);
            sorted_.insert(sorted_.end(), batch->begin(), batch->end());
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
void SortAhead::Merge(std::vector<Entry>& scratch, std::vector<std::size_t>& runEnds) {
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
