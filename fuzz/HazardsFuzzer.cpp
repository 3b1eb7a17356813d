// Drives the sort's diagnostics from raw bytes: the engine's front door loads and sorts them
// as a file's bytes, and the compile hazards of a written sort, or the causes of a refused
// one, are found. Aborts when an invariant breaks, not only on crashes:
// - every diagnostic stands at a line of the input, and its sorted line, when it has one,
//   is a line of the sorted file;
// - the hazards found from facts read beforehand are those found in one go;
// - the layout assembly keeps is the one its placed index entries hold;
// - the causes of a refusal can be asked for on any text, written or not.
#include "DiagnoseSort.h"
#include "Sorting.h"
#include "UnitFacts.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SortRun run = SortText(std::string_view(reinterpret_cast<const char*>(data), size),
                                 "unit.pas", SortedFileGoes::Nowhere);
    const LineList& source = run.Source;
    if (run.Outcome == SortOutcome::Written) {
        const SortLayout layout = LayoutOf(run.Index, run.State);
        Require(LayoutOf(run) == layout, "assembly keeps the layout its placed entries hold");
        const std::vector<Diagnostic> hazards = FindCompileHazards(source, layout);
        RequireLinesExist(hazards, source.Count());
        Require(FindCompileHazards(source, layout, ReadUnitFacts(source)) == hazards,
                "facts read beforehand give the same hazards");
    }
    RequireLinesExist(ExplainRefusal(source), source.Count());
    return 0;
}
