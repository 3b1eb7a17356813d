#include "Regions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <numeric>

namespace kelvane::diagnostics {

namespace {

// The sorted places of the units in input order: by first line, then by sorted place. A
// stable radix sort of the first lines, eleven bits at a time: a comparison sort of the
// units took more than half of the check's time on a large unit.
std::vector<std::uint32_t> InputOrder(const std::vector<PlacedUnit>& units) {
    std::vector<std::uint32_t> order(units.size());
    std::iota(order.begin(), order.end(), 0);
    if (units.empty()) {
        return order;
    }
    const std::int64_t lowest =
        std::min_element(units.begin(), units.end(), [](const PlacedUnit& a, const PlacedUnit& b) {
            return a.First < b.First;
        })->First;
    std::vector<std::uint32_t> keys(units.size());
    std::uint32_t highest = 0;
    for (std::size_t place = 0; place < units.size(); ++place) {
        keys[place] = static_cast<std::uint32_t>(units[place].First - lowest);
        highest = std::max(highest, keys[place]);
    }
    constexpr int kBits = 11;
    constexpr std::uint32_t kDigit = (1u << kBits) - 1;
    std::vector<std::uint32_t> next(order.size());
    for (int shift = 0; shift < 32 && (highest >> shift) != 0; shift += kBits) {
        std::array<std::uint32_t, kDigit + 2> starts{};
        for (const std::uint32_t place : order) {
            ++starts[((keys[place] >> shift) & kDigit) + 1];
        }
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        for (const std::uint32_t place : order) {
            next[starts[(keys[place] >> shift) & kDigit]++] = place;
        }
        order.swap(next);
    }
    return order;
}

} // namespace

Regions::Regions(const SortLayout& layout, int lineCount) : layout_(layout), lineCount_(lineCount) {
    const int count = static_cast<int>(layout.Units.size());
    const std::vector<std::uint32_t> order = InputOrder(layout.Units);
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
// The facts come mostly in line order, so the search widens forward from the answer before:
// a fact in the same unit or a few units on costs a step or two, where a search of all the
// units took a tenth of the sort's time.
int Regions::At(int line) const {
    if (line >= layout_.EndLine) {
        return Count();
    }
    const auto starts = [&](std::size_t region) { return units_[region].First; };
    std::size_t low = 0;
    std::size_t high = units_.size();
    if (lastAt_ >= 0 && starts(static_cast<std::size_t>(lastAt_)) <= line) {
        low = static_cast<std::size_t>(lastAt_);
        std::size_t step = 1;
        while (low + step < units_.size() && starts(low + step) <= line) {
            low += step;
            step *= 2;
        }
        high = std::min(low + step, units_.size());
    }
    const auto after =
        std::upper_bound(units_.begin() + static_cast<std::ptrdiff_t>(low),
                         units_.begin() + static_cast<std::ptrdiff_t>(high), line,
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
