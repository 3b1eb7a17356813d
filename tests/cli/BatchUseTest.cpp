// kelvane-sort as projects use it: checks and diffs in CI, whole folders, files sorted side by
// side, and standard input as an editor filter.
#include "Diff.h"
#include "KelvaneSortFixture.h"
#include "TestPlatform.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

namespace kelvane {
namespace {

using test::CrLfText;
using test::KelvaneSortTest;
using test::kNotInOrder;
using test::Lines;
using test::ProgramRun;
using test::ReadBytes;
using test::WriteBytes;

// Gives each test a fresh src folder with a unit in order, one that sorting changes, one whose
// sort is refused, and a text file that is no unit. Tests that must not write compare
// FilesBelowSrc with untouched.
class BatchUseTest : public KelvaneSortTest {
protected:
    BatchUseTest() {
        std::filesystem::create_directories(folder.Path() / "src" / "forms");
        WriteBytes(folder.Path() / "src" / "InOrder.pas", CrLfText(test::kShapesSorted));
        WriteBytes(folder.Path() / "src" / "forms" / "Shapes.pas", CrLfText(test::kShapes));
        WriteBytes(folder.Path() / "src" / "forms" / "Failing.pas", CrLfText(test::kFailingLayout));
        // The line looks like Pascal, so a folder walk that chose files by content instead of by
        // the .pas ending would pick it up.
        WriteBytes(folder.Path() / "src" / "notes.txt", "procedure Not.APascalUnit;\r\n");
    }
    std::string Src(const std::string& name) const { return Path("src/" + name); }
    /// A unit below src as a walk of the folder names it: joined with the system's own
    /// separator ("\\" on Windows).
    std::string Found(const std::string& relative) const {
        // Src("") ends in "/", so the join adds no second separator, and the part given on the
        // command line keeps its own form. Only the part below it gets the system's separators.
        return Utf8OfPath(PathOfUtf8(Src("")) / PathOfUtf8(relative).make_preferred());
    }
    // Names come relative to src, with "/" on every system, and sorted, as a directory walk has no
    // fixed order. Folders are left out.
    Lines FilesBelowSrc() const {
        Lines names;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(folder.Path() / "src")) {
            if (entry.is_regular_file()) {
                names.push_back(
                    entry.path().lexically_relative(folder.Path() / "src").generic_string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Must stay in the byte order that FilesBelowSrc sorts by, where the capital "I" comes before
    // the small "f".
    const Lines untouched{"InOrder.pas", "forms/Failing.pas", "forms/Shapes.pas", "notes.txt"};
};

TEST_F(BatchUseTest, CheckListsTheUnitsSortingWouldChangeAndWritesNothing) {
    const ProgramRun run = Sort({"--check", Src("")});
    EXPECT_EQ(run.status, 1);
    // The whole output is compared, so InOrder.pas and notes.txt must not be mentioned, and
    // Failing.pas must come before Shapes.pas.
    EXPECT_EQ(run.out,
              Found("forms/Failing.pas") +
                  ": cannot be sorted: The input and sorted file sizes are not the same\n" +
                  Found("forms/Shapes.pas") + kNotInOrder);
    // A sorted copy written beside its unit would show up here as an extra name.
    EXPECT_EQ(FilesBelowSrc(), untouched);

    const ProgramRun inOrder = Sort({"--check", Src("InOrder.pas")});
    EXPECT_EQ(inOrder.status, 0);
    EXPECT_EQ(inOrder.out, "");
}

TEST_F(BatchUseTest, CheckFinishesTheOtherFilesAfterAnError) {
    const ProgramRun run = Sort({"--check", Path("Missing.pas"), Src("forms/Shapes.pas")});
    // The missing file's 2 outranks the 1 that Shapes.pas gives by being out of order. Its verdict
    // still reaches standard output, while the error goes to standard error.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, Src("forms/Shapes.pas") + kNotInOrder);
    EXPECT_NE(run.err.find("Cannot open file " + Path("Missing.pas")), std::string::npos);
}

TEST_F(BatchUseTest, AFolderWithoutUnitsIsAnError) {
    std::filesystem::create_directories(folder.Path() / "empty");
    const ProgramRun run = Sort({"--check", Path("empty"), Src("InOrder.pas")});
    // The unit in order beside it does not make up for the empty folder.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, Path("empty") + ": No *.pas file was found in this folder\n");
}

TEST_F(BatchUseTest, DiffShowsTheMovedUnitsAndWritesNothing) {
    const ProgramRun run = Sort({"--diff", Src("forms/Shapes.pas"), Src("InOrder.pas")});
    EXPECT_EQ(run.status, 1);
    const std::string shapes = Src("forms/Shapes.pas");
    // Searching back from position 0 can match only at the very start, so this asks whether the
    // output begins with the two header lines.
    EXPECT_EQ(run.out.rfind("--- " + shapes + "\n+++ " + shapes + " - sorted\n", 0), 0U) << run.out;
    // The same line is found once removed and once added, which is how a move shows in a diff. The
    // "\n" before the sign ties it to the start of a line, and "\r\n" shows that the unit's own
    // line break is kept.
    EXPECT_NE(run.out.find("\n-procedure TSquare.Draw;\r\n"), std::string::npos);
    EXPECT_NE(run.out.find("\n+procedure TSquare.Draw;\r\n"), std::string::npos);
    EXPECT_EQ(run.out.find("InOrder.pas"), std::string::npos) << "a unit in order has no diff";
    EXPECT_EQ(FilesBelowSrc(), untouched);
}

// The round a project goes through: --check fails in CI, --diff is reviewed, -i applies it
// to the whole folder side by side, and --check then names only what cannot be sorted.
TEST_F(BatchUseTest, InPlaceAppliesWhatCheckAndDiffShowedToAFolder) {
    const ProgramRun diff = Sort({"--diff", Src("")});
    EXPECT_EQ(diff.status, 1);
    const ProgramRun run = Sort({"-i", "-j", "2", Src("")});
    // Still 1 although Shapes.pas is sorted, because Failing.pas in the same folder is refused.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(
        run.err.find("The file\n" + Found("forms/Shapes.pas") + "\nhas been sorted in place.\n"),
        std::string::npos)
        << run.err;
    EXPECT_EQ(FilesBelowSrc(), untouched);
    EXPECT_EQ(ReadBytes(Src("forms/Shapes.pas")), CrLfText(test::kShapesSorted));
    // A refused unit keeps its bytes even when sorting in place.
    EXPECT_EQ(ReadBytes(Src("forms/Failing.pas")), CrLfText(test::kFailingLayout));
    EXPECT_EQ(ReadBytes(Src("InOrder.pas")), CrLfText(test::kShapesSorted));
    EXPECT_EQ(ReadBytes(Src("notes.txt")), "procedure Not.APascalUnit;\r\n");

    const ProgramRun check = Sort({"--check", Src("")});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out, Found("forms/Failing.pas") +
                             ": cannot be sorted: The input and sorted file sizes are not the "
                             "same\n");
    EXPECT_EQ(Sort({"--diff", Src("forms/Shapes.pas")}).out, "");
}

// PATH for the programs started while it lives; the earlier one comes back after.
class ScopedPath {
public:
    explicit ScopedPath(const std::string& path) : earlier_(std::getenv("PATH")) {
        test::SetVariable("PATH", path.c_str());
    }
    ~ScopedPath() { test::SetVariable("PATH", earlier_ ? earlier_->c_str() : nullptr); }
    // A copy would put the earlier PATH back when it is destroyed, while the first object still
    // needs its own value in force.
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

private:
    std::optional<std::string> earlier_;
};

// The diff is made in-process, so a machine without diff(1), or without any program on
// PATH, gets it all the same.
TEST_F(BatchUseTest, DiffNeedsNoOtherProgram) {
    const test::TempFolder noPrograms;
    // Declared after the folder and so destroyed before it: PATH no longer names the folder by the
    // time that object goes.
    const ScopedPath path(noPrograms.Path().string());
    const ProgramRun run = Sort({"--diff", Src("forms/Shapes.pas")});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "");
    // The expected text comes from the same diff function, so this checks that the program passes
    // on exactly its result for the two texts, not how a diff looks.
    EXPECT_EQ(run.out, cli::UnifiedDiff(Src("forms/Shapes.pas"), CrLfText(test::kShapes),
                                        CrLfText(test::kShapesSorted)));
}

TEST_F(BatchUseTest, SideBySideRunsReportInTheOrderGiven) {
    Lines paths;
    std::string expected;
    for (int i = 0; i < 12; ++i) {
        // Units 1, 4, 7 and 10 fail, so refusals and successes alternate among the four jobs, and
        // a report given out of turn changes the text.
        const bool fails = i % 3 == 1;
        const std::string path = Path("Unit" + std::to_string(i) + ".pas");
        WriteBytes(path, CrLfText(fails ? test::kFailingLayout : test::kShapes));
        paths.push_back(path);
        // A refusal adds one line, led by its path, and a success two, with the path on the
        // second.
        expected += fails ? path + ": The input and sorted file sizes are not the same,\n"
                          : "The sorted file\n" + path + " - sorted\n";
    }
    // Put in front only now, so that the loop above deals with file paths alone.
    paths.insert(paths.begin(), {"-j", "4"});
    const ProgramRun run = Sort(paths);
    EXPECT_EQ(run.status, 1);
    std::string firstLines; // each outcome's first one or two lines, in order, notes apart
    std::istringstream err(run.err);
    for (std::string line; std::getline(err, line);) {
        if (line.starts_with("The input and") || line.starts_with("The sorted file") ||
            line.starts_with(folder.Path().string())) {
            // "The sorted file has" opens a different sentence that shares its first words with
            // the success line, and notes start with a path as refusals do. Both would otherwise
            // end up in the comparison.
            if (!line.starts_with("The sorted file has") &&
                line.find(": note: ") == std::string::npos) {
                firstLines += line + "\n";
            }
        }
    }
    EXPECT_EQ(firstLines, expected);
}

TEST_F(BatchUseTest, StandardInputIsAFilter) {
    // The second argument names the file whose bytes the program gets as standard input.
    const ProgramRun sorted = Sort({"-"}, Path("Shapes.pas"));
    EXPECT_EQ(sorted.status, 0);
    EXPECT_EQ(sorted.out, CrLfText(test::kShapesSorted));

    // An editor piping its buffer through must get it back byte for byte when the checks
    // fail, line ends and all.
    std::string failing;
    for (const std::string& line : test::kFailingLayout) {
        // Ends lines with LF alone, so output rebuilt with CR LF would not equal the input.
        failing += line + "\n";
    }
    WriteBytes(Path("Failing.lf"), failing);
    const ProgramRun refused = Sort({"-"}, Path("Failing.lf"));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, failing);
    EXPECT_NE(refused.err.find("sizes are not the same"), std::string::npos);

    WriteBytes(Path("NoEnd.lf"), "unit A;\nimplementation\n");
    const ProgramRun error = Sort({"-"}, Path("NoEnd.lf"));
    // Having no closing "end." is an error, 2, rather than a refusal, 1, yet the input still comes
    // back on standard output.
    EXPECT_EQ(error.status, 2);
    EXPECT_EQ(error.out, "unit A;\nimplementation\n");
    // Besides what the fixture set up, only the two .lf inputs written above may be here: the
    // filter leaves no sorted copy.
    EXPECT_EQ(folder.Names(),
              (Lines{"Failing.lf", "Failing.pas", "NoEnd.lf", "Shapes.pas", "src"}));
}

} // namespace
} // namespace kelvane
