// Each layout that makes a sort end without writing, as a small file, with the exact notes
// that name its cause and the layout rule it breaks.
#include "DiagnosticsTable.h"

namespace kelvane::diagnostics::test {
namespace {

// A refused sort writes no file, so there is no sorted line to give and -1 stands in its place. As
// with the warnings, line counts from 0 and the lines named in the text from 1.
Diagnostic Note(int line, std::string text) {
    return Diagnostic{Severity::Note, line, -1, std::move(text)};
}

// Shared by the rows that lack the section. It points at index 0 because there is no better line
// to show, and it comes before the note about "end." in the expected order.
const Diagnostic kNoImplementation =
    Note(0, "no line has \"implementation\" as its first word, so there is no implementation "
            "section to sort (a program or an include file?) (layout rule: \"Kelvane will sort "
            "all code units in the implementation section\")");

TEST(RefusalCauses, LayoutsThatLoseOrDoubleLines) {
    CheckRows({
        {"EndLineWithoutBlankLineAbove",
         {"unit U;", "", "interface", "", "implementation", "", "procedure Zeta;", "begin", "end;",
          "", "// the end of the routines", "end."},
         {Note(11, "\"end.\" has no blank line above it, so the end of the unit begins at the "
                   "nearest comment above it that has a blank line over it, on line 11: line 11 "
                   "would be in no code unit and left out "
                   "(layout rule: \"the 'end.' statement is on a line by itself, with one blank "
                   "line before it.\")")}},
        {"HeaderWithoutBlankLineAbove",
         {"unit Shapes;", "", "interface", "", "implementation", "", "{ Shapes }", "",
          "procedure TSquare.Draw;", "begin", "end;", "function Area: Integer;", "begin", "end;",
          "", "end."},
         {Note(11, "this header has no blank line above it, so its code unit begins at the "
                   "nearest comment above it that has a blank line over it, on line 7: lines 7 "
                   "to 8 would stand both before the first code unit and in this one "
                   "(layout rule: \"there is one blank line between units.\")")}},
        // Section headers name no routine, and need none: only "end." is at fault.
        {"SectionsAboveACommentThatEndLineCutsOff",
         {"unit U;", "", "interface", "", "implementation", "", "procedure Zeta;", "begin", "end;",
          "", "initialization ", "  Zeta;", "", "finalization // clean up", "  Zeta;", "",
          "// done", "end."},
         {Note(17, "\"end.\" has no blank line above it, so the end of the unit begins at the "
                   "nearest comment above it that has a blank line over it, on line 17: line 17 "
                   "would be in no code unit and left out "
                   "(layout rule: \"the 'end.' statement is on a line by itself, with one blank "
                   "line before it.\")")}},
    });
}

// Rows with two faults expect both notes, so one run tells the user everything to mend. The bounds
// message comes from looking at the line above the file's first line: index 0 minus 1 gives the -1
// in its text, whether "end." or the nearest comment stands there. The leading spaces in the
// second row are what keep its routine from counting as a code unit. In the last row the name is
// present, but its "(" is on the next line, so the header still cannot be read.
TEST(RefusalCauses, FilesWithoutTheUnitsLayout) {
    CheckRows({
        {"IncludeFile",
         {"procedure Zeta;", "begin", "end;"},
         {kNoImplementation,
          Note(2, "no line begins with \"end.\", so the sort cannot tell where the last code "
                  "unit ends (layout rule: \"the 'end.' statement is on a line by itself, with one "
                  "blank line before it.\")")}},
        {"ImplementationWithoutCodeUnit",
         {"unit U;", "", "interface", "", "implementation", "", " procedure Zeta;", " begin",
          " end;", "", "{ the end }", "end."},
         {Note(4, "the implementation section has no code unit: no line after this one "
                  "begins in column one with a code unit's keyword and a space (layout rule: "
                  "\"The first keyword of a code unit - procedure, function, class, "
                  "initialization, finalization - starts in column one.\")"),
          Note(11, "\"end.\" has no blank line above it, so the end of the unit begins at the "
                   "nearest comment above it that has a blank line over it, on line 11: line 11 "
                   "would be in no code unit and left out "
                   "(layout rule: \"the 'end.' statement is on a line by itself, with one blank "
                   "line before it.\")")}},
        {"EndLineFirst",
         {"end.", "", "unit U;"},
         {kNoImplementation,
          Note(0, "\"end.\" stands on the file's first line, so the sort stops with \"List "
                  "index out of bounds (-1)\" "
                  "(layout rule: \"the 'end.' statement is on a line by itself, with one blank "
                  "line before it.\")")}},
        {"CommentOnTheFirstLine",
         {"// top", "unit U;", "interface", "implementation", "procedure A;", "begin", "end;", "",
          "end."},
         {Note(4, "this header has no blank line above it, and the nearest comment above it is "
                  "on line 1, the file's first line, so the sort stops with \"List index out of "
                  "bounds (-1)\" (layout rule: \"there is one blank line between units.\")")}},
        {"HeaderWithoutName",
         {"unit U;", "", "interface", "", "implementation", "", "procedure Zeta", "  (A: Integer);",
          "begin", "end;", "", "end."},
         {Note(6, "this header has no routine name before a \"(\", \":\" or \";\" on its own "
                  "line, so its index entry lacks a field and the sort stops with \"'...' is "
                  "not a valid integer value\"; write the name and its \"(\", \":\" or \";\" "
                  "on the header line")}},
    });
}

// Notes that name what the file holds, not only what it lacks: a keyword below where the
// sort stops, or one that differs from the rule in letter case alone.
TEST(RefusalCauses, KeywordsTheSortDoesNotTakeForThem) {
    // Starts with a space because it is joined straight onto the end of each note's own sentence.
    const std::string endRule =
        " (layout rule: \"the 'end.' statement is on a line by itself, with one blank line "
        "before it.\")";
    CheckRows({
        {"EndLineAboveImplementation",
         {"end.", "", "unit U;", "interface", "implementation", "procedure A;", "begin", "end;", "",
          "end."},
         {Note(0, "\"end.\" stands on the file's first line, so the sort stops with \"List index "
                  "out of bounds (-1)\"" +
                      endRule),
          Note(4, "this \"implementation\" line stands below the first line that begins with "
                  "\"end.\" (line 1), where the sort stops" +
                      endRule)}},
        {"EndInCapitals",
         {"unit U;", "", "interface", "", "implementation", "", "procedure A;", "begin", "end;", "",
          "END."},
         {Note(10, "this line begins with \"END.\": only \"end.\", in lower case, ends the unit" +
                       endRule)}},
    });
}

// A sort that finds no code unit writes the text as it was, refusing nothing; a keyword
// that differs from the rule's in letter case alone is then the likely cause.
TEST(RefusalCauses, NothingSortedForALetterCase) {
    // These cases need their own type and loop: CheckRows asks DiagnoseSort for refusals and
    // hazards, while a sort that found nothing is explained by ExplainNothingSorted.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<Diagnostic> expected;
    };
    const std::vector<Case> cases = {
        {"ImplementationInCapitals",
         {"unit U;", "", "interface", "", "Implementation", "", "procedure A;", "begin", "end;", "",
          "end."},
         {Note(4, "this line's first word is \"Implementation\": only \"implementation\", in "
                  "lower case, begins the implementation section (layout rule: \"Kelvane will "
                  "sort all code units in the implementation section\")")}},
        // A program has nothing to sort, and nothing to be told.
        {"Program", {"program P;", "", "begin", "end."}, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // AsWritten renders the notes as the command line would, so the expected texts count lines
        // from 1 here too. An empty list means that the user is told nothing.
        EXPECT_EQ(AsWritten(ExplainNothingSorted(kelvane::test::LinesOf(row.lines))), row.expected);
    }
}

} // namespace
} // namespace kelvane::diagnostics::test
