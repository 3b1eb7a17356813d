// --add-blank-lines through the ways of running kelvane-sort: the lines it adds, what it
// writes, and what the programmer is told.
#include "KelvaneSortFixture.h"

#include <filesystem>

namespace kelvane {
namespace {

using test::KelvaneSortTest;
using test::LfText;
using test::Lines;
using test::ProgramRun;
using test::ReadBytes;
using test::WriteBytes;

// Alpha's header has no blank line above, and the walk up from "end." stops at "// Beta".
const Lines kRefused = {
    "unit U;",         "",      "interface",  "",
    "implementation",  "",      "{ Shapes }", "",
    "procedure Zeta;", "begin", "end;",       "procedure Alpha;",
    "begin",           "end;",  "",           "// Beta",
    "procedure Beta;", "begin", "end;",       "end.",
};

// Alphabetical order puts Zeta last, while "{ Shapes }" stays above the first procedure and "//
// Beta" stays with its own. The 20 input lines become 22: one blank line parts Alpha from the
// "end;" before it, the other parts Beta's "end;" from "end.".
const Lines kWritten = {
    "unit U;",
    "",
    "interface",
    "",
    "implementation",
    "",
    "{ Shapes }",
    "",
    "procedure Alpha;",
    "begin",
    "end;",
    "",
    "// Beta",
    "procedure Beta;",
    "begin",
    "end;",
    "",
    "procedure Zeta;",
    "begin",
    "end;",
    "",
    "end.",
};

std::string AddedNotes(const std::string& path) {
    return path + ":12: note: added a blank line above this line\n" + path +
           ":20: note: added a blank line above this line\n";
}

class BlankLinesTest : public KelvaneSortTest {
protected:
    // The base constructor has already made the folder. Each test gets a fresh fixture, so one
    // that overwrites Refused.pas cannot affect another.
    BlankLinesTest() { WriteBytes(folder / "Refused.pas", LfText(kRefused)); }
};

TEST_F(BlankLinesTest, WritesTheInputWithTheAddedLinesSorted) {
    const std::string path = Path("Refused.pas");
    // Without the option the same unit is refused, so the success below is due to the option
    // alone.
    const ProgramRun refused = Sort({path});
    EXPECT_EQ(refused.status, 1);
    EXPECT_FALSE(std::filesystem::exists(Sorted("Refused.pas")));

    const ProgramRun mended = Sort({"--add-blank-lines", path});
    EXPECT_EQ(mended.status, 0);
    EXPECT_EQ(mended.err, "The sorted file\n" + Sorted("Refused.pas") +
                              "\nhas been written out. (2 blank lines added)\n" + AddedNotes(path));
    EXPECT_EQ(ReadBytes(Sorted("Refused.pas")), LfText(kWritten));

    // This run comes last because it overwrites the input that the two runs above need unsorted.
    const ProgramRun inPlace = Sort({"--add-blank-lines", "-i", "--safe", path});
    EXPECT_EQ(inPlace.status, 0) << inPlace.err;
    EXPECT_EQ(ReadBytes(path), LfText(kWritten));
}

TEST_F(BlankLinesTest, CheckAndDiffCountTheMendedUnitAsChanged) {
    const std::string path = Path("Refused.pas");
    const ProgramRun check = Sort({"--add-blank-lines", "--check", path});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out, path + ": can be sorted once 2 blank lines are added\n");
    EXPECT_EQ(check.err, AddedNotes(path));

    // From the input, not the mended text: the diff adds two lines more than it removes.
    const ProgramRun diff = Sort({"--add-blank-lines", "--diff", path});
    EXPECT_EQ(diff.status, 1);
    int added = 0;
    // Starts after the first line break, so the "---" label on the first line is never looked at.
    // After the final break, at + 1 equals the size, which compare accepts as an empty rest,
    // counting 0.
    for (std::size_t at = diff.out.find('\n'); at != std::string::npos;
         at = diff.out.find('\n', at + 1)) {
        // The label tests must precede the single-character ones, or "+++" would count as an added
        // line. The net is 22 - 20 = 2.
        added += diff.out.compare(at + 1, 3, "+++") == 0   ? 0
                 : diff.out.compare(at + 1, 3, "---") == 0 ? 0
                 : diff.out.compare(at + 1, 1, "+") == 0   ? 1
                 : diff.out.compare(at + 1, 1, "-") == 0   ? -1
                                                           : 0;
    }
    EXPECT_EQ(added, 2) << diff.out;
    EXPECT_FALSE(std::filesystem::exists(Sorted("Refused.pas")));
}

TEST_F(BlankLinesTest, StandardInputGetsTheMendedSort) {
    const ProgramRun run = Sort({"--add-blank-lines", "-"}, Path("Refused.pas"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, LfText(kWritten));
    // Standard output carries only the sorted text, so the count and notes go to standard error,
    // with "-" as the path.
    EXPECT_EQ(run.err, "-: 2 blank lines added\n" + AddedNotes("-"));
}

} // namespace
} // namespace kelvane
