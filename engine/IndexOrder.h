#pragma once

#include "LineList.h"
#include "base/Concurrency.h"
#include "base/MemoryAdvice.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kelvane {

/// Where a line goes in a list in sorted mode: after every line that compares equal to
/// it, as each was added earlier.
std::size_t PlaceInOrder(const LineList& list, std::string_view line);

/// The lines at these places of bytes, sorted stably by collation.
LineOrder CollationOrder(const char* bytes, const LineSpan* lines, std::size_t count);

/// Whether order holds each of count positions once.
bool HoldsEachOnce(const LineOrder& order, std::size_t count);

/// Sorts the index entries of a scan on a second thread while the scan adds them, batch by
/// batch, so that switching the index list to sorted mode afterwards has little left to do.
/// The list is to be changed through it alone until then; an entry added past it is
/// noticed, and the list is then sorted the usual way.
class SortAhead {
public:
    /// expected: about how many entries will come, for room set aside at once.
    SortAhead(LineList& index, std::size_t expected);
    /// Drops what was sorted and waits for the sorting thread.
    ~SortAhead();
    SortAhead(const SortAhead&) = delete;
    SortAhead& operator=(const SortAhead&) = delete;

    /// The index list's Add; the entry is then sorted ahead.
    void Add(std::string_view entry);
    /// The index list's SetSorted(true), in the order found ahead.
    void SetSorted();

    struct Entry {
        const char* text;
        std::uint32_t length;
        std::uint32_t position; // where it was added, which decides between equal entries
    };

private:
    void StartSorting();
    void Sort();
    using Entries = std::vector<Entry, HugePageAllocator<Entry>>;
    void Merge(Entries& scratch, std::vector<std::size_t>& runEnds);

    LineList& index_;
    bool ahead_;
    std::size_t expected_;
    // Copies of the entries, in blocks that are never moved.
    std::vector<std::vector<char, HugePageAllocator<char>>> chunks_;
    std::vector<Entry> filling_;
    std::uint32_t added_ = 0;
    BatchQueue<Entry> queue_;
    BatchQueue<Entry> spare_;                             // batches sorted in, to be filled again
    std::vector<Entry, HugePageAllocator<Entry>> sorted_; // the sorting thread's until joined
    bool sortFailed_ = false;
    BackgroundWork sorter_;
};

} // namespace kelvane
