// A caller may start kelvane-sort with a standard stream closed ("2>&-", ">&-"). The next
// file the program opens would then take that descriptor, and what was meant for the stream
// would land in another file's sorted copy: the copies must still be exactly the sorted text.
#include "ChildProcess.h"
#include "Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kelvane::robustness {
namespace {

// A unit whose code units stand in descending order, and its sorted text: the same code
// units in the opposite order.
struct UnitAndSorted {
    std::string unit;
    std::string sorted;
};

UnitAndSorted DescendingUnit(int codeUnits) {
    const std::string preamble = "unit U;\n\ninterface\n\nimplementation\n\n";
    std::vector<std::string> units;
    for (int i = 0; i < codeUnits; ++i) {
        units.push_back("procedure TWorker" + std::to_string(9999999 - i) +
                        ".Run(Sender: TObject);\nbegin\n  Inc(Total);\nend;\n\n");
    }
    UnitAndSorted result{preamble, preamble};
    for (const std::string& unit : units) {
        result.unit += unit;
    }
    std::reverse(units.begin(), units.end());
    for (const std::string& unit : units) {
        result.sorted += unit;
    }
    result.unit += "end.\n";
    result.sorted += "end.\n";
    return result;
}

struct ClosedStreamCase {
    std::string name;
    int closed;
    std::vector<std::string> options;
};

// The first file is reported while the second, three times its size, is most likely being
// written: then its temporary file holds the lowest free descriptor. Each case runs a few
// times, as the two files meet at a moment the test cannot fix.
TEST(ClosedStreamTest, OutputMeantForAClosedStreamNeverLandsInASortedCopy) {
    const UnitAndSorted first = DescendingUnit(20000);
    const UnitAndSorted second = DescendingUnit(60000);
    const std::vector<ClosedStreamCase> cases = {
        {"standard error closed: the outcome messages", 2, {}},
        {"standard output closed: the index listings", 1, {"--index"}},
    };
    for (const ClosedStreamCase& row : cases) {
        SCOPED_TRACE(row.name);
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            TempFolder folder;
            WriteFile(folder / "a.pas", first.unit);
            WriteFile(folder / "b.pas", second.unit);
            std::vector<std::string> argv = {KelvaneSort(), "-j", "2"};
            argv.insert(argv.end(), row.options.begin(), row.options.end());
            argv.push_back(folder / "a.pas");
            argv.push_back(folder / "b.pas");
            RunOptions options;
            options.closed = {row.closed};

            const RunResult run = RunProgram(argv, options);
            EXPECT_EQ(run.exitCode, 0);
            // Compared as flags: a difference of megabytes is no help printed out.
            EXPECT_TRUE(ReadFile(folder / "a.pas - sorted") == first.sorted);
            EXPECT_TRUE(ReadFile(folder / "b.pas - sorted") == second.sorted);
            EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.pas", "a.pas - sorted", "b.pas",
                                                                "b.pas - sorted"}));
        }
    }
}

} // namespace
} // namespace kelvane::robustness
