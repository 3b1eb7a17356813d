// --safe through every way of running kelvane-sort: the order it writes, and --check,
// --diff, --index, --strict, standard input and -j speaking of that order.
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

// Alpha calls Zeta, declared only here: Zeta must stay above it, while Beta is free.
const Lines kUnit = {
    "unit S;",
    "",
    "interface",
    "",
    "implementation",
    "",
    "function Zeta: Integer;",
    "begin",
    "  Result := 1;",
    "end;",
    "",
    "function Alpha: Integer;",
    "begin",
    "  Result := Zeta;",
    "end;",
    "",
    "function Beta: Integer;",
    "begin",
    "  Result := 2;",
    "end;",
    "",
    "end.",
};

// Beta, which nothing ties down, moves to the top, and Zeta stays above its caller Alpha. By name
// alone the order would be Alpha, Beta, Zeta, so this text tells the safe order from the plain
// one.
const Lines kSafe = {
    "unit S;",
    "",
    "interface",
    "",
    "implementation",
    "",
    "function Beta: Integer;",
    "begin",
    "  Result := 2;",
    "end;",
    "",
    "function Zeta: Integer;",
    "begin",
    "  Result := 1;",
    "end;",
    "",
    "function Alpha: Integer;",
    "begin",
    "  Result := Zeta;",
    "end;",
    "",
    "end.",
};

// Each test starts with S.pas in the unsorted order of kUnit.
class SafeOrderTest : public KelvaneSortTest {
protected:
    SafeOrderTest() { WriteBytes(Path("S.pas"), LfText(kUnit)); }
};

TEST_F(SafeOrderTest, EveryWayOfRunningWritesTheSafeOrderWithoutWarnings) {
    const std::string unit = Path("S.pas");
    const std::string written = "The sorted file\n" + Sorted("S.pas") + "\nhas been written out.\n";
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string input;
        std::string out;
        std::string err;
    } cases[] = {
        {"File", {"--safe", unit}, "", "", written},
        {"Strict", {"--safe", "--strict", unit}, "", "", written},
        {"Stdout", {"--safe", "--stdout", unit}, "", LfText(kSafe), ""},
        {"Filter", {"--safe", "-"}, unit, LfText(kSafe), ""},
        {"Index",
         {"--safe", "--index", unit},
         "",
         ". function Beta 16 20 6\n. function Zeta 6 10 11\n. function Alpha 11 15 16\n",
         written},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a copy left by the case before could satisfy the read below although this
        // run wrote nothing.
        std::filesystem::remove(Sorted("S.pas"));
        const ProgramRun run = Sort(c.arguments, c.input);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        // The cases with a message on standard error are the ones that write a copy; Stdout and
        // Filter send the text to standard output instead.
        if (!c.err.empty()) {
            EXPECT_EQ(ReadBytes(Sorted("S.pas")), LfText(kSafe));
        }
    }
}

// Sorted in place, the unit holds the safe order, and --check then passes on it.
TEST_F(SafeOrderTest, InPlaceWritesTheSafeOrder) {
    const ProgramRun run = Sort({"--safe", "-i", Path("S.pas")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "The file\n" + Path("S.pas") + "\nhas been sorted in place.\n");
    EXPECT_EQ(ReadBytes(Path("S.pas")), LfText(kSafe));
    const ProgramRun check = Sort({"--safe", "--check", Path("S.pas")});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, "");
}

// The same file can pass one check and fail the other, so the options must agree on which order is
// asked about.
TEST_F(SafeOrderTest, CheckAndDiffAskAboutTheSafeOrder) {
    const std::string sorted = Path("Sorted.pas");
    WriteBytes(sorted, LfText(kSafe));
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string out;
    } cases[] = {
        {"InputOutOfSafeOrder",
         {"--check", "--safe", Path("S.pas")},
         1,
         Path("S.pas") + test::kNotInOrder},
        {"SafeCopyPasses", {"--check", "--safe", sorted}, 0, ""},
        // The plain order would put Alpha above Zeta, whose declaration it needs.
        {"PlainCheckOfTheSafeCopy", {"--check", sorted}, 1, sorted + test::kNotInOrder},
        {"DiffOfTheSafeCopy", {"--diff", "--safe", sorted}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = Sort(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
    }
    // Zeta and Alpha keep their order relative to each other, so Beta is the block that moves, and
    // its heading shows up as an added line.
    const ProgramRun diff = Sort({"--diff", "--safe", Path("S.pas")});
    EXPECT_EQ(diff.status, 1);
    EXPECT_NE(diff.out.find("+function Beta: Integer;\n"), std::string::npos) << diff.out;
}

// Files sorted side by side each get their own facts and order.
TEST_F(SafeOrderTest, FilesSortedSideBySide) {
    // Both units declare the same names, so facts mixed up between the two jobs could not be told
    // by name; each copy is compared in full.
    WriteBytes(Path("T.pas"), LfText(kUnit));
    const ProgramRun run = Sort({"--safe", "-j", "2", Path("S.pas"), Path("T.pas")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(Sorted("S.pas")), LfText(kSafe));
    EXPECT_EQ(ReadBytes(Sorted("T.pas")), LfText(kSafe));
}

} // namespace
} // namespace kelvane
