#pragma once

#include "Diagnostics.h"
#include "LineList.h"
#include "SortEngine.h"

#include <string>
#include <vector>

namespace kelvane::diagnostics {

/// The layout of a finished sort, from its index entries' line fields.
SortLayout LayoutOf(const SortJob& job);

/// Sorts the source as kelvane-sort does, writing nothing, and gives the hazards of the
/// sorted copy when the sort would write it, or the causes of its refusal otherwise.
std::vector<Diagnostic> DiagnoseSort(const LineList& source, const std::string& path);

} // namespace kelvane::diagnostics
