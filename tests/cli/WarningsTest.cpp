// What a sort would break, on standard error in the compilers' form, and --strict.
#include "KelvaneSortFixture.h"

namespace kelvane {
namespace {

using test::KelvaneSortTest;
using test::LfText;
using test::Lines;
using test::ProgramRun;
using test::ReadBytes;
using test::WriteBytes;

using test::kCallsBelow;

const Lines kCallsBelowSorted = {
    "unit W;",
    "",
    "interface",
    "",
    "implementation",
    "",
    "function Alpha: Integer;",
    "begin",
    "  Result := Zeta;",
    "end;",
    "",
    "function Zeta: Integer;",
    "begin",
    "  Result := 1;",
    "end;",
    "",
    "end.",
};

std::string Warning(const std::string& file) {
    return file + ":14: warning: \"Zeta\" would be used before it is declared: the sort puts "
                  "this line at sorted line 9 and its declaration (line 7) at sorted line 12\n";
}

// Each test starts with W.pas in an order that compiles but that the plain sort would break.
class WarningsTest : public KelvaneSortTest {
protected:
    WarningsTest() { WriteBytes(Path("W.pas"), LfText(kCallsBelow)); }
};

TEST_F(WarningsTest, WarningsGoToStandardErrorAndOnlyStrictHoldsTheUnitBack) {
    const std::string unit = Path("W.pas");
    const std::string written = "The sorted file\n" + Sorted("W.pas") + "\nhas been written out.\n";
    // The outcome comes first on standard error and the warnings follow, so the expected texts
    // below are this line and then Warning.
    const std::string heldBack =
        unit + ": not written (--strict): the sorted file may not compile, 1 warning\n";
    const std::string sorted = LfText(kCallsBelowSorted);
    // Under --strict the status turns from 0 to 1 and no sorted text is written anywhere. The two
    // ways to standard output differ there: --stdout prints nothing, while the filter passes its
    // input through unchanged, so that a program reading from it still gets the whole unit. A
    // check warns as well, but keeps its verdict on standard output.
    const struct {
        const char* name;
        Lines arguments;
        std::string input; // standard input's file
        int status;
        std::string out;
        std::string err;
        bool fileWritten;
        bool sortedInPlace;
    } cases[] = {
        {"file", {unit}, "/dev/null", 0, "", written + Warning(unit), true, false},
        {"file, strict",
         {"--strict", unit},
         "/dev/null",
         1,
         "",
         heldBack + Warning(unit),
         false,
         false},
        {"in place",
         {"-i", unit},
         "/dev/null",
         0,
         "",
         "The file\n" + unit + "\nhas been sorted in place.\n" + Warning(unit),
         false,
         true},
        {"in place, strict",
         {"-i", "--strict", unit},
         "/dev/null",
         1,
         "",
         heldBack + Warning(unit),
         false,
         false},
        {"stdout", {"--stdout", unit}, "/dev/null", 0, sorted, Warning(unit), false, false},
        {"stdout, strict",
         {"--stdout", "--strict", unit},
         "/dev/null",
         1,
         "",
         heldBack + Warning(unit),
         false,
         false},
        {"filter", {"-"}, unit, 0, sorted, Warning("-"), false, false},
        {"filter, strict",
         {"--strict", "-"},
         unit,
         1,
         LfText(kCallsBelow),
         "-: not written (--strict): the sorted file may not compile, 1 warning\n" + Warning("-"),
         false,
         false},
        {"check",
         {"--check", unit},
         "/dev/null",
         1,
         unit + ": the code units are not in order by object, kind and name\n",
         Warning(unit),
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one directory: a copy from an earlier case would upset the test for its
        // existence, and the in-place case leaves W.pas sorted, so both are reset.
        std::filesystem::remove(Sorted("W.pas"));
        WriteBytes(Path("W.pas"), LfText(kCallsBelow));
        const ProgramRun run = Sort(c.arguments, c.input);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(std::filesystem::exists(Sorted("W.pas")), c.fileWritten);
        if (c.fileWritten) {
            EXPECT_EQ(ReadBytes(Sorted("W.pas")), sorted);
        }
        // Checked for every case, so a run that writes a copy or prints to standard output is also
        // shown to leave the unit itself alone.
        EXPECT_EQ(ReadBytes(unit), c.sortedInPlace ? sorted : LfText(kCallsBelow));
    }
}

// A copy an earlier run left beside a unit that --strict holds back is no copy of this
// run's: the outcome says so, and -i, which would not have written it, says nothing of it.
TEST_F(WarningsTest, StrictSaysThatAnEarlierCopyIsNotThisRuns) {
    const std::string unit = Path("W.pas");
    // Text that no sort would produce, so that the last check can tell whether either run replaced
    // the file.
    WriteBytes(Sorted("W.pas"), "earlier\n");
    const std::string heldBack =
        unit + ": not written (--strict): the sorted file may not compile, 1 warning\n";
    const ProgramRun copy = Sort({"--strict", unit});
    EXPECT_EQ(copy.status, 1);
    EXPECT_EQ(copy.err, heldBack + Sorted("W.pas") +
                            ": left from an earlier run, not this run's sorted copy\n" +
                            Warning(unit));
    // The copy still lies there, yet the expected text has no line about it.
    const ProgramRun inPlace = Sort({"-i", "--strict", unit});
    EXPECT_EQ(inPlace.err, heldBack + Warning(unit));
    EXPECT_EQ(ReadBytes(Sorted("W.pas")), "earlier\n");
}

// A unit with nothing to warn of is written under --strict as without it.
TEST_F(WarningsTest, StrictWritesAUnitWithoutWarnings) {
    const ProgramRun run = Sort({"--strict", Path("Shapes.pas")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "The sorted file\n" + Sorted("Shapes.pas") + "\nhas been written out.\n");
    // The sorted copy is expected with CR LF line ends, unlike the LF units written by the other
    // tests here.
    EXPECT_EQ(ReadBytes(Sorted("Shapes.pas")), test::CrLfText(test::kShapesSorted));
}

// Overloads whose first lines straddle a power of ten swap on every sort; the check of a
// sorted file passes all the same, and --diff still shows what a sort would write.
TEST_F(WarningsTest, CheckPassesOnASortedFileWhoseOverloadsSwap) {
    WriteBytes(Path("O.pas"),
               LfText({"unit O;", "", "interface", "", "implementation", "", "", "",
                       "function Max(A, B: Integer): Integer;", "begin end;", "", "procedure Zed;",
                       "begin end;", "", "function Max(A, B: Double): Double;", "begin end;", "",
                       "end."}));
    ASSERT_EQ(Sort({Path("O.pas")}).status, 0);
    const std::string sorted = Sorted("O.pas");
    EXPECT_EQ(Sort({"--check", Path("O.pas")}).status, 1);
    // Status 0 here and status 1 from --diff below are both right for the same file: the check
    // accepts the overloads in either order, while the diff compares the text with what another
    // sort would write.
    const ProgramRun check = Sort({"--check", sorted});
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_EQ(check.out, "");
    const ProgramRun diff = Sort({"--diff", sorted});
    EXPECT_EQ(diff.status, 1);
    // The swap takes the Integer overload from its present place, so its heading appears as a
    // removed line.
    EXPECT_NE(diff.out.find("-function Max(A, B: Integer): Integer;\n"), std::string::npos)
        << diff.out;
}

} // namespace
} // namespace kelvane
