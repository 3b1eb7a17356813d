// The threaded paths of a Sort (the load and the line marks in halves, the index sorted
// ahead and in halves, the output streamed while it is assembled) give exactly what the
// plain paths give. With the smallest figures in force a few lines take every one of them,
// so that the sanitizers see them at work on small inputs.
#include "Sorting.h"
#include "TestSupport.h"
#include "base/Tuning.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kelvane {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Units of a few dozen lines in random layouts: headers with and without comments above
// them, nested routines, sections, and now and then a missing blank line or end line.
std::string RandomUnit(std::mt19937& random) {
    const std::vector<std::string> pieces = {
        "procedure TFoo.Bar;\nbegin\nend;\n\n",
        "function Max(A, B: Integer): Integer;\nbegin\nend;\n\n",
        "// note\nconstructor TFoo.Create;\n  procedure Inner;\n  begin\n  end;\nbegin\nend;\n\n",
        "{ block }\nclass procedure TBar.Make;\nbegin\nend;\n\n",
        "destructor TFoo.Destroy;\nbegin\nend;\n",
        "initialization\n  Setup;\n\n",
        "finalization \n  TearDown;\n\n",
        "procedure Z;\r\nbegin\r\nend;\r\n\r\n",
    };
    std::string unit = "unit U;\n\ninterface\n\nimplementation\n\n";
    const int count = std::uniform_int_distribution<int>(0, 12)(random);
    for (int i = 0; i < count; ++i) {
        unit += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    }
    if (std::uniform_int_distribution<int>(0, 9)(random) != 0) {
        unit += "end.\n";
    }
    return unit;
}

struct Sorted {
    std::optional<SortOutcome> outcome;
    std::string error;
    std::vector<std::string> index;
    std::string text;
    std::string written;
};

Sorted SortBoth(const std::string& unit, const TempFolder& folder, const Tuning& tuning) {
    const TuningOverride override(tuning);
    const std::string input = folder / "unit.pas";
    WriteBytes(input, unit);
    const SortRun inMemory = SortText(unit, input, SortedFileGoes::ToMemory);
    const SortRun toFile = SortFile(input, SortedFileGoes::ToFile);
    EXPECT_EQ(inMemory.Outcome, toFile.Outcome);
    const std::string output = SortedFileName(input);
    Sorted sorted{inMemory.Outcome, inMemory.Error, test::LinesIn(inMemory.Index),
                  inMemory.SortedText,
                  std::filesystem::exists(output) ? ReadBytes(output) : "(not written)"};
    std::filesystem::remove(output);
    return sorted;
}

TEST(ThreadedPathsTest, GiveWhatThePlainPathsGive) {
    std::mt19937 random(7);
    TempFolder folder;
    for (int unit = 0; unit < 60; ++unit) {
        const std::string text = RandomUnit(random);
        SCOPED_TRACE(text);
        const Sorted plain = SortBoth(text, folder, Tuning{});
        const Sorted threaded = SortBoth(text, folder, TuningOverride::Smallest());
        EXPECT_EQ(threaded.outcome, plain.outcome);
        EXPECT_EQ(threaded.error, plain.error);
        EXPECT_EQ(threaded.index, plain.index);
        EXPECT_EQ(threaded.text, plain.text);
        EXPECT_EQ(threaded.written, plain.written);
        if (plain.outcome == SortOutcome::Written) {
            EXPECT_EQ(plain.written, plain.text);
        }
    }
}

} // namespace
} // namespace kelvane
