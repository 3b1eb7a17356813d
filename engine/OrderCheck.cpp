#include "OrderCheck.h"

#include "Collation.h"
#include "IndexEntry.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace kelvane {
namespace {

struct OrderedUnit {
    std::string_view key; // object, kind and name
    IndexEntry::UnitLines lines;
};

// A placed entry without its three line fields: the part that orders by object, kind and
// name, letter case and all as the index compares it.
std::string_view KeyOf(std::string_view entry) {
    std::size_t end = entry.size();
    for (int field = 0; field < 3 && end != std::string_view::npos && end > 0; ++field) {
        end = entry.rfind(' ', end - 1);
    }
    return entry.substr(0, end == std::string_view::npos ? 0 : end);
}

// The units in sort order, except that units of one object, kind and name keep the order
// they have in the source: the order that counts as sorted.
std::vector<OrderedUnit> OrderThatCounts(const LineList& index) {
    std::vector<OrderedUnit> units;
    units.reserve(static_cast<std::size_t>(index.Count()));
    for (int position = 0; position < index.Count(); ++position) {
        const std::string_view entry = index.View(position);
        units.push_back({KeyOf(entry), IndexEntry::LinesOf(entry)});
    }
    for (auto run = units.begin(); run != units.end();) {
        const auto next = std::find_if(run + 1, units.end(), [&](const OrderedUnit& unit) {
            return CompareEntries(unit.key, run->key) != 0;
        });
        std::sort(run, next, [](const OrderedUnit& a, const OrderedUnit& b) {
            return a.lines.first < b.lines.first;
        });
        run = next;
    }
    return units;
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

bool StandsInOrder(const LineList& source, const LineList& index, const ScanState& state) {
    // The lines above the first code unit come first in both texts.
    int at = std::clamp(state.FirstUnitStart, 0, source.Count());
    for (const OrderedUnit& unit : OrderThatCounts(index)) {
        if (!SameAt(source, at, unit.lines.first, unit.lines.last)) {
            return false;
        }
    }
    return SameAt(source, at, state.EndLine, source.Count() - 1) && at == source.Count();
}

} // namespace kelvane
