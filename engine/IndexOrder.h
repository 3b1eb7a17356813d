#pragma once

#include "LineList.h"
#include "base/Concurrency.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kelvane {

/// Where a line goes in a list in sorted mode: after every line that compares equal to
/// it, as each was added earlier.
std::size_t PlaceInOrder(const LineList& list, std::string_view line);

/// The order that switching sorted mode on gives the lines: their positions, sorted stably
/// by collation.
std::vector<std::uint32_t> CollationOrder(const std::vector<std::string_view>& lines);

/// Whether order is exactly what CollationOrder gives for these lines.
bool IsCollationOrder(const std::vector<std::string_view>& lines,
                      const std::vector<std::uint32_t>& order);

/// Sorts the index entries of a scan on a second thread while the scan adds them, batch by
/// batch, so that switching the index list to sorted mode afterwards has little left to do.
class SortAhead {
public:
    explicit SortAhead(LineList& index);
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
    void Merge(std::vector<Entry>& scratch, std::vector<std::size_t>& runEnds);

    LineList& index_;
    bool ahead_;
    std::vector<std::unique_ptr<char[]>> chunks_; // copies of the entries, never moved
    std::size_t chunkUsed_ = 0;
    std::vector<Entry> filling_;
    std::uint32_t added_ = 0;
    BatchQueue<Entry> queue_;
    std::vector<Entry> sorted_; // the sorting thread's until it is joined
    bool sortFailed_ = false;
    BackgroundWork sorter_;
};

} // namespace kelvane
