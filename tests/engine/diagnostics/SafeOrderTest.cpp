// The order that keeps what the compiler sees: small units, each with the exact order of
// its routines that the safe sort writes, a text that sorts again to itself, and no hazard.
#include "SafeOrder.h"
#include "DiagnoseSort.h"
#include "Sorting.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvane::diagnostics::test {
namespace {

struct OrderRow {
    std::string name;
    std::vector<std::string> implementation; // the lines between "implementation" and "end."
    std::vector<std::string> expected;       // the routine headers as the safe copy has them
};

std::vector<std::string> UnitWith(const std::vector<std::string>& implementation,
                                  const std::vector<std::string>& interface) {
    std::vector<std::string> lines{"unit U;", "", "interface", ""};
    lines.insert(lines.end(), interface.begin(), interface.end());
    lines.insert(lines.end(), {"", "implementation", ""});
    lines.insert(lines.end(), implementation.begin(), implementation.end());
    lines.insert(lines.end(), {"", "end."});
    return lines;
}

SortRun SafeSort(const std::string& text) {
    SafeIndexOrder order([facts = UnitFacts{}](const LineList& source) mutable -> const UnitFacts& {
        facts = ReadOrderFacts(source);
        return facts;
    });
    return SortText(text, "U.pas", SortedFileGoes::ToMemory, SortSettings{{}, &order});
}

bool IsHeader(const std::string& line) {
    for (const char* keyword : {"procedure ", "function ", "constructor ", "destructor ",
                                "class procedure ", "class function "}) {
        if (line.rfind(keyword, 0) == 0) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> HeadersOf(const LineList& lines, int from) {
    std::vector<std::string> headers;
    for (int line = from; line < lines.Count(); ++line) {
        if (IsHeader(lines.Get(line))) {
            headers.push_back(lines.Get(line));
        }
    }
    return headers;
}

// Read once where the first reading finds every use, the facts are those read twice.
void ExpectOneReadingEnough(const LineList& source) {
    const UnitFacts once = ReadOrderFacts(source);
    const UnitFacts twice = ReadOrderFactsTwice(source);
    ASSERT_EQ(once.Uses.size(), twice.Uses.size());
    for (std::size_t i = 0; i < once.Uses.size(); ++i) {
        EXPECT_EQ(once.Uses[i].Hash, twice.Uses[i].Hash);
        EXPECT_EQ(once.Uses[i].Line, twice.Uses[i].Line);
    }
    ASSERT_EQ(once.Declarations.size(), twice.Declarations.size());
    for (std::size_t i = 0; i < once.Declarations.size(); ++i) {
        EXPECT_EQ(once.Declarations[i].Hash, twice.Declarations[i].Hash);
        EXPECT_EQ(once.Declarations[i].Line, twice.Declarations[i].Line);
    }
}

void CheckOrders(const std::vector<OrderRow>& rows,
                 const std::vector<std::string>& interface = {"procedure Run;"}) {
    for (const OrderRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<std::string> lines = UnitWith(row.implementation, interface);
        const SortRun run = SafeSort(kelvane::test::CrLfText(lines));
        ASSERT_EQ(run.Outcome, SortOutcome::Written) << run.Message << run.Error;
        EXPECT_EQ(HeadersOf(run.Sorted, run.State.FirstUnitStart), row.expected);
        EXPECT_EQ(FindCompileHazards(run.Source, LayoutOf(run)), std::vector<Diagnostic>{});
        const SortRun again = SafeSort(run.SortedText);
        EXPECT_EQ(again.SortedText, run.SortedText);
        ExpectOneReadingEnough(run.Source);
    }
}

TEST(SafeOrder, NothingToKeepGivesThePlainOrder) {
    CheckOrders({
        {"UnusedRoutines",
         {"procedure Zeta;", "begin", "end;", "", "procedure Alpha;", "begin", "end;", "",
          "procedure Run;", "begin", "end;"},
         {"procedure Alpha;", "procedure Run;", "procedure Zeta;"}},
        {"MethodsByObjectThenName",
         {"procedure TB.Go;", "begin", "end;", "", "constructor TA.Create;", "begin", "end;", "",
          "procedure TA.Close;", "begin", "end;", "", "procedure Run;", "begin", "end;"},
         {"procedure Run;", "constructor TA.Create;", "procedure TA.Close;", "procedure TB.Go;"}},
    });
}

// Code units of one object, kind and name keep their input order: line 16 is no longer
// put before line 9 because "16" < "9" as text, so a second sort cannot swap them back.
TEST(SafeOrder, TiesKeepTheirInputOrder) {
    CheckOrders({{"Overloads",
                  {"procedure Run(A: Integer); overload;", "begin", "end;", "", "procedure Alpha;",
                   "begin", "end;", "", "procedure Run(S: string); overload;", "begin", "end;"},
                  {"procedure Alpha;", "procedure Run(A: Integer); overload;",
                   "procedure Run(S: string); overload;"}}},
                {"procedure Run(A: Integer); overload;", "procedure Run(S: string); overload;"});
}

TEST(SafeOrder, UsesKeepTheirSideOfEachDeclaration) {
    CheckOrders({
        // Plain: Beta above Zeta, which it calls.
        {"UseBelowItsDeclaration",
         {"procedure Zeta;", "begin", "end;", "", "procedure Beta;", "begin", "  Zeta;", "end;", "",
          "procedure Alpha;", "begin", "end;"},
         {"procedure Alpha;", "procedure Zeta;", "procedure Beta;"}},
        // Plain: the unit's own Max above Zeta, whose call reaches another Max today.
        {"UseAboveADeclarationThatWouldCaptureIt",
         {"procedure Zeta;", "begin", "  Max(1, 2);", "end;", "",
          "function Max(A, B: Integer): Integer;", "begin", "  Result := A;", "end;", "",
          "procedure Alpha;", "begin", "end;"},
         {"procedure Alpha;", "procedure Zeta;", "function Max(A, B: Integer): Integer;"}},
        // A type declared between routines, and a variable that hides nothing.
        {"TypesAndVariablesBetweenRoutines",
         {"procedure Zeta;", "begin", "end;", "", "type", "  TPair = record", "    A: Integer;",
          "  end;", "", "procedure Beta(P: TPair);", "begin", "end;", "",
          "procedure Alpha(TPair: Integer);", "begin", "  TPair := 1;", "end;"},
         {"procedure Alpha(TPair: Integer);", "procedure Zeta;", "procedure Beta(P: TPair);"}},
    });
}

// What the reader cannot see still holds code units back: a branch that is not read may be
// the one compiled, and a file included into the interface may or may not declare Zeta.
TEST(SafeOrder, WhatTheReaderCannotSee) {
    CheckOrders({{"ForwardDeclarationInALaterBranch",
                  {"{$ifdef NEVER}", "procedure Omega; forward;", "{$else}",
                   "procedure Zeta; forward;", "{$endif}", "", "procedure Alpha;", "begin",
                   "  Zeta;", "end;", "", "procedure Zeta;", "begin", "end;"},
                  {"procedure Omega; forward;", "procedure Zeta; forward;", "procedure Alpha;",
                   "procedure Zeta;"}}});
    CheckOrders(
        {{"FileIncludedIntoTheInterface",
          {"procedure Zeta;", "begin", "end;", "", "procedure Run;", "begin", "  Zeta;", "end;"},
          {"procedure Zeta;", "procedure Run;"}}},
        {"procedure Run;", "{$IFDEF NEVER}", "{$I never.inc}", "{$ENDIF}"});
    // Zeta's body never begins, so the reader takes what follows for routines nested in it,
    // and a second sort would read the moved text otherwise.
    CheckOrders(
        {{"RoutineThatNeverEnds",
          {"unit", "", "procedure Zeta;", "", "procedure Beta;'", "", "function Alpha: Integer"},
          {"procedure Zeta;", "procedure Beta;'", "function Alpha: Integer"}}});
}

TEST(SafeOrder, InlineBodiesKeepTheirSideOfEachCall) {
    CheckOrders({{"CallAboveTheBody",
                  {"procedure Zeta;", "begin", "  Twice(1);", "end;", "",
                   "function Twice(X: Integer): Integer;", "begin", "  Result := 2 * X;", "end;",
                   "", "procedure Alpha;", "begin", "end;"},
                  {"procedure Alpha;", "procedure Zeta;", "function Twice(X: Integer): Integer;"}}},
                {"procedure Run;", "function Twice(X: Integer): Integer; inline;"});
    // Quad's body, and with it the call of Twice there, is copied into Alpha.
    CheckOrders(
        {{"InlineBodyCallingAnInlineRoutine",
          {"function Quad(X: Integer): Integer;", "begin", "  Result := Twice(Twice(X));", "end;",
           "", "function Twice(X: Integer): Integer;", "begin", "  Result := 2 * X;", "end;", "",
           "function Alpha: Integer;", "begin", "  Result := Quad(1);", "end;"},
          {"function Quad(X: Integer): Integer;", "function Twice(X: Integer): Integer;",
           "function Alpha: Integer;"}}},
        {"procedure Run;", "function Twice(X: Integer): Integer; inline;",
         "function Quad(X: Integer): Integer; inline;"});
    // Reading Active calls its inline getter.
    CheckOrders({{"PropertyWithAnInlineGetter",
                  {"function TRec.GetActive: Boolean;", "begin", "  Result := Flags <> 0;", "end;",
                   "", "function TRec.Alpha: Boolean;", "begin", "  Result := Active;", "end;"},
                  {"function TRec.GetActive: Boolean;", "function TRec.Alpha: Boolean;"}}},
                {"type", "  TRec = record", "    Flags: Integer;",
                 "    function GetActive: Boolean; inline;", "    function Alpha: Boolean;",
                 "    property Active: Boolean read GetActive;", "  end;"});
    // Methods are called by name inside their class, and after an object and a dot.
    CheckOrders({{"InlineMethod",
                  {"procedure TList.Clear;", "begin", "  while Count > 0 do Alpha;", "end;", "",
                   "procedure TUser.Go(L: TList);", "begin", "  L.Alpha;", "end;", "",
                   "function TList.Alpha: Pointer;", "begin", "end;"},
                  {"procedure TList.Clear;", "procedure TUser.Go(L: TList);",
                   "function TList.Alpha: Pointer;"}}},
                {"type", "  TList = class", "    Count: Integer;", "    procedure Clear;",
                 "    function Alpha(X: Integer = 0): Pointer; {$IFDEF FAST}inline;{$ENDIF}",
                 "  end;"});
}

TEST(SafeOrder, PiecesMoveWhole) {
    CheckOrders({
        // Inner stands in column one but is nested in Zeta, whose body follows it.
        {"RoutineRunningIntoTheNext",
         {"procedure Zeta;", "", "procedure Inner;", "begin", "end;", "", "begin", "  Inner;",
          "end;", "", "procedure Alpha;", "begin", "end;"},
         {"procedure Alpha;", "procedure Zeta;", "procedure Inner;"}},
        {"CommentRunningIntoTheNext",
         {"procedure Zeta;", "begin", "end;", "{ Kept for the old readers:", "", "procedure Old;",
          "begin", "end; }", "", "procedure Alpha;", "begin", "end;"},
         {"procedure Alpha;", "procedure Zeta;", "procedure Old;"}},
        // Headers with no blank line between them share one code unit's lines.
        {"HeadersWithoutBlankLines",
         {"procedure Zeta;", "begin", "end;", "", "// external ones",
          "procedure Gamma; external 'g';", "procedure Beta; external 'b';", "", "procedure Alpha;",
          "begin", "end;"},
         {"procedure Alpha;", "procedure Gamma; external 'g';", "procedure Beta; external 'b';",
          "procedure Zeta;"}},
    });
}

// Mid's header has no blank line above it and no comment block above that: the walk from
// it found nothing and it began at its header. Put below Alpha's comment block, it would
// reach up to it on a second sort.
TEST(SafeOrder, WhatASecondSortNeedsStaysInPlace) {
    CheckOrders({{"CodeUnitEndingWithoutABlankLine",
                  {"procedure Zeta;", "begin", "end;", "procedure Mid;", "begin", "end;", "",
                   "// about Alpha", "procedure Alpha;", "begin", "end;"},
                  {"procedure Zeta;", "procedure Mid;", "procedure Alpha;"}}});
}

TEST(SafeOrder, SectionsAndTheirFollowersStayLast) {
    CheckOrders({{"InitializationRidingInACodeUnit",
                  {"procedure Gamma;", "begin", "end;", "", "procedure Beta;", "begin", "end;", "",
                   "procedure Alpha;", "begin", "end;", "", "initialization", "  Alpha;"},
                  {"procedure Beta;", "procedure Gamma;", "procedure Alpha;"}}});
}

TEST(SafeOrder, BarriersBoundTheStretchesThatSort) {
    CheckOrders({
        {"SwitchBetweenRoutines",
         {"procedure Zeta;",
          "begin",
          "end;",
          "",
          "procedure Beta;",
          "begin",
          "end;",
          "",
          "{$R-}",
          "procedure Mid;",
          "begin",
          "end;",
          "",
          "procedure Delta;",
          "begin",
          "end;",
          "",
          "procedure Alpha;",
          "begin",
          "end;"},
         {"procedure Beta;", "procedure Zeta;", "procedure Mid;", "procedure Alpha;",
          "procedure Delta;"}},
        // The routines inside one branch sort among themselves; none crosses its lines.
        {"ConditionalBlockAcrossRoutines",
         {"procedure Zeta;",
          "begin",
          "end;",
          "",
          "{$IFDEF UNIX}",
          "procedure Gamma;",
          "begin",
          "end;",
          "",
          "procedure Omega;",
          "begin",
          "end;",
          "",
          "procedure Epsilon;",
          "begin",
          "end;",
          "",
          "procedure Beta;",
          "begin",
          "end;",
          "{$ENDIF}",
          "",
          "procedure Delta;",
          "begin",
          "end;",
          "",
          "procedure Alpha;",
          "begin",
          "end;"},
         {"procedure Zeta;", "procedure Gamma;", "procedure Epsilon;", "procedure Omega;",
          "procedure Beta;", "procedure Alpha;", "procedure Delta;"}},
        {"ElseBetweenRoutines",
         {"{$IFDEF UNIX}", "procedure Gamma;", "begin", "end;", "", "procedure Beta;", "begin",
          "end;", "{$ELSE}", "", "procedure Zeta;", "begin", "end;", "", "procedure Alpha;",
          "begin", "end;", "{$ENDIF}"},
         {"procedure Gamma;", "procedure Beta;", "procedure Zeta;", "procedure Alpha;"}},
    });
}

// The constructs of real Delphi and Free Pascal units in the code unit between Zeta and
// Beta, which calls Zeta: the reader must read past each so that the plain sort gets the
// one true warning, and the safe order keeps Zeta above Beta and nothing else back.
TEST(SafeOrder, ConstructsOfBothDialects) {
    const struct {
        const char* name;
        std::vector<std::string> mid;        // the lines after "procedure Mid"
        std::vector<std::string> expected{}; // when it differs from Mid, Zeta, Beta
    } rows[] = {
        {"AnonymousProcedure",
         {"var", "  P: TProc;", "begin", "  P := procedure", "    begin", "      WriteLn;",
          "    end;", "  P();", "end;"}},
        {"AnonymousFunctionArgument",
         {"begin", "  Run(function(X: Integer): Integer", "    begin", "      Result := X;",
          "    end);", "end;"}},
        {"ReferenceTo", {"type", "  TF = reference to procedure(X: Integer);", "begin", "end;"}},
        {"InlineVarAndConst",
         {"begin", "  var I := 1;", "  const C = 2;", "  for var J := 0 to 1 do;", "end;"}},
        {"Attributes",
         {"begin", "end;", "", "type", "  [Weak] TX = class", "    [Test] procedure Go;",
          "  end;"}},
        {"AssemblerRoutine", {"assembler;", "asm", "  mov eax, 1", "  {end}", "end;"}},
        {"AsmInCode", {"begin", "  asm", "    nop", "  end;", "end;"}},
        {"MultiLineString", {"const S = '''", "  hello end; begin", "  ''';", "begin", "end;"}},
        {"EscapedNamesAndCharacterCodes",
         {"var &begin: Integer;", "begin", "  &begin := #13#10'x';", "  &end := 1;", "end;"}},
        {"IfElseIfIfEnd",
         {"begin", "{$IF DEFINED(X)}", "  A;", "{$ELSEIF DEFINED(Y)}", "  B;", "{$IFEND}", "end;"}},
        {"Region", {"begin", "end;", "{$REGION 'r'}", "{$ENDREGION}"}},
        {"NestedRoutines",
         {"  procedure Inner;", "  begin", "  end;", "  function F: Integer;", "  begin",
          "    Result := 1;", "  end;", "begin", "  Inner;", "end;"}},
        {"ClassConstructorAndDestructor",
         {"begin", "end;", "", "class constructor TV.Create;", "begin", "end;", "",
          "class destructor TV.Destroy;", "begin", "end;"}},
        {"ClassOperator",
         {"begin", "end;", "", "class operator TV.Add(A, B: TV): TV;", "begin", "end;"}},
        {"FreePascalOperator",
         {"begin", "end;", "", "operator + (A, B: TV) R: TV;", "begin", "end;"}},
        {"GenericsOfBothDialects",
         {"begin", "end;", "", "generic function G<T>(X: T): T;", "begin", "  Result := X;", "end;",
          "", "function TList<T>.Add(const X: T): Integer;", "begin", "end;"},
         {"procedure Mid;", "procedure Zeta;", "procedure Beta;",
          "function TList<T>.Add(const X: T): Integer;"}},
        {"Specialize",
         {"var", "  L: specialize TList<Integer>;", "begin",
          "  L := specialize TList<Integer>.Create;", "end;"}},
        {"InlineDirective", {"inline;", "begin", "end;"}},
        {"VariantRecordAndCase",
         {"var", "  R: record", "    case Integer of", "      0: (A: Integer);", "  end;", "begin",
          "  case R.A of", "    0: ;", "  end;", "end;"}},
        {"TryExcept", {"begin", "  try", "  except", "    on E: Exception do ;", "  end;", "end;"}},
        // An included file may declare anything: nothing crosses it.
        {"IncludedFile",
         {"begin", "end;", "{$I extra.inc}"},
         {"procedure Zeta;", "procedure Mid;", "procedure Beta;"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> implementation = {"procedure Zeta;", "begin", "end;", "",
                                                   "procedure Mid;"};
        implementation.insert(implementation.end(), row.mid.begin(), row.mid.end());
        implementation.insert(implementation.end(),
                              {"", "procedure Beta;", "begin", "  Zeta;", "end;"});
        const LineList source = kelvane::test::LinesOf(UnitWith(implementation, {}));
        const std::vector<Diagnostic> plain = DiagnoseSort(source, "U.pas");
        // Beside it, a file included in Mid is a directive that Zeta is moved across.
        const bool directive = std::any_of(row.mid.begin(), row.mid.end(), [](const auto& line) {
            return line.starts_with("{$I ");
        });
        ASSERT_EQ(plain.size(), directive ? 2U : 1U);
        EXPECT_EQ(plain.back().Line, source.Count() - 4);
        EXPECT_EQ(plain.back().Text.rfind("\"Zeta\" would be used before it is declared", 0), 0U);
        EXPECT_EQ(plain.front().Text.rfind("the directive ", 0),
                  directive ? 0U : std::string::npos);
        const std::vector<std::string> plainExpected = {"procedure Mid;", "procedure Zeta;",
                                                        "procedure Beta;"};
        CheckOrders(
            {{row.name, implementation, row.expected.empty() ? plainExpected : row.expected}}, {});
    }
}

} // namespace
} // namespace kelvane::diagnostics::test
