#pragma once

#include "Diagnostics.h"
#include "LineList.h"
#include "ScanState.h"
#include "Sorting.h"

#include <string>
#include <vector>

namespace kelvane::diagnostics {

/// The layout of a finished sort, from its index entries' line fields and its scan state.
SortLayout LayoutOf(const LineList& index, const ScanState& state);

/// The hazards of the sorted copy when the run wrote it, or the causes of its refusal
/// otherwise.
std::vector<Diagnostic> DiagnoseSort(const SortRun& run);

/// Sorts the source as kelvane-sort does, writing nothing, and diagnoses that sort as
/// DiagnoseSort of its run does.
std::vector<Diagnostic> DiagnoseSort(const LineList& source, const std::string& path);

} // namespace kelvane::diagnostics
