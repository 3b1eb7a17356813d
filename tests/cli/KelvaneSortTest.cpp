// The single-file behaviour of kelvane-sort: what the desktop Sort command does, per file.
#include "KelvaneSortFixture.h"

#include <chrono>
#include <filesystem>

namespace kelvane {
namespace {

using test::CrLfText;
using test::KelvaneSortTest;
using test::kNotInOrder;
using test::Lines;
using test::ProgramRun;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

std::string SuccessMessage(const std::string& output) {
    return "The sorted file\n" + output + "\nhas been written out.\n";
}

TEST_F(KelvaneSortTest, WritesTheSortedFileAndExitsZero) {
    const ProgramRun run = Sort({Path("Shapes.pas")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, SuccessMessage(Sorted("Shapes.pas")));
    EXPECT_EQ(ReadBytes(Sorted("Shapes.pas")), CrLfText(test::kShapesSorted));
}

TEST_F(KelvaneSortTest, AFailedCheckWritesNothingAndExitsOne) {
    const ProgramRun run = Sort({Path("Failing.pas")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // The message names its file, and a note says which line breaks which layout rule.
    const std::string failing = Path("Failing.pas");
    EXPECT_EQ(run.err.substr(0, run.err.find(failing + ":12: note: ")),
              failing + ": The input and sorted file sizes are not the same,\n"
                        "the output file will not be written out.\n"
                        "The sorted file has 18 lines,\n"
                        "The input file has 16 lines,\n"
                        "The sorted file has 159 bytes,\n"
                        "The input file has 145 bytes,\n");
    EXPECT_NE(run.err.find(failing + ":12: note: this header has no blank line above it"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(folder.Names(), (Lines{"Failing.pas", "Shapes.pas"}));
}

TEST_F(KelvaneSortTest, AnErrorNamesTheFileAndExitsTwo) {
    const std::string missing = Path("Missing.pas");
    const ProgramRun run = Sort({missing});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, missing + ": Cannot open file " + missing + "\n");
}

// Names in other scripts than Latin, given as a file and found below a folder. Windows
// hands them to the program as wide strings only, and opens them only by wide names.
TEST_F(KelvaneSortTest, SortsFilesWhoseNamesAreNotAscii) {
    const std::filesystem::path unicodeFolder = PathOfUtf8(Path("Ünïcödé-Σχήματα"));
    std::filesystem::create_directory(unicodeFolder);
    const std::string unit = Utf8OfPath(unicodeFolder / PathOfUtf8("Fläche-形状.pas"));
    WriteBytes(PathOfUtf8(unit), CrLfText(test::kShapes));
    for (const std::string& argument : {unit, Utf8OfPath(unicodeFolder)}) {
        SCOPED_TRACE(argument);
        std::filesystem::remove(PathOfUtf8(unit + " - sorted"));
        const ProgramRun run = Sort({argument});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, SuccessMessage(unit + " - sorted"));
        EXPECT_EQ(ReadBytes(PathOfUtf8(unit + " - sorted")), CrLfText(test::kShapesSorted));
    }
    const ProgramRun check = Sort({"--check", unit});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out, unit + kNotInOrder);
}

// The worst outcome decides the status, and the other files are still sorted.
TEST_F(KelvaneSortTest, SeveralFilesExitWithTheWorstOutcome) {
    const struct {
        Lines names;
        int status;
    } cases[] = {
        {{"Shapes.pas", "Failing.pas"}, 1},
        {{"Failing.pas", "Shapes.pas"}, 1},
        {{"Missing.pas", "Failing.pas", "Shapes.pas"}, 2},
        {{"Failing.pas", "Missing.pas", "Shapes.pas"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.names));
        std::filesystem::remove(Sorted("Shapes.pas"));
        std::vector<std::string> paths;
        for (const std::string& name : c.names) {
            paths.push_back(Path(name));
        }
        EXPECT_EQ(Sort(paths).status, c.status);
        EXPECT_EQ(ReadBytes(Sorted("Shapes.pas")), CrLfText(test::kShapesSorted));
        EXPECT_FALSE(std::filesystem::exists(Sorted("Failing.pas")));
    }
}

TEST_F(KelvaneSortTest, StdoutTakesTheSortedBytesInsteadOfTheFile) {
    const ProgramRun passed = Sort({"--stdout", Path("Shapes.pas")});
    EXPECT_EQ(passed.status, 0);
    EXPECT_EQ(passed.out, CrLfText(test::kShapesSorted));

    const ProgramRun failed = Sort({"--stdout", Path("Failing.pas")});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_NE(failed.err, "");

    EXPECT_EQ(folder.Names(), (Lines{"Failing.pas", "Shapes.pas"}));
}

TEST_F(KelvaneSortTest, IndexPrintsTheFinalEntriesAndStillWritesTheFile) {
    const ProgramRun run = Sort({"--index", Path("Shapes.pas")});
    EXPECT_EQ(run.status, 0);
    std::string listing;
    for (const std::string& entry : test::kShapesIndex) {
        listing += entry + "\n";
    }
    EXPECT_EQ(run.out, listing);
    EXPECT_EQ(ReadBytes(Sorted("Shapes.pas")), CrLfText(test::kShapesSorted));
}

TEST_F(KelvaneSortTest, IndexWithStdoutIsRefused) {
    for (const Lines& options : {Lines{"--index", "--stdout"}, Lines{"--stdout", "--index"}}) {
        SCOPED_TRACE(options[0]);
        const ProgramRun run = Sort({options[0], options[1], Path("Shapes.pas")});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("--index"), std::string::npos) << run.err;
        EXPECT_EQ(folder.Names(), (Lines{"Failing.pas", "Shapes.pas"}));
    }
}

// A NUL byte makes the file one that cannot be sorted without losing what follows it: it is
// refused whole, with a note at the NUL's line whatever the NUL cuts, and standard input
// comes back byte for byte.
TEST_F(KelvaneSortTest, AFileHoldingANulByteIsRefusedWhole) {
    using namespace std::string_literals;
    const std::string unit = "unit U;\n\ninterface\n\nimplementation\n\n"
                             "procedure TFoo.B;\nbegin\nend;\n\n"
                             "procedure A;\nbegin\nend;\n\n"
                             "end.\n";
    std::string crLfUnit;
    for (const char c : unit) {
        crLfUnit += c == '\n' ? "\r\n"s : std::string(1, c);
    }
    crLfUnit.resize(crLfUnit.size() - 2); // and no final line break
    const std::string refusal = ": The input file holds a NUL byte,\n"
                                "the output file will not be written out.\n";
    const auto note = [](const std::string& path, int line) {
        return path + ":" + std::to_string(line) +
               ": note: holds a NUL byte: not a text file Kelvane can sort without losing what "
               "follows\n";
    };
    const struct {
        std::string name;
        std::string bytes;
        Lines options;
        int nulLine;
    } cases[] = {
        {"after the end line", unit + "// tail\n\0garbage\n"s, {}, 17},
        // Cut there, the file would lose its end line: the note names the NUL instead.
        {"inside a code unit's header", unit.substr(0, 46) + '\0' + unit.substr(46), {}, 7},
        {"first byte of the file", '\0' + unit, {}, 1},
        {"standard input", crLfUnit.substr(0, 63) + '\0' + crLfUnit.substr(63), {"-"}, 8},
        {"--check", unit + "\0"s, {"--check"}, 16},
    };
    // Not "Nul.pas": Windows takes that name for its null device.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path("Stray.pas"), c.bytes);
        const bool filter = c.options == Lines{"-"};
        const bool check = c.options == Lines{"--check"};
        const std::string shown = filter ? "-" : Path("Stray.pas");
        Lines arguments = c.options;
        if (!filter) {
            arguments.push_back(Path("Stray.pas"));
        }
        const ProgramRun run = Sort(arguments, filter ? Path("Stray.pas") : "");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, filter  ? c.bytes
                           : check ? shown + ": cannot be sorted: The input file holds a NUL byte\n"
                                   : "");
        EXPECT_EQ(run.err, (check ? "" : shown + refusal) + note(shown, c.nulLine));
        EXPECT_EQ(folder.Names(), (Lines{"Failing.pas", "Shapes.pas", "Stray.pas"}));
    }
}

// The sorted text replaces the input itself, and nothing else is written; a unit that
// cannot be sorted stays as it was.
TEST_F(KelvaneSortTest, InPlaceReplacesTheInputWhenTheChecksPass) {
    const ProgramRun run = Sort({"--in-place", Path("Shapes.pas"), Path("Failing.pas")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("The file\n" + Path("Shapes.pas") +
                                    "\nhas been sorted in place.\n" + Path("Failing.pas") +
                                    ": The input and sorted file sizes are not the same,\n"))
        << run.err;
    EXPECT_EQ(ReadBytes(Path("Shapes.pas")), CrLfText(test::kShapesSorted));
    EXPECT_EQ(ReadBytes(Path("Failing.pas")), CrLfText(test::kFailingLayout));
    EXPECT_EQ(folder.Names(), (Lines{"Failing.pas", "Shapes.pas"}));

    // A file that sorting leaves as it is is not written at all: its time stamp stays.
    const auto longAgo = std::filesystem::last_write_time(PathOfUtf8(Path("Shapes.pas"))) -
                         std::chrono::hours(24 * 365);
    std::filesystem::last_write_time(PathOfUtf8(Path("Shapes.pas")), longAgo);
    EXPECT_EQ(Sort({"-i", Path("Shapes.pas")}).status, 0);
    EXPECT_EQ(ReadBytes(Path("Shapes.pas")), CrLfText(test::kShapesSorted));
    EXPECT_EQ(std::filesystem::last_write_time(PathOfUtf8(Path("Shapes.pas"))), longAgo);
}

// The text ends at a NUL byte: written over the input, the sorted text would drop what
// follows it.
TEST_F(KelvaneSortTest, InPlaceLeavesAUnitWithANulByteWhole) {
    const std::string unit = CrLfText(test::kShapes) + std::string("\0kept\r\n", 7);
    WriteBytes(PathOfUtf8(Path("Zero.pas")), unit);
    const ProgramRun run = Sort({"-i", Path("Zero.pas")});
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(ReadBytes(PathOfUtf8(Path("Zero.pas"))), unit);
    EXPECT_EQ(folder.Names(), (Lines{"Failing.pas", "Shapes.pas", "Zero.pas"}));
}

// What writes nothing, or writes to standard output, has no file to replace.
TEST_F(KelvaneSortTest, InPlaceWithOutputElsewhereIsRefused) {
    WriteBytes(PathOfUtf8(streams / "in.pas"), CrLfText(test::kShapes));
    for (const Lines& arguments :
         {Lines{"-i", "--stdout", Path("Shapes.pas")}, Lines{"--check", "-i", Path("Shapes.pas")},
          Lines{"--in-place", "--diff", Path("Shapes.pas")}, Lines{"-i", "-"}}) {
        SCOPED_TRACE(arguments[0] + " " + arguments[1]);
        const ProgramRun run = Sort(arguments, streams / "in.pas");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
        EXPECT_EQ(ReadBytes(Path("Shapes.pas")), CrLfText(test::kShapes));
        EXPECT_EQ(folder.Names(), (Lines{"Failing.pas", "Shapes.pas"}));
    }
}

} // namespace
} // namespace kelvane
