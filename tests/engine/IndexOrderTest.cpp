#include "Collation.h"
#include "LineList.h"
#include "TestSupport.h"
#include "base/Tuning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kelvane {
namespace {

using test::LinesIn;
using test::LinesOf;
using Lines = std::vector<std::string>;

const Lines kAdded = {
    "TForm1 procedure FormShow 40 52", ". function Max 10 20",
    ". , initialization 90 95",        "TForm1 procedure Button1Click 22 39",
    ". , finalization 96 99",          "procedure class TFoo 60 70",
    "TFoo constructor Create 71 80",   "TFoo destructor Destroy 81 89",
    ". procedure Helper 30 35",
};
const Lines kOrdered = {
    ". , finalization 96 99",
    ". , initialization 90 95",
    ". function Max 10 20",
    ". procedure Helper 30 35",
    "procedure class TFoo 60 70",
    "TFoo constructor Create 71 80",
    "TFoo destructor Destroy 81 89",
    "TForm1 procedure Button1Click 22 39",
    "TForm1 procedure FormShow 40 52",
};

TEST(IndexOrderTest, SwitchingToSortedModeOrdersByObjectKindAndName) {
    LineList index = LinesOf(kAdded);
    index.SetSorted(true);
    EXPECT_EQ(LinesIn(index), kOrdered);
    // Switching on again changes nothing; switching off keeps the order and appends again.
    index.SetSorted(true);
    index.SetSorted(false);
    index.Add(". , aaa 1 1");
    Lines appended = kOrdered;
    appended.push_back(". , aaa 1 1");
    EXPECT_EQ(LinesIn(index), appended);

    LineList empty;
    empty.SetSorted(true);
    EXPECT_EQ(empty.Count(), 0);
}

TEST(IndexOrderTest, AddingInSortedModeGivesTheSameOrderAsSwitchingAfterwards) {
    LineList index;
    index.SetSorted(true);
    for (const std::string& entry : kAdded) {
        index.Add(entry);
    }
    EXPECT_EQ(LinesIn(index), kOrdered);
}

// Short texts from bytes of each of the collation's groups, in both letter cases, so that
// many compare equal while their bytes differ (aZ, Az): those must keep the order in
// which they were added. Adds in sorted mode come with reads in between, so that every
// mix of lines already in place and lines still to be placed is met; a few lists are long.
TEST(IndexOrderTest, RandomAddsInSortedModeMatchAStableSort) {
    const std::string alphabet = " .,0 9aAzZ\x80\xff";
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        Lines added;
        LineList sortedMode;
        sortedMode.SetSorted(true);
        LineList unsortedMode;
        // Now and then a list long enough to be sorted in parts at once.
        const int count =
            round % 100 == 0 ? 40000 + round : std::uniform_int_distribution<int>(0, 30)(random);
        for (int i = 0; i < count; ++i) {
            std::string text;
            const int length = std::uniform_int_distribution<int>(0, 3)(random);
            for (int k = 0; k < length; ++k) {
                text += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() -
                                                                                   1)(random)];
            }
            added.push_back(text);
            sortedMode.Add(added.back());
            unsortedMode.Add(added.back());
            if (random() % 4 == 0) {
                sortedMode.Get(sortedMode.Count() - 1);
            }
        }
        Lines expected = added;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return EntryLess(a, b); });
        unsortedMode.SetSorted(true);
        ASSERT_EQ(LinesIn(sortedMode), expected);
        ASSERT_EQ(LinesIn(unsortedMode), expected);
    }
}

