#include "DiagnoseSort.h"

#include "EngineError.h"
#include "IndexEntry.h"
#include "SortCommand.h"
#include "SortOutput.h"

namespace kelvane::diagnostics {

SortLayout LayoutOf(const LineList& index, const ScanState& state) {
    SortLayout layout{state.ImplementationLine, state.FirstUnitStart, state.EndLine, {}};
    layout.Units.reserve(static_cast<std::size_t>(index.Count()));
    for (int position = 0; position < index.Count(); ++position) {
        const IndexEntry::PlacedLines lines = IndexEntry::PlacedLinesOf(index.View(position));
        layout.Units.push_back(PlacedUnit{lines.first, lines.last, lines.sortedFirst});
    }
    return layout;
}

std::vector<Diagnostic> DiagnoseSort(const LineList& source, const LineList& index,
                                     const ScanState& state, bool written,
                                     const UnitFacts* factsRead) {
    if (written) {
        return factsRead ? FindCompileHazards(source, LayoutOf(index, state), *factsRead)
                         : FindCompileHazards(source, LayoutOf(index, state));
    }
    return ExplainRefusal(source);
}

SortLayout LayoutOf(const SortRun& run) {
    if (run.Placed.size() != static_cast<std::size_t>(run.Index.Count())) {
        return LayoutOf(run.Index, run.State);
    }
    SortLayout layout{
        run.State.ImplementationLine, run.State.FirstUnitStart, run.State.EndLine, {}};
    layout.Units.reserve(run.Placed.size());
    for (const IndexEntry::PlacedLines& lines : run.Placed) {
        layout.Units.push_back(PlacedUnit{lines.first, lines.last, lines.sortedFirst});
    }
    return layout;
}

std::vector<Diagnostic> DiagnoseSort(const SortRun& run, const UnitFacts* factsRead) {
    if (run.Outcome != SortOutcome::Written) {
        return ExplainRefusal(run.Source);
    }
    return factsRead ? FindCompileHazards(run.Source, LayoutOf(run), *factsRead)
                     : FindCompileHazards(run.Source, LayoutOf(run));
}

std::vector<Diagnostic> DiagnoseSort(const LineList& source, const std::string& path) {
    LineList index;
    LineList sorted;
    ScanState state;
    SortReporter quiet;
    // The front door would load the source again; this sorts the list as it is given.
    CapturedOutput nowhere(false);
    SortJob job{source, index, sorted, state, path, quiet, &nowhere};
    try {
        if (SortCommand(job) == SortOutcome::Written) {
            return DiagnoseSort(source, index, state, true);
        }
    } catch (const EngineError&) {
    }
    return ExplainRefusal(source);
}

} // namespace kelvane::diagnostics
