// Writes that fail for real (a folder in the way, a folder gone, a file-size limit that
// cuts a write short, a full device) must leave the folder exactly as it was: an earlier
// output byte for byte, no partial file, no temporary file, and an input sorted in place
// as it was.
#include "ChildProcess.h"
#include "EngineError.h"
#include "Files.h"
#include "LineCheck.h"
#include "LineList.h"
#include "Sorting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace kelvane::robustness {
namespace {

namespace fs = std::filesystem;

const std::string kEarlierOutput = "an earlier output\r\n\x01\xff kept as it was\r\n";

// Large enough that the sorted text goes out in several writes.
std::string LargeUnit() {
    std::string unit = "unit Big;\n\ninterface\n\nimplementation\n\n";
    for (int i = 0; i < 40000; ++i) {
        unit += "procedure TItem" + std::to_string(99999 - i) + ".Run;\nbegin\n  Work(" +
                std::to_string(i) + ");\nend;\n\n";
    }
    return unit + "end.\n";
}

struct Fault {
    std::string name;
    std::string unit;
    RunOptions options;
    std::vector<std::string> extraArguments;
    int exitCode;
    std::string message; // all of standard error after "<input>: "; after a "\n", its
                         // beginning, as notes on the lines at fault may follow
};

TEST(WriteFaultTest, FailedWritesLeaveTheEarlierOutputAlone) {
    const std::string unit = LargeUnit();
    const unsigned long long sortedSize = check::WrittenText(unit).size();
    const std::string refused = "unit U;\n\nimplementation\n\nprocedure A;\nbegin\nend;\n"
                                "\n// lost\nend.\n";
    // Rows without options name RunOptions{}: for a bare {} GCC 12 at -O3 reports the
    // options' path as maybe used uninitialized when the table is destroyed.
    const std::vector<Fault> faults = {
        {"file-size limit 0", unit, WithFileSizeLimit(0), {}, 2, "Stream write error"},
        {"file-size limit 1", unit, WithFileSizeLimit(1), {}, 2, "Stream write error"},
        // A section header whose line reads like a broken routine header: the text is not
        // what failed, so it gets no notes.
        {"file-size limit 0, initialization section",
         unit.substr(0, unit.size() - 5) + "initialization // set up\n  Setup;\n\nend.\n",
         WithFileSizeLimit(0),
         {},
         2,
         "Stream write error"},
        {"file-size limit within the first write",
         unit,
         WithFileSizeLimit(4096),
         {},
         2,
         "Stream write error"},
        {"file-size limit one byte short",
         unit,
         WithFileSizeLimit(sortedSize - 1),
         {},
         2,
         "Stream write error"},
        {"sorted text to a full device",
         unit,
         WithStdoutTo("/dev/full"),
         {"--stdout"},
         2,
         "Stream write error"},
        {"in place, file-size limit 0",
         unit,
         WithFileSizeLimit(0),
         {"-i"},
         2,
         "Stream write error"},
        {"in place, file-size limit one byte short",
         unit,
         WithFileSizeLimit(sortedSize - 1),
         {"--in-place"},
         2,
         "Stream write error"},
        {"size check fails", refused, RunOptions{}, {}, 1, "\nThe input and sorted file sizes"},
        {"in place, size check fails",
         refused,
         RunOptions{},
         {"-i"},
         1,
         "\nThe input and sorted file sizes"},
        // Long enough to be written while it is assembled: the check still decides.
        {"size check fails on a large unit",
         unit.substr(0, unit.size() - 5) + "// lost\nend.\n",
         RunOptions{},
         {},
         1,
         "\nThe input and sorted file sizes"},
        {"no end line",
         "unit U;\n",
         RunOptions{},
         {},
         2,
         "\nNo line beginning with \"end.\" was found"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        TempFolder folder;
        const std::string input = folder / "unit.pas";
        WriteFile(input, fault.unit);
        WriteFile(input + " - sorted", kEarlierOutput);
        std::vector<std::string> args = {KelvaneSort()};
        args.insert(args.end(), fault.extraArguments.begin(), fault.extraArguments.end());
        args.push_back(input);

        const RunResult run = RunProgram(args, fault.options);
        EXPECT_EQ(run.exitCode, fault.exitCode) << run.err;
        if (fault.message.starts_with("\n")) {
            EXPECT_TRUE(run.err.starts_with(input + ": " + fault.message.substr(1))) << run.err;
        } else {
            // A write that fails says so alone: no note blames the unit's layout.
            EXPECT_EQ(run.err, input + ": " + fault.message + "\n");
        }
        EXPECT_EQ(ReadFile(input), fault.unit);
        EXPECT_EQ(ReadFile(input + " - sorted"), kEarlierOutput);
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"unit.pas", "unit.pas - sorted"}));
    }
}

// The limit itself is no fault when the text fits exactly: the failures above come from
// the short write, not from the limit being set at all.
TEST(WriteFaultTest, FileSizeLimitThatFitsStillWrites) {
    const std::string unit = LargeUnit();
    const std::string sorted = check::WrittenText(unit);
    TempFolder folder;
    const std::string input = folder / "unit.pas";
    WriteFile(input, unit);
    WriteFile(input + " - sorted", kEarlierOutput);
    const RunResult run = RunProgram({KelvaneSort(), input}, WithFileSizeLimit(sorted.size()));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string written = ReadFile(input + " - sorted");
    EXPECT_EQ(written.size(), sorted.size());
    EXPECT_EQ(check::RearrangementProblem(unit, written), "");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"unit.pas", "unit.pas - sorted"}));
}

TEST(WriteFaultTest, OutputNameTakenByAFolder) {
    TempFolder folder;
    const std::string input = folder / "unit.pas";
    WriteFile(input, LargeUnit());
    fs::create_directory(input + " - sorted");
    WriteFile(input + " - sorted/inside", kEarlierOutput);

    const RunResult run = RunProgram({KelvaneSort(), input});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, input + ": Cannot create file " + input + " - sorted\n");
    EXPECT_TRUE(fs::is_directory(input + " - sorted"));
    EXPECT_EQ(ReadFile(input + " - sorted/inside"), kEarlierOutput);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"unit.pas", "unit.pas - sorted",
                                                        "unit.pas - sorted/inside"}));
}

// The folder of an opened file can vanish before the Sort (moved away in another
// program): the output cannot be created and nothing appears anywhere.
// A short unit and one long enough to be written while it is assembled.
TEST(WriteFaultTest, FolderGoneBetweenOpenAndSort) {
    for (const std::string& unit :
         {std::string("unit U;\n\nimplementation\n\nprocedure A;\nbegin\nend;\n\nend.\n"),
          LargeUnit()}) {
        TempFolder folder;
        fs::create_directory(folder.Path() / "src");
        const std::string input = folder / "src/unit.pas";
        WriteFile(input, unit);

        fs::rename(folder.Path() / "src", folder.Path() / "moved");
        const SortRun run = SortText(unit, input, SortedFileGoes::ToFile);
        EXPECT_FALSE(run.Outcome.has_value()) << "the Sort wrote into a folder that is gone";
        EXPECT_EQ(run.Error, "Cannot create file " + input + " - sorted");
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"moved", "moved/unit.pas"}));
    }
}

} // namespace
} // namespace kelvane::robustness
