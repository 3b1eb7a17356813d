#include "Regions.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

namespace kelvane::diagnostics {

Regions::Regions(const SortLayout& layout, int lineCount) : layout_(layout), lineCount_(lineCount) {
    const int count = static_cast<int>(layout.Units.size());
    // Input order: by first line, then by sorted place, so that units with the same first
    // line keep their sorted order. One key each sorts them without a look back at layout.
    std::vector<std::uint64_t> order(static_cast<std::size_t>(count));
    for (int place = 0; place < count; ++place) {
        const std::int64_t first = layout.Units[static_cast<std::size_t>(place)].First;
        order[static_cast<std::size_t>(place)] =
            static_cast<std::uint64_t>(first - std::numeric_limits<int>::min()) << 32 |
            static_cast<std::uint32_t>(place);
    }
    std::sort(order.begin(), order.end());
    units_.reserve(static_cast<std::size_t>(count));
    rank_.assign(static_cast<std::size_t>(count) + 2, 0);
    rank_.front() = -1;
    rank_.back() = count;
    for (int region = 0; region < count; ++region) {
        const auto sortedPlace = static_cast<int>(order[static_cast<std::size_t>(region)]);
        units_.push_back(layout.Units[static_cast<std::size_t>(sortedPlace)]);
        rank_[Slot(region)] = sortedPlace;
    }
    runStart_.assign(rank_.size(), -1);
    for (int region = 0; region <= count; ++region) {
        runStart_[Slot(region)] = rank_[Slot(region)] == rank_[Slot(region - 1)] + 1
                                      ? runStart_[Slot(region - 1)]
                                      : region;
    }
}

// Upper bound minus one: the last unit that starts at or before line; -1 when none does.
// The facts come mostly in line order, so the answer before, or the unit after it, is
// tried first: a search of the units for each took a tenth of the sort's time.
int Regions::At(int line) const {
    if (line >= layout_.EndLine) {
        return Count();
    }
    const auto holds = [&](int region) {
        return (region < 0 || units_[static_cast<std::size_t>(region)].First <= line) &&
               (region + 1 >= Count() || line < units_[static_cast<std::size_t>(region + 1)].First);
    };
    if (holds(lastAt_)) {
        return lastAt_;
    }
    if (lastAt_ + 1 < Count() && holds(lastAt_ + 1)) {
        return ++lastAt_;
    }
    const auto after =
        std::upper_bound(units_.begin(), units_.end(), line,
                         [](int at, const PlacedUnit& unit) { return at < unit.First; });
    lastAt_ = static_cast<int>(after - units_.begin()) - 1;
    return lastAt_;
}

int Regions::SortedLine(int line) const {
    const int region = At(line);
    if (region < 0 || region >= Count()) {
        return line;
    }
    const PlacedUnit& unit = units_[static_cast<std::size_t>(region)];
    // Units that overlap (a sort whose lost and doubled lines balance) have no one place for
    // a line; it is kept inside the file.
    return std::clamp(line - unit.First + unit.SortedFirst, 0, std::max(lineCount_ - 1, 0));
}

int Regions::FirstLine(int region) const {
    if (region < 0) {
        return 0;
    }
    if (region >= Count()) {
        return std::min(layout_.EndLine, lineCount_);
    }
    return units_[static_cast<std::size_t>(region)].First;
}

bool Regions::Encloses(int first, int last) const {
    if (KeptTogether(first, last)) {
        return true;
    }
    const int low = Rank(first);
    const int high = Rank(last);
    if (high - low != last - first) {
        return false;
    }
    // Distinct ranks between low and high, as many as the pieces: the pieces fill the range.
    const auto [lowest, highest] = Extremes(Slot(first), Slot(last) + 1);
    return lowest == low && highest == high;
}

std::pair<int, int> Regions::Extremes(std::size_t begin, std::size_t end) const {
    constexpr std::size_t kShort = 64;
    if (end - begin <= kShort) {
        const auto [low, high] = std::minmax_element(rank_.begin() + static_cast<long>(begin),
                                                     rank_.begin() + static_cast<long>(end));
        return {*low, *high};
    }
    if (lowest_.empty()) {
        BuildExtremes();
    }
    const std::size_t level = static_cast<std::size_t>(std::bit_width(end - begin) - 1);
    const std::size_t second = end - (std::size_t{1} << level);
    return {std::min(lowest_[level][begin], lowest_[level][second]),
            std::max(highest_[level][begin], highest_[level][second])};
}

void Regions::BuildExtremes() const {
    lowest_.assign(1, rank_);
    highest_.assign(1, rank_);
    for (std::size_t span = 2; span <= rank_.size(); span *= 2) {
        const std::vector<int>& low = lowest_.back();
        const std::vector<int>& high = highest_.back();
        std::vector<int> nextLow(rank_.size() - span + 1);
        std::vector<int> nextHigh(nextLow.size());
        for (std::size_t at = 0; at < nextLow.size(); ++at) {
            nextLow[at] = std::min(low[at], low[at + span / 2]);
            nextHigh[at] = std::max(high[at], high[at + span / 2]);
        }
        lowest_.push_back(std::move(nextLow));
        highest_.push_back(std::move(nextHigh));
    }
}

} // namespace kelvane::diagnostics
