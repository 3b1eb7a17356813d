#pragma once

#include "Diagnostics.h"
#include "LineList.h"
#include "ScanState.h"
#include "Sorting.h"
#include "UnitFacts.h"

#include <string>
#include <vector>

namespace kelvane::diagnostics {

/// The layout of a finished sort, from its index entries' line fields and its scan state.
SortLayout LayoutOf(const LineList& index, const ScanState& state);
/// The same for a run outside the window, from the line fields its assembly kept.
SortLayout LayoutOf(const SortRun& run);

/// What a finished sort would break, or why it refused: the hazards of its sorted copy when
/// the checks passed (written), the causes of the refusal otherwise. The lists and state
/// are those the sort worked on: the source, the placed index entries, the scan state.
std::vector<Diagnostic> DiagnoseSort(const LineList& source, const LineList& index,
                                     const ScanState& state, bool written,
                                     const UnitFacts* factsRead = nullptr);

/// The same for a run outside the window. Facts read from its source beside the sort
/// (ReadUnitFacts as its BesideTheSort) spare reading them now.
std::vector<Diagnostic> DiagnoseSort(const SortRun& run, const UnitFacts* factsRead = nullptr);

/// Sorts the source as kelvane-sort does, writing nothing, and diagnoses that sort as
/// DiagnoseSort of its run does.
std::vector<Diagnostic> DiagnoseSort(const LineList& source, const std::string& path);

} // namespace kelvane::diagnostics
