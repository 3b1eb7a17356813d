/*
 * Runs the scan over small sources and checks the index entries it adds and the state it leaves,
 * then checks the marks that classify single lines. A header opens a pending entry with its start
 * line, and the next header or the end line closes it with the line before its own start, so an
 * entry reaches the index one step late. Expected results come from hand-written cases, from
 * WalkToUnitStart on random files, and from a plain restatement of the line tests. The state
 * belongs to the lists a job is made from, which is why it can be read after a scan that threw.
 */
#include "EngineError.h"
#include "LineMarks.h"
#include "TestSupport.h"
#include "UnitBoundaries.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kelvane {
namespace {

using test::LinesIn;
using test::LinesOf;
using test::SortLists;
using Lines = std::vector<std::string>;

// Each sample stands alone at line 3, below an implementation line at line 1, with blank
// lines around it so that a header opens a code unit of its own.
TEST(UnitScanTest, SampleLinesAreImplementationLinesOrHeaders) {
    const struct {
        std::string line;
        bool implementation;
        bool header;
    } cases[] = {
        {"   implementation", true, false},
        {"implementation // body", true, false},
        {"implementation;", false, false},
        {"\timplementation", false, false},
        {"Implementation", false, false},
        {"Procedure TFoo.Bar;", false, true},
        {"FUNCTION Max(A, B: Integer): Integer;", false, true},
        {"class procedure TFoo.Register;", false, true},
        {"Class Function TFoo.New: TFoo;", false, true},
        {"constructor TFoo.Create;", false, true},
        {"destructor TFoo.Destroy;", false, true},
        {" procedure Inner;", false, false},
        {"procedure", false, false},
        {"procedure\tInner;", false, false},
        {"class procedure", false, false},
        {"initialization", false, false},
        {"initialization ", false, true},
        {"initialization // start-up", false, true},
        {"FINALIZATION ", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("line '" + c.line + "'");
        SortLists lists;
        lists.Source = LinesOf({"unit U;", "implementation", "", c.line, "", "end."});
        SortJob job = lists.Job();
        test::Scan(job);
        // A later implementation line replaces an earlier one, so a sample that counts as one
        // moves the value from 1 to 3.
        EXPECT_EQ(lists.State.ImplementationLine, c.implementation ? 3 : 1);
        // The end line at 5 closes the sample's entry. It opens an entry of its own too, but
        // nothing closes that one, so the count is 1 and not 2.
        EXPECT_EQ(lists.Index.Count(), c.header ? 1 : 0);
    }
}

struct ScanCase {
    const char* name;
    Lines source;
    Lines entries; // in the order the scan adds them
    int implementationLine;
    // With no header recorded, this is the start found for the end line, such as 8 in the two
    // cases with capitals.
    int firstUnitStart;
    int endLine;
};

TEST(UnitScanTest, RecordsHeadersFromTheFirstImplementationLineToTheEndLine) {
    const ScanCase cases[] = {
        {"interface declarations and two implementation lines",
         {"unit U;", "interface", "procedure A;", "implementation", "", "procedure A;", "begin",
          "end;", "", "implementation", "", "function B: Integer;", "begin", "end;", "", "end."},
         {". procedure A 5 10", ". function B 11 14"},
         9,
         5,
         15},
        {"the only implementation line is line 0",
         {"implementation", "", "procedure A;", "begin", "end;", "", "end."},
         {},
         0,
         6,
         6},
        {"implementation with a capital",
         {"unit U;", "", "Implementation", "", "procedure A;", "begin", "end;", "", "end."},
         {},
         0,
         8,
         8},
        {"implementation in capitals",
         {"unit U;", "", "IMPLEMENTATION", "", "procedure A;", "begin", "end;", "", "end."},
         {},
         0,
         8,
         8},
        {"end. inside a comment stops the scan",
         {"unit U;", "implementation", "", "procedure A;", "begin", "end;", "", "{",
          "end. of the story }", "", "procedure B;", "end;", "", "end."},
         {". procedure A 3 6"},
         1,
         3,
         8},
        {"no blank line above the second header",
         {"unit U;", "", "interface", "", "implementation", "", "procedure A;", "begin", "end;",
          "procedure B;", "begin", "end;", "", "end."},
         {". procedure A 6 8", ". procedure B 9 12"},
         4,
         6,
         13},
        {"a walk past the unit above leaves it ending before it begins",
         {"unit U;", "", "interface", "", "implementation", "", "// first", "procedure A;", "begin",
          "end;", "procedure B;", "begin", "end;", "", "end."},
         {". procedure A 6 5", ". procedure B 6 13"},
         4,
         6,
         14},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        SortLists lists;
        lists.Source = LinesOf(c.source);
        SortJob job = lists.Job();
        test::Scan(job);
        EXPECT_EQ(LinesIn(lists.Index), c.entries);
        EXPECT_EQ(lists.State.ImplementationLine, c.implementationLine);
        EXPECT_EQ(lists.State.FirstUnitStart, c.firstUnitStart);
        EXPECT_EQ(lists.State.EndLine, c.endLine);
    }
}

// What the scan state holds once a scan is over, however it ended: the last header read,
// as if each header had gone through RecordUnit on its own.
TEST(UnitScanTest, TheStateHoldsTheLastHeaderReadHoweverTheScanEnds) {
    SortLists lists;
    lists.Source = LinesOf({"{ top }", "implementation", "", "procedure TFoo.Bar(X: Integer);",
                            "begin", "end;", "procedure Baz;", "", "end."});
    SortJob job = lists.Job();
    // The walk up from the second header reaches the comment at line 0.
    EXPECT_THROW(test::Scan(job), EngineError);
    // The first entry was still pending when the second header's walk failed, so nothing had been
    // added yet.
    EXPECT_EQ(lists.Index.Count(), 0);
    EXPECT_EQ(lists.State.UnitKind, "procedure");
    EXPECT_EQ(lists.State.ObjectName, "TFoo");
    EXPECT_EQ(lists.State.UnitName, "Bar");
    EXPECT_EQ(lists.State.PendingEntry, "TFoo procedure Bar 3");
    // The start of a header is looked up before its text is parsed. The failed walk for Baz
    // therefore leaves the fields of TFoo.Bar as they were.
    EXPECT_EQ(lists.State.UnitStart, 3);

    SortLists ended;
    ended.Source = LinesOf({"unit U;", "implementation", "", "procedure TFoo.Bar;", "", "end."});
    // The first header starts at 3, so this text gets " 2" appended although it belongs to no unit
    // of this source.
    ended.State.PendingEntry = "left over 9";
    SortJob again = ended.Job();
    test::Scan(again);
    // An entry the state held before the scan is closed by the first header, as it stands.
    EXPECT_EQ(LinesIn(ended.Index), (Lines{"left over 9 2", "TFoo procedure Bar 3 4"}));
    // The end line goes through the same parsing as a header, which replaces the fields of the
    // last real unit.
    EXPECT_EQ(ended.State.UnitKind, "end.");
    EXPECT_EQ(ended.State.ObjectName, ".");
    EXPECT_EQ(ended.State.UnitName, "");
    EXPECT_EQ(ended.State.PendingEntry, ". end.  5");
    EXPECT_EQ(ended.State.UnitEnd, 4);
}

// The start of each unit the scan records is where the walk up from its header ends, and
// a walk that fails fails the scan with the same message; long stretches of plain code,
// which the scan passes over in bulk, lie between the lines that matter.
TEST(UnitScanTest, UnitStartsAgreeWithTheWalkOnRandomFiles) {
    const std::vector<std::string> kinds = {"",        "  ", "// c", "  { c",
                                            "(* c *)", "x;", "end;", "procedure A;"};
    std::mt19937 random(5);
    for (int file = 0; file < 2000; ++file) {
        SortLists lists;
        Lines lines = {"unit U;", "implementation"};
        if (file % 7 == 0) {
            lines.front() = "{ unit U; }"; // a comment at line 0 can fail a walk
        }
        const int count = std::uniform_int_distribution<int>(1, 12)(random);
        for (int i = 0; i < count; ++i) {
            const std::string& kind =
                kinds[std::uniform_int_distribution<std::size_t>(0, kinds.size() - 1)(random)];
            if (kind == "x;") {
                // Runs of up to 40 plain lines put wide gaps between the lines that matter, where
                // a bulk skip could miss one.
                const int plain = std::uniform_int_distribution<int>(1, 40)(random);
                lines.insert(lines.end(), static_cast<std::size_t>(plain), "  x := 1;");
            } else {
                lines.push_back(kind);
            }
        }
        lines.push_back("end.");
        lists.Source = LinesOf(lines);
        // Has to be the text ErrorOf gives when nothing is thrown, as the two are compared
        // directly.
        std::string expected = "no error";
        std::vector<int> starts;
        for (int line = 2; line < static_cast<int>(lines.size()); ++line) {
            // Keeps the headers and the last line. The last line needs a walk too, because its
            // start decides where the final unit ends.
            if (lines[static_cast<std::size_t>(line)] != "procedure A;" &&
                line + 1 != static_cast<int>(lines.size())) {
                continue;
            }
            try {
                starts.push_back(WalkToUnitStart(lists.Source, line));
            } catch (const EngineError& error) {
                expected = error.what();
                // The scan stops at its first failing walk, so later headers must not replace this
                // message.
                break;
            }
        }
        SortJob job = lists.Job();
        const std::string error = test::ErrorOf([&] { test::Scan(job); });
        ASSERT_EQ(error, expected);
        if (expected != "no error") {
            continue;
        }
        Lines entries;
        // Each start but the last yields an entry that ends just before the next start: starts 3,
        // 9 and 14 give "3 8" and "9 13". The last start belongs to the end line and has no entry.
        for (std::size_t unit = 0; unit + 1 < starts.size(); ++unit) {
            entries.push_back(". procedure A " + std::to_string(starts[unit]) + " " +
                              std::to_string(starts[unit + 1] - 1));
        }
        ASSERT_EQ(LinesIn(lists.Index), entries);
    }
}

// The marks tell what the plain tests tell, one by one: blank, comment start, implementation
// line, end line and header, for lines near each keyword (every letter in either case,
// cut short, run on, indented, with other bytes at every place) and for random ones.
TEST(UnitScanTest, MarksAgreeWithThePlainTestsOfALine) {
    // Folds the letters a to z alone. Other bytes are compared as they are, so '`' does not pass
    // for '@' nor '{' for '['.
    const auto startsFolded = [](std::string_view line, std::string_view upper) {
        if (line.size() < upper.size()) {
            return false;
        }
        for (std::size_t i = 0; i < upper.size(); ++i) {
            const char c = line[i];
            if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c) != upper[i]) {
                return false;
            }
        }
        return true;
    };
    // The trailing space is part of the keyword: "procedure" alone, or followed by a tab, is no
    // header.
    const std::vector<std::string> headers = {
        "INITIALIZATION ", "FINALIZATION ",    "FUNCTION ",    "PROCEDURE ",
        "CLASS FUNCTION ", "CLASS PROCEDURE ", "CONSTRUCTOR ", "DESTRUCTOR "};
    const auto expectedMark = [&](std::string_view line) {
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string_view::npos) {
            // A blank line carries this mark alone. The type is spelled out because the return
            // statements of a lambda without a stated return type must agree.
            return std::uint8_t{kBlankLine};
        }
        const std::string_view rest = line.substr(indent);
        // Without a space, find gives npos and the whole rest is the first word, so
        // "implementation" at the end of a line still counts.
        const std::string_view firstWord = rest.substr(0, rest.find(' '));
        std::uint8_t mark = 0;
        if (rest.starts_with("//") || rest.starts_with("{") || rest.starts_with("(*")) {
            mark |= kCommentStartLine;
        }
        if (firstWord == "implementation") {
            mark |= kImplementationLine;
        }
        // End lines and headers are tested on the whole line, not on the part after the indent, so
        // one leading space rules them out.
        if (line.starts_with("end.")) {
            mark |= kEndLine;
        }
        for (const std::string& header : headers) {
            if (startsFolded(line, header)) {
                mark |= kUnitHeaderLine;
            }
        }
        return mark;
    };
    // The zero byte is built from a count and a character, because the literal "\0" would convert
    // to an empty string.
    std::vector<std::string> lines = {"",
                                      "   ",
                                      "end.",
                                      "end",
                                      "end;",
                                      " end.",
                                      "END.",
                                      "implementation",
                                      "  implementation x",
                                      "implementations",
                                      "(*",
                                      "(",
                                      "/",
                                      "//",
                                      "{",
                                      "  // x",
                                      std::string(1, '\0')};
    std::vector<std::string> keywords = headers;
    keywords.insert(keywords.end(), {"implementation ", "end. ", "(* ", "// ", "{ "});
    for (const std::string& keyword : keywords) {
        // Runs up to the full length so that the uncut keyword is included. With "end. " and at =
        // 3 this adds "end" and "endx".
        for (std::size_t at = 0; at <= keyword.size(); ++at) {
            std::string changed = keyword;
            lines.push_back(keyword.substr(0, at));
            lines.push_back(keyword.substr(0, at) + "x");
            lines.push_back("  " + keyword + "TFoo.Bar;");
            if (at < keyword.size()) {
                // Holds neighbours of the letters, a tab, a zero byte and bytes above 127, which
                // are negative where char is signed.
                for (const char other : {'a', 'A', ' ', '\t', '\x80', '\xe9', '@', '`', '\0'}) {
                    changed[at] = other;
                    lines.push_back(changed + "Name;");
                }
                // Restores the keyword first, since the loop above left a zero byte at this place.
                changed = keyword;
                // For a byte that is not a letter this gives a different character: a space
                // becomes a zero byte and '{' becomes '['. A fold that changes this bit without
                // checking for a letter would be caught here.
                changed[at] = static_cast<char>(changed[at] ^ 0x20); // the other case
                lines.push_back(changed + "Name;");
            }
        }
    }
    // Joined pieces can form keywords across their borders: "(" and "*" open a comment, and "Class
    // " with "procedure " makes a header unless a space comes first.
    const std::string pieces[] = {" ", "  ",         "p",      "P",    "e",
                                  "i", "(",          "{",      "/",    "*",
                                  ".", "procedure ", "Class ", "end.", "implementation",
                                  "\t"};
    std::mt19937 random(17);
    for (int i = 0; i < 20000; ++i) {
        std::string line;
        const int count = std::uniform_int_distribution<int>(0, 5)(random);
        for (int k = 0; k < count; ++k) {
            line += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) -
                                                                             1)(random)];
        }
        lines.push_back(line);
    }
    for (const std::string& line : lines) {
        // Prints the line with its unprintable bytes escaped, so a failure caused by a zero byte
        // or a tab can be read.
        SCOPED_TRACE(::testing::PrintToString(line));
        ASSERT_EQ(MarkLine(line), expectedMark(line));
    }
}

} // namespace
} // namespace kelvane
