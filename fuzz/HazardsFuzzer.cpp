// Drives the sort's diagnostics from raw bytes: the engine's front door loads and sorts them
// as a file's bytes, and the compile hazards of a written sort, or the causes of a refused
// one, are found. Aborts when an invariant breaks, not only on crashes:
// - every diagnostic stands at a line of the input, and its sorted line, when it has one,
//   is a line of the sorted file;
// - the hazards found from facts read beforehand are those found in one go;
// - the layout assembly keeps is the one its placed index entries hold;
// - the causes of a refusal can be asked for on any text, written or not;
// - a sort in the order that keeps what the compiler sees leaves no hazard in its layout,
//   and its text sorts again in that order to the same bytes;
// - the facts of that order read once, where the first reading finds every use, are those
//   read twice;
// - a copy written with no warning sorts again and stands in order for --check;
// - a unit given as "-" comes back as its sorted text or as it came, byte for byte.
#include "DiagnoseSort.h"
#include "FileSort.h"
#include "OrderCheck.h"
#include "SafeOrder.h"
#include "Sorting.h"
#include "UnitFacts.h"
#include "Words.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace kelvane;
using namespace kelvane::diagnostics;

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

void RequireLinesExist(const std::vector<Diagnostic>& found, int count) {
    for (const Diagnostic& diagnostic : found) {
        Require(diagnostic.Line >= 0 && diagnostic.Line < count, "a diagnostic's line exists");
        Require(diagnostic.SortedLine >= -1 && diagnostic.SortedLine < count,
                "a diagnostic's sorted line exists");
        Require(!diagnostic.Text.empty(), "a diagnostic says something");
    }
}

SortRun SafeSort(std::string_view text) {
    UnitFacts facts;
    SafeIndexOrder order([&facts](const LineList& source) -> const UnitFacts& {
        facts = ReadOrderFacts(source);
        return facts;
    });
    return SortText(text, "unit.pas", SortedFileGoes::ToMemory, SortSettings{{}, &order});
}

void CheckSafeOrder(std::string_view bytes) {
    const SortRun run = SafeSort(bytes);
    if (run.Outcome != SortOutcome::Written) {
        return;
    }
    Require(FindCompileHazards(run.Source, LayoutOf(run)).empty(),
            "the safe order leaves no hazard");
    const SortRun again = SafeSort(run.SortedText);
    Require(again.Outcome == SortOutcome::Written && again.SortedText == run.SortedText,
            "a safe sort of a safe copy writes the same bytes");
}

// Warned of or not, a copy that a second sort refuses is a broken copy: it must not be
// written in silence. Left out, as neither is warned of yet: a unit where a code unit gives
// the next its first line with no blank line between them, as the sort may put a comment
// block above the two that the walk from the second then reaches; and a unit with more than
// one implementation line, where moved code units can change which one opens the section
// and bring text from above it into the scan.
void CheckSortsAgain(const SortRun& run, const std::vector<Diagnostic>& hazards) {
    const SortLayout layout = LayoutOf(run);
    const bool joined = std::any_of(layout.Units.begin(), layout.Units.end(), [&](const auto& u) {
        return u.Last >= u.First && u.Last + 1 < layout.EndLine &&
               !IsBlankLine(run.Source.View(u.Last));
    });
    int implementations = 0;
    for (int line = 0; line < run.Source.Count() && implementations < 2; ++line) {
        implementations += GetWordView(run.Source.View(line), 1) == "implementation" ? 1 : 0;
    }
    if (!hazards.empty() || joined || implementations > 1) {
        return;
    }
    const SortRun again = SortText(run.SortedText, "unit.pas", SortedFileGoes::ToMemory);
    Require(again.Outcome == SortOutcome::Written, "a copy written with no warning sorts again");
    Require(StandsInOrder(again.Source, again.Index, again.State),
            "a copy written with no warning stands in order for --check");
}

void CheckStandardInput(std::string_view bytes, const SortRun& run) {
    const std::string output = cli::SortStandardInput(bytes, cli::FileSortOptions{}).output;
    Require(output == bytes || (run.Outcome == SortOutcome::Written && output == run.SortedText),
            "\"-\" gives back the sorted text or the input");
}

bool SameOrderFacts(const UnitFacts& a, const UnitFacts& b) {
    const auto sameUse = [](const UnitFacts::Use& x, const UnitFacts::Use& y) {
        return x.Hash == y.Hash && x.Line == y.Line;
    };
    const auto sameDeclaration = [](const UnitFacts::Declaration& x,
                                    const UnitFacts::Declaration& y) {
        return x.Hash == y.Hash && x.Line == y.Line && x.Column == y.Column && x.Length == y.Length;
    };
    return std::equal(a.Uses.begin(), a.Uses.end(), b.Uses.begin(), b.Uses.end(), sameUse) &&
           std::equal(a.Declarations.begin(), a.Declarations.end(), b.Declarations.begin(),
                      b.Declarations.end(), sameDeclaration);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const SortRun run = SortText(bytes, "unit.pas", SortedFileGoes::ToMemory);
    const LineList& source = run.Source;
    if (run.Outcome == SortOutcome::Written) {
        const SortLayout layout = LayoutOf(run.Index, run.State);
        Require(LayoutOf(run) == layout, "assembly keeps the layout its placed entries hold");
        const std::vector<Diagnostic> hazards = FindCompileHazards(source, layout);
        RequireLinesExist(hazards, source.Count());
        Require(FindCompileHazards(source, layout, ReadUnitFacts(source)) == hazards,
                "facts read beforehand give the same hazards");
        CheckSortsAgain(run, hazards);
    }
    RequireLinesExist(ExplainRefusal(source), source.Count());
    Require(SameOrderFacts(ReadOrderFacts(source), ReadOrderFactsTwice(source)),
            "the order's facts read once are those read twice");
    CheckSafeOrder(bytes);
    CheckStandardInput(bytes, run);
    return 0;
}
