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
                                "class procedure ", "class function ", "operator "}) {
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

TEST(SafeOrder, InlineBodiesKeepTheirSideOfEachCall) {
    CheckOrders({{"CallAboveTheBody",
                  {"procedure Zeta;", "begin", "  Twice(1);", "end;", "",
                   "function Twice(X: Integer): Integer;", "begin", "  Result := 2 * X;", "end;",
                   "", "procedure Alpha;", "begin", "end;"},
                  {"procedure Alpha;", "procedure Zeta;", "function Twice(X: Integer): Integer;"}}},
                {"procedure Run;", "function Twice(X: Integer): Integer; inline;"});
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

} // namespace
} // namespace kelvane::diagnostics::test