// Entries sorted ahead while they are added end in the order of a stable sort, also when
// the list gets lines past the sorter: in each case as if SetSorted(true) had done it all. With the
// smallest batches, a few entries are enough to reach the sorting thread and its merges.
TEST(IndexOrderTest, SortingAheadGivesTheOrderOfAStableSort) {
    const std::string alphabet = " .,0 9aAzZ\x80\xff";
    std::mt19937 random(11);
    const auto text = [&] {
        std::string made;
        const int length = std::uniform_int_distribution<int>(0, 4)(random);
        for (int k = 0; k < length; ++k) {
            made += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() -
                                                                               1)(random)];
        }
        return made;
    };
    enum class Then { Nothing, AddedBehind };
    const struct {
        int count;
        bool smallest;
        Then then;
    } cases[] = {
        {0, false, Then::Nothing},     {100, false, Then::Nothing},
        {4096, false, Then::Nothing},  {30001, false, Then::Nothing},
        {16484, false, Then::Nothing}, {20000, false, Then::AddedBehind},
        {1, true, Then::Nothing},      {2, true, Then::Nothing},
        {37, true, Then::Nothing},     {37, true, Then::AddedBehind},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " lines, then " << static_cast<int>(c.then)
                                          << (c.smallest ? ", smallest batches" : ""));
        const TuningOverride tuning(c.smallest ? TuningOverride::Smallest() : Tuning{});
        LineList list;
        Lines added;
        SortAhead ahead(list, static_cast<std::size_t>(c.count));
        for (int i = 0; i < c.count; ++i) {
            added.push_back(text());
            ahead.Add(added.back());
            if (i != c.count / 2) {
                continue;
            }
            if (c.then == Then::AddedBehind) {
                list.Add("added behind");
                added.push_back("added behind");
            }
        }
        ahead.SetSorted();
        Lines expected = added;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return EntryLess(a, b); });
        EXPECT_TRUE(list.Sorted());
        ASSERT_EQ(LinesIn(list), expected);
    }
}

TEST(CollationTest, OrdersSpaceThenPunctuationThenDigitsThenLettersThenHighBytes) {
    using namespace std::string_literals;
    const struct {
        std::string first;
        std::string second;
    } before[] = {
        // the three pairs of the index order
        {"TFoo procedure Load 100 110", "TFoo procedure Load 99 99"},
        {"tfoo procedure Alpha 5 6", "TFoo procedure Beta 7 8"},
        {"TFoo procedure Save 10 20", "TFooBar function Open 30 40"},
        // the groups and their bounds
        {" ", "\x01"},
        {"\x01", "!"},
        {" ", "\0"s},
        {"\0"s, "!"},
        {",", "."},
        {"/", ":"},
        {":", "0"},
        {"~", "0"},
        {"\x7f", "0"},
        {"[", "A"},
        {"_", "a"},
        {"`", "A"},
        {"{", "a"},
        {"0", "9"},
        {"9", "A"},
        {"9", "a"},
        {"a", "B"},
        {"Z", "\x80"},
        {"z", "\x80"},
        {"\x80", "\xc9"},
        {"\xc9", "\xe9"},
        {"\xe9", "\xff"},
        // a beginning comes before the longer text
        {"", " "},
        {"abc", "abc "},
        {"ABC", "abcd"},
    };
    for (const auto& c : before) {
        SCOPED_TRACE(::testing::PrintToString(c.first) + " before " +
                     ::testing::PrintToString(c.second));
        EXPECT_LT(CompareEntries(c.first, c.second), 0);
        EXPECT_GT(CompareEntries(c.second, c.first), 0);
        EXPECT_TRUE(EntryLess(c.first, c.second));
        EXPECT_FALSE(EntryLess(c.second, c.first));
    }
    for (const auto& [a, b] : {std::pair{"TFoo", "tfoo"}, {"abcxyz", "ABCXYZ"}, {"", ""}}) {
        SCOPED_TRACE(std::string(a) + " equals " + b);
        EXPECT_EQ(CompareEntries(a, b), 0);
    }
}

TEST(CollationTest, EqualEntriesKeepTheOrderTheyWereAddedIn) {
    LineList switched = LinesOf({"TFoo x", "B", "tfoo X", "TFOO X"});
    switched.SetSorted(true);
    EXPECT_EQ(LinesIn(switched), (Lines{"B", "TFoo x", "tfoo X", "TFOO X"}));

    LineList added;
    added.SetSorted(true);
    for (const char* entry : {"TFoo x", "B", "tfoo X"}) {
        added.Add(entry);
    }
    added.Get(0);
    added.Add("TFOO X");
    EXPECT_EQ(LinesIn(added), (Lines{"B", "TFoo x", "tfoo X", "TFOO X"}));
}

} // namespace
} // namespace kelvane
