// Each layout that makes a sort end without writing, as a small file, with the exact notes
// that name its cause and the layout rule it breaks.
#include "DiagnosticsTable.h"

namespace kelvane::diagnostics::test {
namespace {

Diagnostic Note(int line, std::string text) {
    return Diagnostic{Severity::Note, line, -1, std::move(text)};
}

const Diagnostic kNoImplementation =
    Note(0, "no line has \"implementation\" as its first word, so there is no implementation "
            "section to sort (a program or an include file?) (layout rule: \"Kelvane will sort "
            "all code units in the implementation section\")");

TEST(RefusalCauses, LayoutsThatLoseOrDoubleLines) {
    CheckRows({
        {"EndLineWithoutBlankLineAbove",
         {"unit U;", "", "interface", "", "implementation", "", "procedure Zeta;", "begin", "end;",
          "", "// the end of the routines", "end."},
         {Note(11, "\"end.\" has no blank line above it: the walk up from it stops at line 11, "
                   "so line 11 falls in no code unit and would be left out "
                   "(layout rule: \"the 'end.' statement is on a line by itself, with one blank "
                   "line before it.\")")}},
        {"HeaderWithoutBlankLineAbove",
         {"unit Shapes;", "", "interface", "", "implementation", "", "{ Shapes }", "",
          "procedure TSquare.Draw;", "begin", "end;", "function Area: Integer;", "begin", "end;",
          "", "end."},
         {Note(11, "this header has no blank line above it, nor a comment block with a blank "
                   "line above that: its code unit reaches up to line 7 and also claims lines "
                   "7 to 8, which the lines before the first code unit already hold "
                   "(layout rule: \"there is one blank line between units.\")")}},
        // Section headers name no routine, and need none: only "end." is at fault.
        {"SectionsAboveACommentThatEndLineCutsOff",
         {"unit U;", "", "interface", "", "implementation", "", "procedure Zeta;", "begin", "end;",
          "", "initialization ", "  Zeta;", "", "finalization // clean up", "  Zeta;", "",
          "// done", "end."},
         {Note(17, "\"end.\" has no blank line above it: the walk up from it stops at line 17, "
                   "so line 17 falls in no code unit and would be left out "
                   "(layout rule: \"the 'end.' statement is on a line by itself, with one blank "
                   "line before it.\")")}},
    });
}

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
          Note(11, "\"end.\" has no blank line above it: the walk up from it stops at line 11, "
                   "so line 11 falls in no code unit and would be left out "
                   "(layout rule: \"the 'end.' statement is on a line by itself, with one blank "
                   "line before it.\")")}},
        {"EndLineFirst",
         {"end.", "", "unit U;"},
         {kNoImplementation,
          Note(0, "\"end.\" stands on the file's first line, so the sort asks for the line "
                  "above the first line and stops with \"List index out of bounds (-1)\" "
                  "(layout rule: \"the 'end.' statement is on a line by itself, with one blank "
                  "line before it.\")")}},
        {"CommentOnTheFirstLine",
         {"// top", "unit U;", "interface", "implementation", "procedure A;", "begin", "end;", "",
          "end."},
         {Note(4, "the walk up from this header to the comment block above it reaches the "
                  "comment on line 1 and asks for the line above the file's first line, so the "
                  "sort stops with \"List index out of bounds (-1)\" (layout rule: \"there is one "
                  "blank line between units.\")")}},
        {"HeaderWithoutName",
         {"unit U;", "", "interface", "", "implementation", "", "procedure Zeta", "  (A: Integer);",
          "begin", "end;", "", "end."},
         {Note(6, "this header has no routine name before a \"(\", \":\" or \";\" on its own "
                  "line, so its index entry lacks a field and the sort stops with \"'...' is "
                  "not a valid integer value\"; write the name and its \"(\", \":\" or \";\" "
                  "on the header line")}},
    });
}

} // namespace
} // namespace kelvane::diagnostics::test
