// The unified diff kelvane-sort prints for --diff: the same text diff -u gives for the
// two files (each expected text below is diff -u's output for its row).
#include "Diff.h"
#include "KelvaneSortFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace kelvane {
namespace {

using Lines = std::vector<std::string>;
using namespace std::string_literals;

// The labels and hunk headers end in LF; the file's lines keep their CR LF.
std::string DiffText(const Lines& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i] + (i < 2 || lines[i].starts_with("@@") ? "\n" : "\r\n");
    }
    return text;
}

std::string CrLf(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

Lines Split(const std::string& words) {
    Lines lines;
    std::size_t start = 0;
    while (start < words.size()) {
        const std::size_t end = std::min(words.find(' ', start), words.size());
        lines.push_back(words.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The diff applied to the lines it was made from, each kept and removed line checked against
// them where its hunk header puts it.
Lines Apply(const Lines& before, const std::string& diff) {
    Lines after;
    std::size_t at = 0;
    std::istringstream in(diff);
    std::string line;
    std::getline(in, line); // the two labels
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (line.starts_with("@@")) {
            std::size_t first = 0;
            std::size_t count = 1;
            char comma = 0;
            std::istringstream header(line.substr(4));
            header >> first;
            if (header.peek() == ',') {
                header >> comma >> count;
            }
            const std::size_t start = count == 0 ? first : first - 1;
            for (; at < start && at < before.size(); ++at) {
                after.push_back(before[at]);
            }
            continue;
        }
        EXPECT_TRUE(line.ends_with("\r")) << line;
        const std::string text = line.substr(1, line.size() - 2);
        if (line[0] == '+') {
            after.push_back(text);
        } else {
            EXPECT_LT(at, before.size());
            EXPECT_EQ(at < before.size() ? before[at] : "", text) << "line " << at + 1;
            if (line[0] == ' ') {
                after.push_back(text);
            }
            ++at;
        }
    }
    after.insert(after.end(), before.begin() + static_cast<std::ptrdiff_t>(at), before.end());
    return after;
}

struct DiffCase {
    std::string name;
    std::string before; // one line per word
    std::string after;
    Lines diff;
};

TEST(UnifiedDiffTest, MatchesDiffU) {
    const std::vector<DiffCase> cases = {
        {"units swapped inside the file",
         "a b c d X1 X2 e f g h Y1 Y2 i j k l",
         "a b c d Y1 Y2 e f g h X1 X2 i j k l",
         {"--- u.pas",
          "+++ u.pas - sorted",
          "@@ -2,14 +2,14 @@",
          " b",
          " c",
          " d",
          "-X1",
          "-X2",
          "+Y1",
          "+Y2",
          " e",
          " f",
          " g",
          " h",
          "-Y1",
          "-Y2",
          "+X1",
          "+X2",
          " i",
          " j",
          " k"}},
        {"changes at the first and the last line",
         "A b c d e f g h i j Z",
         "B b c d e f g h i j Y",
         {"--- u.pas", "+++ u.pas - sorted", "@@ -1,4 +1,4 @@", "-A", "+B", " b", " c", " d",
          "@@ -8,4 +8,4 @@", " h", " i", " j", "-Z", "+Y"}},
        {"changes six kept lines apart share a hunk",
         "A 1 2 3 4 5 6 B",
         "a 1 2 3 4 5 6 b",
         {"--- u.pas", "+++ u.pas - sorted", "@@ -1,8 +1,8 @@", "-A", "+a", " 1", " 2", " 3", " 4",
          " 5", " 6", "-B", "+b"}},
        {"changes seven kept lines apart are two hunks",
         "A 1 2 3 4 5 6 7 B",
         "a 1 2 3 4 5 6 7 b",
         {"--- u.pas", "+++ u.pas - sorted", "@@ -1,4 +1,4 @@", "-A", "+a", " 1", " 2", " 3",
          "@@ -6,4 +6,4 @@", " 5", " 6", " 7", "-B", "+b"}},
        {"a run of changes lists its removed lines first",
         "k A B l",
         "k C D l",
         {"--- u.pas", "+++ u.pas - sorted", "@@ -1,4 +1,4 @@", " k", "-A", "-B", "+C", "+D",
          " l"}},
        // Pairing the first "e b" would leave "+r" and "-F e b" apart; diff slides the
        // removed lines up to meet the added one.
        {"a removed run slides to meet the added one",
         "m e b F e b Z",
         "m r e b Z",
         {"--- u.pas", "+++ u.pas - sorted", "@@ -1,7 +1,5 @@", " m", "-e", "-b", "-F", "+r", " e",
          " b", " Z"}},
        {"one line in a one-line file",
         "A",
         "B",
         {"--- u.pas", "+++ u.pas - sorted", "@@ -1 +1 @@", "-A", "+B"}},
        {"lines only added",
         "a b c d e f",
         "a b c N d e f",
         {"--- u.pas", "+++ u.pas - sorted", "@@ -1,6 +1,7 @@", " a", " b", " c", "+N", " d", " e",
          " f"}},
        {"lines only removed",
         "a b c d e f",
         "a b c e f",
         {"--- u.pas", "+++ u.pas - sorted", "@@ -1,6 +1,5 @@", " a", " b", " c", "-d", " e",
          " f"}},
        {"into an empty file",
         "",
         "a b",
         {"--- u.pas", "+++ u.pas - sorted", "@@ -0,0 +1,2 @@", "+a", "+b"}},
        {"no change", "a b c", "a b c", {}},
    };
    for (const DiffCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(cli::UnifiedDiff("u.pas", CrLf(Split(row.before)), CrLf(Split(row.after))),
                  row.diff.empty() ? "" : DiffText(row.diff));
    }
}

// A long unit in which half the code units move, each beside equal lines that can pair
// across it: the diff, applied where its hunk headers say, rebuilds the sorted text.
TEST(UnifiedDiffTest, ALongDiffWithManyMovesRebuildsTheSortedText) {
    Lines before;
    Lines after;
    for (int unit = 0; unit < 800; ++unit) {
        for (const std::string& line :
             {"procedure P" + std::to_string(unit) + ";", "begin"s,
              "  Work(" + std::to_string(unit % 7) + ");", "end;"s, ""s}) {
            before.push_back(line);
        }
    }
    for (int unit = 0; unit < 800; ++unit) { // every other unit moves to the end
        const int from = unit < 400 ? unit * 2 : (unit - 400) * 2 + 1;
        after.insert(after.end(), before.begin() + from * 5, before.begin() + from * 5 + 5);
    }
    const std::string diff = cli::UnifiedDiff("u.pas", CrLf(before), CrLf(after));
    EXPECT_EQ(Apply(before, diff), after);
}

// The same units moved, the diff read off the moves: it rebuilds the sorted text too.
TEST(UnifiedDiffTest, ADiffReadOffTheMovesRebuildsTheSortedText) {
    Lines before;
    Lines after;
    std::vector<cli::LineRun> moves;
    for (int unit = 0; unit < 800; ++unit) {
        for (const std::string& line :
             {"procedure P" + std::to_string(unit) + ";", "begin"s,
              "  Work(" + std::to_string(unit % 7) + ");", "end;"s, ""s}) {
            before.push_back(line);
        }
    }
    for (int unit = 0; unit < 800; ++unit) {
        const int from = unit < 400 ? unit * 2 : (unit - 400) * 2 + 1;
        after.insert(after.end(), before.begin() + from * 5, before.begin() + from * 5 + 5);
        moves.push_back({static_cast<std::size_t>(from) * 5, 5});
    }
    const std::string diff = cli::UnifiedDiff("u.pas", CrLf(before), CrLf(after), moves);
    EXPECT_EQ(Apply(before, diff), after);
}

TEST(UnifiedDiffTest, MovesKeepTheLongestRunsInOrder) {
    const std::string before = CrLf(Split("s1 s2 L1 L2 L3 L4 e"));
    const std::string after = CrLf(Split("L1 L2 L3 L4 s1 s2 e"));
    EXPECT_EQ(cli::UnifiedDiff("u.pas", before, after, {{2, 4}, {0, 2}, {6, 1}}),
              DiffText({"--- u.pas", "+++ u.pas - sorted", "@@ -1,7 +1,7 @@", "-s1", "-s2", " L1",
                        " L2", " L3", " L4", "+s1", "+s2", " e"}));
    // Moves that do not make up the written text, or overlap, leave the diff to the search.
    for (const std::vector<cli::LineRun>& wrong :
         {std::vector<cli::LineRun>{{2, 4}, {0, 2}}, {{2, 4}, {0, 3}, {6, 0}}, {{0, 7}, {5, 9}}}) {
        EXPECT_EQ(cli::UnifiedDiff("u.pas", before, after, wrong),
                  cli::UnifiedDiff("u.pas", before, after));
    }
}

// --diff is a patch of exactly what a sort writes: patch turns the unit into the bytes that
// --stdout gives, whatever its line breaks, and a unit whose copy differs only in them
// still has a diff, and fails --check.
using test::ProgramRun;
using test::ReadBytes;
using test::WriteBytes;

class DiffAppliesTest : public test::KelvaneSortTest {};

TEST_F(DiffAppliesTest, PatchGivesExactlyTheSortedText) {
#ifdef _WIN32
    GTEST_SKIP() << "patch(1) is not there under Wine";
#else
    const auto unit = [](const std::string& lineBreak, const std::string& names) {
        std::string text = "unit U;" + lineBreak + lineBreak + "implementation" + lineBreak;
        for (const char name : names) {
            text += lineBreak + "procedure " + name + ";" + lineBreak + "begin" + lineBreak +
                    "end;" + lineBreak;
        }
        return text + lineBreak + "end." + lineBreak;
    };
    const std::string lf = unit("\n", "CAB");
    const struct {
        const char* name;
        std::string input;
    } cases[] = {
        {"LF", lf},
        {"CR LF", unit("\r\n", "CAB")},
        {"CR alone, which patch reads as one line", unit("\r", "CAB")},
        {"mixed line breaks", "unit U;\r\n\nimplementation\r\r\nprocedure C;\nbegin\r\nend;\n"
                              "\nprocedure A;\rbegin\nend;\r\n\nend.\n"},
        {"no line break after the last line", lf.substr(0, lf.size() - 1)},
        {"in order, no line break after the last line", unit("\n", "ABC").substr(0, lf.size() - 1)},
        {"in order, CR LF and LF mixed", unit("\n", "ABC") + "\r\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        WriteBytes(Path("u.pas"), row.input);
        const ProgramRun sorted = Sort({"--stdout", Path("u.pas")});
        ASSERT_EQ(sorted.status, 0) << sorted.err;
        const ProgramRun diff = Sort({"--diff", Path("u.pas")});
        EXPECT_EQ(diff.status, 1);
        WriteBytes(Path("u.patch"), diff.out);
        const std::string apply = "patch -s -o '" + Path("patched") + "' '" + Path("u.pas") +
                                  "' < '" + Path("u.patch") + "'";
        EXPECT_EQ(std::system(apply.c_str()), 0) << diff.out;
        EXPECT_EQ(ReadBytes(PathOfUtf8(Path("patched"))), sorted.out);
        EXPECT_EQ(Sort({"--check", Path("u.pas")}).status, 1);
    }
#endif
}

} // namespace
} // namespace kelvane
