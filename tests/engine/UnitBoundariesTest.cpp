/*
 * Checks that the first line of a code unit comes out the same from WalkToUnitStart and from a
 * UnitBoundaries object that answers many asks about one file. The first test holds both to starts
 * worked out by hand; the second takes the walk as the reference on random files. A header with a
 * blank line directly above it is its own start. Otherwise the start is the nearest comment line
 * further up that has a blank line directly over it, or the header itself if there is none.
 * Numbers and error messages are both turned into text, so one comparison covers either outcome.
 */
#include "UnitBoundaries.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace kelvane {
namespace {

using test::ErrorOf;

constexpr int kIndexError = -1; // the walk asks for the line above line 0

struct Ask {
    int line;
    int start; // or kIndexError
};

struct BoundaryCase {
    const char* name;
    std::map<int, std::string> lines; // the lines that matter; the others hold code
    std::vector<Ask> asks;            // in file order, as the scan asks
};

LineList FileOf(const std::map<int, std::string>& lines) {
    LineList list;
    const int count = lines.rbegin()->first + 1;
    for (int i = 0; i < count; ++i) {
        const auto it = lines.find(i);
        list.Add(it != lines.end() ? std::string_view(it->second) : "x := 0;");
    }
    return list;
}

// Catches EngineError alone; another kind of exception passes through and fails the test.
std::string StartOrError(const std::function<int()>& find) {
    try {
        return std::to_string(find());
    } catch (const EngineError& error) {
        return error.what();
    }
}

std::string Expected(int start) {
    return start == kIndexError ? "List index out of bounds (-1)" : std::to_string(start);
}

TEST(UnitBoundariesTest, WorkedExamplesGiveTheSameStartByWalkAndByPrecomputation) {
    const BoundaryCase cases[] = {
        {"blank line above the header",
         {{10, "end;"}, {11, ""}, {12, "procedure TFoo.Bar;"}},
         {{12, 12}}},
        {"one-line comment",
         {{10, "end;"}, {11, ""}, {12, "// Draws the frame"}, {13, "procedure TFoo.Draw;"}},
         {{13, 12}}},
        {"comment in braces over two lines",
         {{20, "end;"},
          {21, ""},
          {22, "{ Loads the settings."},
          {23, "  Missing keys get defaults. }"},
          {24, "procedure TFoo.Load;"}},
         {{24, 22}}},
        {"two comments stacked",
         {{30, ""},
          {31, "// Part one"},
          {32, "(* Part two *)"},
          {33, "function TFoo.Count: Integer;"}},
         {{33, 31}}},
        {"two comments with an empty line between",
         {{30, ""},
          {31, "// Part one"},
          {32, ""},
          {33, "(* Part two *)"},
          {34, "function TFoo.Count: Integer;"}},
         {{34, 33}}},
        {"no blank line and no comment above",
         {{0, "unit U;"},
          {1, ""},
          {2, "interface"},
          {3, ""},
          {4, "implementation"},
          {5, ""},
          {6, "procedure A;"},
          {7, "begin"},
          {8, "end;"},
          {9, "procedure B;"}},
         {{6, 6}, {9, 9}, {9, 9}}},
        {"comment of the previous code unit further up",
         {{0, "unit U;"},
          {1, ""},
          {2, "interface"},
          {3, ""},
          {4, "implementation"},
          {5, ""},
          {6, "// first"},
          {7, "procedure A;"},
          {8, "begin"},
          {9, "end;"},
          {10, "procedure B;"}},
         {{7, 6}, {10, 6}, {10, 6}}},
        {"directive directly above the first header",
         {{4, "implementation"},
          {5, ""},
          {6, "{$R *.DFM}"},
          {7, "procedure TForm1.FormCreate(Sender: TObject);"}},
         {{7, 6}}},
        {"directive with an empty line below it",
         {{4, "implementation"},
          {5, "{$R *.DFM}"},
          {6, ""},
          {7, "procedure TForm1.FormCreate(Sender: TObject);"}},
         {{7, 7}}},
        {"comment directly above the end line",
         {{40, "end;"}, {41, ""}, {42, "// end of the routines"}, {43, "end."}},
         {{43, 42}}},
        {"walk to a comment at the top of the file",
         {{0, "// top"},
          {1, "unit U;"},
          {2, "interface"},
          {3, "implementation"},
          {4, "procedure A;"}},
         {{4, kIndexError}}},
        {"header at line 0", {{0, "procedure A;"}, {1, "end."}}, {{0, kIndexError}, {1, 1}}},
        {"line of spaces above the header",
         {{10, "end;"}, {11, "   "}, {12, "procedure A;"}},
         {{12, 12}}},
        {"closing brace alone above the header",
         {{20, ""}, {21, "{ note"}, {22, "}"}, {23, "procedure A;"}},
         {{23, 21}}},
        {"closing parenthesis-star alone above the header",
         {{20, ""}, {21, "(* note"}, {22, "*)"}, {23, "procedure A;"}},
         {{23, 21}}},
        {"comment indented by spaces",
         {{20, ""}, {21, "   // note"}, {22, "procedure A;"}},
         {{22, 21}}},
        {"comment after a tab is code",
         {{20, ""}, {21, "\t// note"}, {22, "procedure A;"}},
         {{22, 22}}},
        {"nearest comment without a blank line above does not stop the walk",
         {{10, ""}, {11, "// far"}, {12, "end;"}, {13, "// near"}, {14, "procedure A;"}},
         {{14, 11}}},
    };
    for (const BoundaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LineList source = FileOf(c.lines);
        const LineMarks marks(source);
        UnitBoundaries boundaries(source, marks);
        for (const Ask& ask : c.asks) {
            SCOPED_TRACE(ask.line);
            EXPECT_EQ(StartOrError([&] { return WalkToUnitStart(source, ask.line); }),
                      Expected(ask.start));
            EXPECT_EQ(StartOrError([&] { return boundaries.FindUnitStart(ask.line); }),
                      Expected(ask.start));
        }
    }
}

// The precomputed answers must match the walk line for line, errors included, on files
// made of the few kinds of line the walk tells apart.
TEST(UnitBoundariesTest, AgreesWithTheWalkOnRandomFiles) {
    // The last two kinds and the comment behind a tab are near misses: they resemble comment
    // starts but count as code.
    const std::vector<std::string> kinds = {
        "",   "  ",           "// c", "  { c", "(* c *)", "{$R *.res}", "\t// c",
        "x;", "procedure A;", "}",    "*)",    "end;",    "/ c",        "( c",
    };
    std::mt19937 random(20240611);
    for (int file = 0; file < 3000; ++file) {
        LineList source;
        const int count = std::uniform_int_distribution<int>(1, 14)(random);
        std::string layout;
        for (int i = 0; i < count; ++i) {
            const std::size_t kind =
                std::uniform_int_distribution<std::size_t>(0, kinds.size() - 1)(random);
            source.Add(kinds[kind]);
            layout += "[" + kinds[kind] + "]";
        }
        std::vector<int> asks;
        // Goes one past the last line and takes a line zero, one or two times, so the pass in file
        // order meets both gaps and repeats.
        for (int line = 0; line <= count; ++line) {
            const int times = std::uniform_int_distribution<int>(0, 2)(random);
            asks.insert(asks.end(), static_cast<std::size_t>(times), line);
        }
        // The trace spells out the whole random file, so a failing layout can be copied into the
        // worked examples.
        SCOPED_TRACE(layout);
        const LineMarks marks(source);
        UnitBoundaries boundaries(source, marks);
        for (const int line : asks) {
            SCOPED_TRACE(line);
            ASSERT_EQ(StartOrError([&] { return boundaries.FindUnitStart(line); }),
                      StartOrError([&] { return WalkToUnitStart(source, line); }));
        }
        // Out of order, it must still answer as the walk does.
        std::shuffle(asks.begin(), asks.end(), random);
        // The object from the first pass is used again, so whatever that pass left in it must not
        // change an answer.
        for (const int line : asks) {
            SCOPED_TRACE(line);
            ASSERT_EQ(StartOrError([&] { return boundaries.FindUnitStart(line); }),
                      StartOrError([&] { return WalkToUnitStart(source, line); }));
        }
    }
}

} // namespace
} // namespace kelvane
