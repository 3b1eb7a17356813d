// Properties of a Sort on random units laid out as expected: the check passes, the code
// units come out in index order with each one's lines intact, and sorting the output
// again changes nothing.
#include "EngineError.h"
#include "Files.h"
#include "LineCheck.h"
#include "LineList.h"
#include "Sorting.h"
#include "UnitGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace kelvane::robustness {
namespace {

namespace fs = std::filesystem;

// The index order written out again from its definition, apart from the engine's: a-z
// folded to A-Z; the space lowest, then other bytes below 0x80 that are neither digits nor
// letters in byte order, then digits, then letters, then 0x80-0xFF; a prefix comes first.
int Weight(unsigned char c) {
    if (c >= 'a' && c <= 'z') {
        c = static_cast<unsigned char>(c - 'a' + 'A');
    }
    if (c == ' ') {
        return 0;
    }
    if (c >= 0x80) {
        return 0x300 + c;
    }
    if (c >= '0' && c <= '9') {
        return 0x100 + c;
    }
    if (c >= 'A' && c <= 'Z') {
        return 0x200 + c;
    }
    return 1 + c;
}

bool ReferenceLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return Weight(static_cast<unsigned char>(x)) < Weight(static_cast<unsigned char>(y));
    });
}

int FieldAsInt(const std::string& entry, int field) {
    std::istringstream words(entry);
    std::string word;
    for (int i = 0; i < field; ++i) {
        words >> word;
    }
    return std::atoi(word.c_str());
}

struct Sorted {
    SortOutcome outcome = SortOutcome::CheckFailed;
    std::vector<std::string> index;
    std::string written;
};

Sorted SortInFolder(const fs::path& input) {
    const SortRun run = SortFile(input.string(), SortedFileGoes::ToFile);
    Sorted result;
    EXPECT_EQ(run.Error, "");
    result.outcome = run.Outcome.value_or(SortOutcome::CheckFailed);
    for (int i = 0; i < run.Index.Count(); ++i) {
        result.index.push_back(run.Index.Get(i));
    }
    result.written = ReadFile(SortedFileName(input.string()));
    return result;
}

class GeneratedUnitsTest : public ::testing::Test {
protected:
    TempFolder folder_;
};

TEST_F(GeneratedUnitsTest, SortsIntoIndexOrderAndIsIdempotent) {
    constexpr std::uint32_t kUnits = 400;
    for (std::uint32_t seed = 1; seed <= kUnits; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Every fiftieth unit is long, so that the work a long file shares out among
        // threads is checked the same way.
        const GeneratedUnit unit = GenerateUnit(seed, seed % 50 == 0 ? 8000 : -1);
        const fs::path input = folder_ / "unit.pas";
        WriteFile(input, unit.bytes);

        const Sorted first = SortInFolder(input);
        ASSERT_EQ(first.outcome, SortOutcome::Written) << unit.bytes;
        ASSERT_EQ(check::RearrangementProblem(unit.bytes, first.written), "");

        // The entries the layout implies, in the order the collation gives them; equal
        // entries keep their file order.
        std::vector<std::string> expected = unit.entries;
        std::stable_sort(expected.begin(), expected.end(), ReferenceLess);
        ASSERT_EQ(first.index.size(), expected.size());

        // The sorted file: the preamble, each code unit's lines in index order, then the
        // end line and what follows it; each entry's sixth field is where its unit landed.
        std::vector<std::string> lines(unit.lines.begin(),
                                       unit.lines.begin() + unit.firstUnitStart);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(first.index[i], expected[i] + " " + std::to_string(lines.size()));
            const int from = FieldAsInt(expected[i], 4);
            const int to = FieldAsInt(expected[i], 5);
            lines.insert(lines.end(), unit.lines.begin() + from, unit.lines.begin() + to + 1);
        }
        lines.insert(lines.end(), unit.lines.begin() + unit.endLine, unit.lines.end());
        const std::string_view lineBreak = check::WrittenBreak(unit.bytes);
        std::string text;
        for (const std::string& line : lines) {
            text.append(line).append(lineBreak);
        }
        ASSERT_EQ(first.written, text);

        // Sorting the sorted file again finds the same code units already in order.
        fs::rename(SortedFileName(input.string()), input);
        const Sorted again = SortInFolder(input);
        ASSERT_EQ(again.outcome, SortOutcome::Written);
        EXPECT_EQ(again.written, first.written);
        fs::remove(SortedFileName(input.string()));
    }
}

} // namespace
} // namespace kelvane::robustness
