// The pieces a sort moves, against a plain reading of the layout: random layouts, with units
// that share a first line and first lines far enough apart to need every step of the
// ordering, asked in line order, backwards and at random.
#include "Regions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace kelvane::diagnostics {
namespace {

struct Shape {
    int units;
    int lines;
};

SortLayout RandomLayout(const Shape& shape, std::mt19937& random) {
    SortLayout layout{0, 0, shape.lines, {}};
    std::uniform_int_distribution<int> line(0, shape.lines - 1);
    for (int place = 0; place < shape.units; ++place) {
        // Every fourth unit shares its first line with the one before it.
        const int first = place % 4 == 3 ? layout.Units.back().First : line(random);
        layout.Units.push_back(PlacedUnit{first, first, place * 3});
    }
    return layout;
}

// The sorted places in input order: by first line, ties in sorted order.
std::vector<int> PlainInputOrder(const SortLayout& layout) {
    std::vector<int> order(layout.Units.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return layout.Units[static_cast<std::size_t>(a)].First <
               layout.Units[static_cast<std::size_t>(b)].First;
    });
    return order;
}

int PlainAt(const SortLayout& layout, const std::vector<int>& order, int line) {
    if (line >= layout.EndLine) {
        return static_cast<int>(order.size());
    }
    int region = -1;
    while (
        region + 1 < static_cast<int>(order.size()) &&
        layout.Units[static_cast<std::size_t>(order[static_cast<std::size_t>(region + 1)])].First <=
            line) {
        ++region;
    }
    return region;
}

TEST(RegionsTest, PiecesAndRanksMatchAPlainReadingOfTheLayout) {
    std::mt19937 random(7);
    for (const Shape shape : {Shape{0, 10}, Shape{1, 3}, Shape{9, 40}, Shape{600, 5000000}}) {
        SCOPED_TRACE("units " + std::to_string(shape.units));
        const SortLayout layout = RandomLayout(shape, random);
        const Regions regions(layout, shape.lines);
        const std::vector<int> order = PlainInputOrder(layout);
        for (int region = 0; region < regions.Count(); ++region) {
            ASSERT_EQ(regions.Rank(region), order[static_cast<std::size_t>(region)]);
        }
        std::vector<int> asked;
        for (const PlacedUnit& unit : layout.Units) {
            asked.insert(asked.end(), {unit.First - 1, unit.First, unit.First + 1});
        }
        asked.insert(asked.end(), {0, shape.lines - 1, shape.lines});
        std::sort(asked.begin(), asked.end());
        std::vector<int> backwards(asked.rbegin(), asked.rend());
        std::vector<int> shuffled = asked;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        for (const auto& lines : {asked, backwards, shuffled}) {
            for (const int line : lines) {
                ASSERT_EQ(regions.At(line), PlainAt(layout, order, line)) << "line " << line;
            }
        }
    }
}

} // namespace
} // namespace kelvane::diagnostics
