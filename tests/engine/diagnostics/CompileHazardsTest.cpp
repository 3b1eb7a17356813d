// Each hazard a sort can bring into a unit that compiled, as a small unit sorted by the
// engine, with the exact warnings it gives; and units whose sorted copy is sound, with none.
#include "DiagnosticsTable.h"

namespace kelvane::diagnostics::test {
namespace {

// A unit around implementation lines that start at line 8; "end." follows a blank line.
std::vector<std::string> UnitWith(std::vector<std::string> implementation) {
    std::vector<std::string> lines{"unit U;",        "", "interface",      "",
                                   "procedure Run;", "", "implementation", ""};
    lines.insert(lines.end(), implementation.begin(), implementation.end());
    // The blank line closes the last code unit and stands directly above "end.", as the layout
    // rule asks. Without it the walk up from "end." could stop at a comment inside the row's own
    // lines, and the row would test a refused layout instead of the hazard it is named for.
    lines.insert(lines.end(), {"", "end."});
    return lines;
}

Diagnostic Warning(int line, int sortedLine, std::string text) {
    return Diagnostic{Severity::Warning, line, sortedLine, std::move(text)};
}

TEST(CompileHazards, NamesUsedAboveTheirDeclaration) {
    // Declarations between two routines belong to the code unit above them, so Zeta carries its
    // const, type, var and resourcestring blocks down with it. An include inside the interface
    // silences the warning, since that file may declare the routine; an include above the
    // interface keyword does not. A declaration under a condition does not count as one, because
    // the unit may compile without it. A parameter that hides the name, or a name after a dot, is
    // no use of the routine.
    CheckRows({
        {"RoutineWithoutInterfaceDeclaration",
         UnitWith({"procedure Zeta;", "begin", "end;", "", "procedure Beta;", "begin", "  Zeta;",
                   "end;", "", "procedure Run;", "begin", "  Beta;", "end;"}),
         {Warning(14, 10,
                  "\"Zeta\" would be used before it is declared: the sort puts this line "
                  "at sorted line 11 and its declaration (line 9) at sorted line 19")}},
        {"DeclarationsCarriedByACodeUnit",
         UnitWith({"procedure Zeta;",
                   "begin",
                   "end;",
                   "",
                   "const",
                   "  Limit = 10;",
                   "type",
                   "  TPair = record",
                   "    A, B: Integer;",
                   "  end;",
                   "var",
                   "  Count: Integer;",
                   "resourcestring",
                   "  SHello = 'hello';",
                   "",
                   "procedure Beta(P: TPair);",
                   "begin",
                   "  Count := Limit + P.A;",
                   "  WriteLn(SHello);",
                   "end;"}),
         {Warning(23, 8,
                  "\"TPair\" would be used before it is declared: the sort puts this line "
                  "at sorted line 9 and its declaration (line 16) at sorted line 22"),
          Warning(25, 10,
                  "\"Count\" would be used before it is declared: the sort puts this line "
                  "at sorted line 11 and its declaration (line 20) at sorted line 26"),
          Warning(25, 10,
                  "\"Limit\" would be used before it is declared: the sort puts this line "
                  "at sorted line 11 and its declaration (line 14) at sorted line 20"),
          Warning(26, 11,
                  "\"SHello\" would be used before it is declared: the sort puts this line "
                  "at sorted line 12 and its declaration (line 22) at sorted line 28")}},
        {"EnumerationValues",
         UnitWith({"procedure Zeta;", "begin", "end;", "", "type",
                   "  TColor = (clRed, clGreen = 2);", "", "procedure Beta;", "begin",
                   "  WriteLn(Ord(clGreen));", "end;"}),
         {Warning(17, 10,
                  "\"clGreen\" would be used before it is declared: the sort puts this line "
                  "at sorted line 11 and its declaration (line 14) at sorted line 19")}},
        {"RoutinesOfAnInterfaceThatIncludesAFile",
         {"unit U;",   "",
          "interface", "",
          "uses",      "  SysUtils;",
          "",          "{$I routines.inc}",
          "",          "implementation",
          "",          "procedure Zeta;",
          "begin",     "end;",
          "",          "procedure Beta;",
          "begin",     "  Zeta;",
          "end;",      "",
          "end."},
         {}},
        {"IncludeAboveTheInterfaceDeclarations",
         {"unit U;", "", "{$I defines.inc}", "", "interface", "", "implementation", "",
          "procedure Zeta;", "begin", "end;", "", "procedure Beta;", "begin", "  Zeta;", "end;", "",
          "end."},
         {Warning(14, 10,
                  "\"Zeta\" would be used before it is declared: the sort puts this line "
                  "at sorted line 11 and its declaration (line 9) at sorted line 14")}},
        {"InterfaceDeclarationOnlyUnderACondition",
         {"unit U;",
          "",
          "interface",
          "",
          "{$IFDEF DEBUG}",
          "procedure Trace(S: string);",
          "{$ENDIF}",
          "",
          "implementation",
          "",
          "procedure Trace(S: string);",
          "begin",
          "end;",
          "",
          "procedure Alpha;",
          "begin",
          "  Trace('alpha');",
          "end;",
          "",
          "end."},
         {Warning(16, 12,
                  "\"Trace\" would be used before it is declared: the sort puts this line "
                  "at sorted line 13 and its declaration (line 11) at sorted line 16")}},
        {"NameSpelledLikeAKeyword",
         {"unit U;", "", "interface", "", "const",
          "  Pair: array[0..1] of Pointer = (nil, @TFoo.&Class);", "", "implementation", "",
          "procedure Zeta;", "begin", "end;", "", "procedure Beta;", "begin", "  Zeta;", "end;", "",
          "end."},
         {Warning(15, 11,
                  "\"Zeta\" would be used before it is declared: the sort puts this line "
                  "at sorted line 12 and its declaration (line 10) at sorted line 15")}},
        {"HiddenOrQualifiedNames",
         UnitWith({"procedure Run;", "begin", "end;", "", "procedure Zeta;", "begin", "end;", "",
                   "procedure Beta(Zeta: Integer);", "var", "  Item: TItem;", "begin",
                   "  WriteLn(Zeta, Item.Zeta);", "  Run;", "end;"}),
         {}},
        {"AfterOperatorAndPointerDeclarations",
         {"unit U;",
          "",
          "interface",
          "",
          "type",
          "  PPair = ^TPair;",
          "  TPair = record X: Integer; end;",
          "",
          "operator <(const A, B: TPair): Boolean;",
          "operator >(const A, B: TPair): Boolean;",
          "",
          "implementation",
          "",
          "procedure Zeta;",
          "begin",
          "end;",
          "",
          "procedure Beta;",
          "begin",
          "  Zeta;",
          "end;",
          "",
          "end."},
         {Warning(19, 15,
                  "\"Zeta\" would be used before it is declared: the sort puts this line "
                  "at sorted line 16 and its declaration (line 14) at sorted line 19")}},
        // A calling convention with "_" in its name is a directive like the others: the
        // external routine has no body, so the routines after it are not its own.
        {"AfterAnExternalRoutineWithACallingConvention",
         UnitWith({"procedure Zeta; ms_abi_default; external 'z';", "", "procedure Yeti;", "begin",
                   "end;", "", "procedure Beta;", "begin", "  Yeti;", "end;"}),
         {Warning(16, 10,
                  "\"Yeti\" would be used before it is declared: the sort puts this line "
                  "at sorted line 11 and its declaration (line 11) at sorted line 14")}},
        {"DeclaredInTheInterfaceOrAboveTheCodeUnits",
         {"unit U;",
          "",
          "interface",
          "",
          "procedure Zeta;",
          "",
          "implementation",
          "",
          "const",
          "  Limit = 3;",
          "",
          "procedure Zeta;",
          "begin",
          "end;",
          "",
          "procedure Beta;",
          "begin",
          "  Zeta;",
          "  WriteLn(Limit);",
          "end;",
          "",
          "end."},
         {}},
    });
}

// A use above every declaration of its name in the unit reaches another today: what the
// unit imports, or the interface's overload. A sort that puts the unit's own above it
// changes what the use reaches, and the unit still compiles.
TEST(CompileHazards, UsesThatADeclarationMovedAboveThemWouldReach) {
    CheckRows({
        {"ImportedRoutine",
         UnitWith({"function Zeta: Integer;", "begin", "  Result := Max(1, 2);", "end;", "",
                   "function Max(A, B: Integer): Integer;", "begin", "  Result := A;", "end;"}),
         {Warning(10, 15,
                  "\"Max\" here would reach the unit's own \"Max\" (line 14) instead of the "
                  "one it reaches today: the sort puts this line at sorted line 16 and that "
                  "declaration at sorted line 9")}},
        {"OverloadOfTheInterface",
         {"unit U;",
          "",
          "interface",
          "",
          "function Max(A, B: Integer): Integer;",
          "",
          "implementation",
          "",
          "function Zeta: Double;",
          "begin",
          "  Result := Max(1.5, 2);",
          "end;",
          "",
          "function Max(A, B: Double): Double; overload;",
          "begin",
          "  Result := A;",
          "end;",
          "",
          "function Max(A, B: Integer): Integer;",
          "begin",
          "  Result := A;",
          "end;",
          "",
          "end."},
         {Warning(10, 20,
                  "\"Max\" here would reach the unit's own \"Max\" (line 14) instead of the "
                  "one it reaches today: the sort puts this line at sorted line 21 and that "
                  "declaration at sorted line 9")}},
        {"ForwardDeclarationAboveTheUse",
         UnitWith({"procedure Max; forward;", "", "procedure Zeta;", "begin", "  Max;", "end;", "",
                   "procedure Max;", "begin", "end;"}),
         {}},
        {"MemberOfTheSameName",
         {"unit U;",
          "",
          "interface",
          "",
          "type",
          "  TFoo = class",
          "    procedure Max;",
          "    procedure Zeta;",
          "  end;",
          "",
          "implementation",
          "",
          "procedure TFoo.Zeta;",
          "begin",
          "  Max;",
          "end;",
          "",
          "procedure Max;",
          "begin",
          "end;",
          "",
          "procedure TFoo.Max;",
          "begin",
          "end;",
          "",
          "end."},
         {}},
        {"LocalOfTheSameName",
         UnitWith({"procedure Zeta;", "var", "  Max: Integer;", "begin", "  Max := 1;", "end;", "",
                   "function Max(A, B: Integer): Integer;", "begin", "  Result := A;", "end;"}),
         {}},
    });
}

// A directive applies to the code after it: a code unit moved across it compiles otherwise.
TEST(CompileHazards, CodeUnitsMovedAcrossADirective) {
    // Puts the given lines between Zeta and Alpha, so that sorting by name turns the order round
    // to Alpha, Beta, Zeta. Beta keeps its middle place while both neighbours cross it, which is
    // what makes a directive carried by Beta reach different code.
    const auto around = [](std::vector<std::string> beta) {
        std::vector<std::string> lines{"procedure Zeta;", "begin", "end;", ""};
        lines.insert(lines.end(), beta.begin(), beta.end());
        // The leading blank line ends Beta's code unit, including a directive after its "end;",
        // such as {$POP}. Alpha gets no blank line of its own here because UnitWith adds one
        // before "end.".
        lines.insert(lines.end(), {"", "procedure Alpha;", "begin", "end;"});
        return UnitWith(lines);
    };
    CheckRows({
        {"Switch",
         around({"{$R-}", "procedure Beta;", "begin", "end;"}),
         {Warning(12, 12,
                  "the directive {$R-} changes how the code after it compiles, and the sort "
                  "moves code units across it: the one at line 9 would stand below it, at "
                  "sorted line 18")}},
        {"Define",
         around({"{$DEFINE FAST}", "procedure Beta;", "begin", "end;"}),
         {Warning(12, 12,
                  "the directive {$DEFINE FAST} changes how the code after it compiles, and the "
                  "sort moves code units across it: the one at line 9 would stand below it, at "
                  "sorted line 18")}},
        {"SettingsPushedAndPopped",
         around({"{$PUSH}", "{$R-,Q-}", "procedure Beta;", "begin", "end;", "{$POP}"}),
         {}},
        {"SwitchSetBack", around({"{$R-}", "procedure Beta;", "begin", "end;", "{$R+}"}), {}},
        {"SwitchSetAndNotBack",
         around({"{$RANGECHECKS OFF}", "procedure Beta;", "begin", "end;", "{$Q+}"}),
         {Warning(12, 12,
                  "the directive {$RANGECHECKS OFF} changes how the code after it compiles, and "
                  "the sort moves code units across it: the one at line 9 would stand below it, "
                  "at sorted line 19")}},
    });
}

TEST(CompileHazards, ConditionalBlocksSplitBetweenCodeUnits) {
    // The silent rows mark the limit of the check. Crossing code units is no fault in itself: when
    // A2 and A3 trade places, the block still opens in A1 and closes in A4, with the same code
    // between. A block held by a single code unit moves as a whole. The (*$...*) form and {$IFOPT}
    // must be paired like {$IFDEF}, and an {$ELSE} between the ends must not be taken for the end.
    CheckRows({
        {"IfdefOpensInOneCodeUnitAndClosesInAnother",
         UnitWith({"procedure Zeta;", "begin", "end;", "", "{$IFDEF DEBUG}", "procedure Beta;",
                   "begin", "end;", "", "procedure Alpha;", "begin", "end;", "{$ENDIF}"}),
         {Warning(12, 13,
                  "the conditional block {$IFDEF DEBUG} runs on into another code unit, "
                  "to line 21; the sort would put this line at sorted line 14 and line 21 "
                  "at sorted line 12")}},
        {"ParenthesisFormWithElseInAnotherCodeUnit",
         UnitWith({"(*$IFDEF UNIX*)", "procedure Beta;", "begin", "end;", "", "(*$ELSE*)",
                   "procedure Alpha;", "begin", "end;", "(*$ENDIF*)"}),
         {Warning(8, 14,
                  "the conditional block (*$IFDEF UNIX*) runs on into another code unit, "
                  "to line 18; the sort would put this line at sorted line 15 and line 18 "
                  "at sorted line 13")}},
        {"BlockOverCodeUnitsThatStayInOrder",
         UnitWith({"{$IF DEFINED(DEBUG)}", "procedure Alpha;", "begin", "end;", "",
                   "procedure Beta;", "begin", "end;", "{$IFEND}"}),
         {}},
        {"BlockOverCodeUnitsThatTradePlacesInside",
         UnitWith({"procedure A1;", "begin", "end;", "{$IFDEF DEBUG}", "", "procedure A3;", "begin",
                   "end;", "", "procedure A2;", "begin", "end;", "", "procedure A4;", "begin",
                   "end;", "{$ENDIF}"}),
         {}},
        {"IfoptWithElseInAnotherCodeUnit",
         UnitWith({"procedure Zeta;", "begin", "{$IFOPT R+}", "end;", "", "procedure Alpha;",
                   "begin", "end;", "{$ELSE}", "{$ENDIF}"}),
         {Warning(10, 16,
                  "the conditional block {$IFOPT R+} runs on into another code unit, to "
                  "line 18; the sort would put this line at sorted line 17 and line 18 at "
                  "sorted line 13")}},
        {"BlockInsideOneCodeUnit",
         UnitWith({"procedure Zeta;", "begin", "{$IFOPT R+}", "  WriteLn;", "{$ENDIF}", "end;", "",
                   "procedure Alpha;", "begin", "end;"}),
         {}},
    });
}

// An initialization or finalization section has to be the last thing before "end.", since routines
// cannot follow it. Whether the sort treats it as a code unit depends on the space after the
// keyword: "initialization " is a header and is sorted by itself, while "initialization" without
// the space is plain text that moves with the routine above it. Keep the trailing spaces in the
// first row, or it tests the second case instead.
TEST(CompileHazards, SectionsThatNoLongerStandLast) {
    // In the first row the sorted order is finalization, initialization, Run, so both sections end
    // up above a routine. In the second, Alpha carries the section from index 16 to 12, and the
    // call inside it also lands above Zeta, which moves to 15; that gives a second warning of
    // another kind. In the last row the section rides in Zeta, which stays last, so nothing
    // changes.
    CheckRows({
        {"SectionsWrittenAsHeaders",
         UnitWith({"procedure Run;", "begin", "end;", "", "initialization ", "  Run;", "",
                   "finalization ", "  Run;"}),
         {Warning(12, 11,
                  "the initialization section would no longer be the last part before "
                  "\"end.\": the sort puts this line at sorted line 12, with code units "
                  "after it"),
          Warning(15, 8,
                  "the finalization section would no longer be the last part before "
                  "\"end.\": the sort puts this line at sorted line 9, with code units "
                  "after it")}},
        {"InitializationRidingInACodeUnit",
         UnitWith({"procedure Zeta;", "begin", "end;", "", "procedure Alpha;", "begin", "end;", "",
                   "initialization", "  Zeta;"}),
         {Warning(16, 12,
                  "the initialization section would no longer be the last part before "
                  "\"end.\": the sort puts this line at sorted line 13, with code units "
                  "after it"),
          Warning(17, 13,
                  "\"Zeta\" would be used before it is declared: the sort puts this line "
                  "at sorted line 14 and its declaration (line 9) at sorted line 16")}},
        {"InitializationInTheLastCodeUnitThatStaysLast",
         UnitWith({"procedure Alpha;", "begin", "end;", "", "procedure Zeta;", "begin", "end;", "",
                   "initialization", "  Zeta;"}),
         {}},
    });
}

TEST(CompileHazards, TextSplitBetweenCodeUnits) {
    // A comment that opens in A1 and closes in A4 survives, because those two keep their places
    // around whatever trades inside. In the row with TFoo, Zeta's header has no blank line above
    // it, so its code unit reaches up to the comment at index 6 and swallows the "implementation"
    // line. Alpha then moves to index 6, in front of that line, and would stand in the interface
    // section. In the last row the closing brace moves above the opening one.
    CheckRows({
        {"NestedRoutineInColumnOne",
         UnitWith({"procedure Run;", "", "procedure Inner;", "begin", "end;", "", "begin",
                   "  Inner;", "end;"}),
         {Warning(8, 16,
                  "the routine that begins here ends at line 17, in another code unit; "
                  "the sort would put this line at sorted line 17 and line 17 at sorted "
                  "line 15")}},
        {"CommentOverCodeUnitsThatTradePlacesInside",
         UnitWith({"procedure A1;", "begin", "end;", "{ old versions", "", "procedure A3;", "begin",
                   "end;", "", "procedure A2;", "begin", "end;", "", "procedure A4;", "begin",
                   "end;", "}"}),
         {}},
        {"FirstCodeUnitAboveTheImplementationLine",
         {"unit U;", "", "interface", "", "type", "", "  { TFoo }", "  TFoo = class", "  end;",
          "implementation", "procedure Zeta;", "begin", "end;", "", "procedure Alpha;", "begin",
          "end;", "", "end."},
         {Warning(6, 10,
                  "the code unit that begins here, above the \"implementation\" line (line "
                  "10), takes the end of the interface section with it; the sort would "
                  "put this line at sorted line 11 and line 10 at sorted line 14")}},
        {"CommentAroundAHeader",
         UnitWith({"procedure Zeta;", "begin", "end;", "", "{ kept for later", "",
                   "procedure Alpha;", "begin", "end;", "}"}),
         {Warning(12, 17,
                  "the comment that opens here closes at line 18, in another code unit; "
                  "the sort would put this line at sorted line 18 and line 18 at sorted "
                  "line 12")}},
    });
}

// Files the sort writes must sort again: a code unit that ends on a line that is not
// blank, moved below a comment block, lets the walk from "end." go up to that block.
TEST(CompileHazards, SortedFilesThatASecondSortWouldCutElsewhere) {
    // In the first row Zeta ends at index 10 with Mid's header right below it. Sorted, Alpha and
    // its comment take 8 to 12, Mid 13 to 16 and Zeta 17 to 19, so Zeta's "end;" touches "end." at
    // 20. A second sort would then walk up from "end." to the comment at 8 and leave code units
    // out. The warning names the line that lacks the blank line, not the comment that the walk
    // reaches.
    CheckRows({
        {"CodeUnitEndingWithoutABlankLine",
         UnitWith({"procedure Zeta;", "begin", "end;", "procedure Mid;", "begin", "end;", "",
                   "// about Alpha", "procedure Alpha;", "begin", "end;"}),
         {Warning(10, 19,
                  "no blank line follows this line, and the sort puts line 12 away from it, at "
                  "sorted line 14: a second sort would refuse the sorted file")}},
        // With no comment block above for the walk to reach, a second sort cuts the same.
        {"NoCommentBlockToReach",
         UnitWith({"procedure Zeta;", "begin", "end;", "procedure Mid;", "begin", "end;", "",
                   "procedure Alpha;", "begin", "end;"}),
         {}},
    });
}

} // namespace
} // namespace kelvane::diagnostics::test
