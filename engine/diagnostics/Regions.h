#pragma once

#include "Diagnostics.h"

#include <utility>
#include <vector>

namespace kelvane::diagnostics {

/// The pieces a sort moves as wholes, numbered in input order: -1 the lines before the
/// first code unit, 0 to n - 1 the code units, n the lines from the end line on.
class Regions {
public:
    explicit Regions(const SortLayout& layout, int lineCount);

    int Count() const { return static_cast<int>(units_.size()); }
    /// The piece that holds an input line.
    int At(int line) const;
    /// The piece's place in the sorted file: -1 and n for the two that stay.
    int Rank(int region) const { return rank_[Slot(region)]; }
    /// Where an input line lands in the sorted file.
    int SortedLine(int line) const;
    /// Whether pieces first to last stand one after another in the sorted file, in input
    /// order, so that text running from one into the next reads the same after a sort.
    bool KeptTogether(int first, int last) const {
        return first >= last || runStart_[Slot(last)] <= first;
    }
    /// Whether the text from piece first to piece last encloses the same pieces after the
    /// sort, in any order: first still comes first and last still last, with nothing else
    /// between them. Text that only encloses others, such as a comment or a conditional
    /// block, then means what it meant.
    bool Encloses(int first, int last) const;
    /// The first input line of a piece.
    int FirstLine(int region) const;

private:
    static std::size_t Slot(int region) { return static_cast<std::size_t>(region + 1); }
    // The lowest and highest rank of slots [begin, end).
    std::pair<int, int> Extremes(std::size_t begin, std::size_t end) const;
    void BuildExtremes() const;

    const SortLayout& layout_;
    int lineCount_;
    std::vector<PlacedUnit> units_; // in input order
    std::vector<int> rank_;         // by Slot
    std::vector<int> runStart_;     // by Slot: the first piece of the run that ends here
    mutable int lastAt_ = -1;       // the piece At gave last
    // Range minimum and maximum of the ranks by slot, built when a long range is first
    // asked for: level k holds the extremes of 2^k slots from each slot on.
    mutable std::vector<std::vector<int>> lowest_;
    mutable std::vector<std::vector<int>> highest_;
};

} // namespace kelvane::diagnostics
