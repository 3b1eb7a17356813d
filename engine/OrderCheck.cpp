#include "OrderCheck.h"

#include "Collation.h"
#include "IndexEntry.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <vector>

namespace kelvane {
namespace {

// An entry without its line fields: the part that orders by object, kind and name, letter
// case and all as the index compares it.
std::string_view KeyOf(std::string_view entry, int lineFields) {
    std::size_t end = entry.size();
    for (int field = 0; field < lineFields && end != std::string_view::npos && end > 0; ++field) {
        end = entry.rfind(' ', end - 1);
    }
    return entry.substr(0, end == std::string_view::npos ? 0 : end);
}

// Lines first to last of the source equal the source's lines from at on; at moves past them.
bool SameAt(const LineList& source, int& at, int first, int last) {
    if (first > last) {
        return true;
    }
    const int count = last - first + 1;
    if (at + count > source.Count() || !source.SameLines(at, source, first, count)) {
        return false;
    }
    at += count;
    return true;
}

} // namespace

LineOrder OrderThatCounts(const LineList& index, int lineFields) {
    LineOrder order(static_cast<std::size_t>(index.Count()));
    std::iota(order.begin(), order.end(), 0U);
    const auto keyOf = [&](std::uint32_t at) {
        return KeyOf(index.View(static_cast<int>(at)), lineFields);
    };
    const auto firstLineOf = [&](std::uint32_t at) {
        return IndexEntry::LinesOf(index.View(static_cast<int>(at))).first;
    };
    for (auto run = order.begin(); run != order.end();) {
        const std::string_view key = keyOf(*run);
        const auto next = std::find_if(run + 1, order.end(), [&](std::uint32_t at) {
            return CompareEntries(keyOf(at), key) != 0;
        });
        std::sort(run, next, [&](std::uint32_t a, std::uint32_t b) {
            return firstLineOf(a) < firstLineOf(b);
        });
        run = next;
    }
    return order;
}

bool StandsInOrder(const LineList& source, const LineList& index, const ScanState& state) {
    // The lines above the first code unit come first in both texts.
    int at = std::clamp(state.FirstUnitStart, 0, source.Count());
    for (const std::uint32_t position : OrderThatCounts(index, 3)) {
        const IndexEntry::UnitLines lines =
            IndexEntry::LinesOf(index.View(static_cast<int>(position)));
        if (!SameAt(source, at, lines.first, lines.last)) {
            return false;
        }
    }
    return SameAt(source, at, state.EndLine, source.Count() - 1) && at == source.Count();
}

} // namespace kelvane
