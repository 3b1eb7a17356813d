/*
 * Runs a sort with its output step replaced by a no-op, then reads the layout back from the index
 * to look for hazards, or explains a failed sort from the source alone.
 */
#include "DiagnoseSort.h"

#include "EngineError.h"
#include "SortEngine.h"
#include "Words.h"

namespace kelvane::diagnostics {

SortLayout LayoutOf(const SortJob& job) {
    SortLayout layout{
        job.State.ImplementationLine, job.State.FirstUnitStart, job.State.EndLine, {}};
    // Units follow the order of the index, and an empty index gives none.
    for (int position = 0; position < job.Index.Count(); ++position) {
        const std::string_view entry = job.Index.View(position);
        layout.Units.push_back(PlacedUnit{ParseInteger(GetWordView(entry, 4)),
                                          ParseInteger(GetWordView(entry, 5)),
                                          ParseInteger(GetWordView(entry, 6))});
    }
    return layout;
}

std::vector<Diagnostic> DiagnoseSort(const LineList& source, const std::string& path) {
    LineList index;
    LineList sorted;
    ScanState state;
    SortReporter quiet;
    try {
        SortJob job{source, index, sorted, state, path, quiet, {}};
        job.WriteOutput = [](const LineList&, const std::string&) {};
        if (SortCommand(job) == SortOutcome::Written) {
            return FindCompileHazards(source, LayoutOf(job));
        }
    } catch (const EngineError&) {
    }
    // Reached both after an EngineError and after an outcome other than Written; other exceptions
    // pass to the caller.
    return ExplainRefusal(source);
}

} // namespace kelvane::diagnostics
