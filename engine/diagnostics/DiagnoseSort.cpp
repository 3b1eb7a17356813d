/*
 * Turns a sort into diagnostics: a written sort is checked for the compile hazards of its new
 * order, and any other outcome is explained from the source text alone. The overloads that take a
 * finished sort first rebuild its layout, from the index entries or from the line fields the run
 * kept. The overload that takes a path runs the sort itself in memory, then hands the index and
 * scan state it filled to the same check.
 */
#include "DiagnoseSort.h"

#include "EngineError.h"
#include "IndexEntry.h"
#include "SortCommand.h"
#include "SortOutput.h"

namespace kelvane::diagnostics {

namespace {

// The layout of a sort whose placed units' line fields placedLines(i) gives, i in index order.
template <typename Lines>
SortLayout LayoutFrom(const ScanState& state, std::size_t count, Lines placedLines) {
    SortLayout layout{state.ImplementationLine, state.FirstUnitStart, state.EndLine, {}};
    layout.Units.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const IndexEntry::PlacedLines lines = placedLines(i);
        layout.Units.push_back(PlacedUnit{lines.first, lines.last, lines.sortedFirst});
    }
    return layout;
}

std::vector<Diagnostic> HazardsOf(const LineList& source, const SortLayout& layout,
                                  const UnitFacts* factsRead) {
    // A null factsRead picks the overload that works from the source alone.
    return factsRead ? FindCompileHazards(source, layout, *factsRead)
                     : FindCompileHazards(source, layout);
}

} // namespace

SortLayout LayoutOf(const LineList& index, const ScanState& state) {
    return LayoutFrom(state, static_cast<std::size_t>(index.Count()), [&index](std::size_t i) {
        return IndexEntry::PlacedLinesOf(index.View(static_cast<int>(i)));
    });
}

SortLayout LayoutOf(const SortRun& run) {
    // The kept line fields stand in for the index only when there is one for each entry; with 5
    // entries and 4 fields, say, the entries are parsed instead.
    if (run.Placed.size() != static_cast<std::size_t>(run.Index.Count())) {
        return LayoutOf(run.Index, run.State);
    }
    return LayoutFrom(run.State, run.Placed.size(),
                      [&run](std::size_t i) { return run.Placed[i]; });
}

std::vector<Diagnostic> DiagnoseSort(const LineList& source, const LineList& index,
                                     const ScanState& state, bool written,
                                     const UnitFacts* factsRead) {
    return written ? HazardsOf(source, LayoutOf(index, state), factsRead) : ExplainRefusal(source);
}

std::vector<Diagnostic> DiagnoseSort(const SortRun& run, const UnitFacts* factsRead) {
    return run.Outcome == SortOutcome::Written ? HazardsOf(run.Source, LayoutOf(run), factsRead)
                                               : ExplainRefusal(run.Source);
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
        // Other outcomes and an EngineError both fall through to ExplainRefusal below; exceptions
        // of other types reach the caller.
        if (SortCommand(job) == SortOutcome::Written) {
            return DiagnoseSort(source, index, state, true);
        }
    } catch (const EngineError&) {
    }
    return ExplainRefusal(source);
}

} // namespace kelvane::diagnostics
