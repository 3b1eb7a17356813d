// The unified diff kelvane-sort prints for --diff: the same text diff -u gives for the
// two files (each expected text below is diff -u's output for its row).
#include "Diff.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvane {
namespace {

using Lines = std::vector<std::string>;

// The labels and hunk headers end in LF; the file's lines keep their CR LF.
std::string DiffText(const Lines& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i] + (i < 2 || lines[i].starts_with("@@") ? "\n" : "\r\n");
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
        const LineList before = test::LinesOf(Split(row.before));
        const LineList after = test::LinesOf(Split(row.after));
        EXPECT_EQ(cli::UnifiedDiff("u.pas", before, after),
                  row.diff.empty() ? "" : DiffText(row.diff));
    }
}

} // namespace
} // namespace kelvane
