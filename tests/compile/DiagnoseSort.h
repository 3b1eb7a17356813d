#pragma once

#include "Diagnostics.h"
#include "LineList.h"

#include <string>
#include <vector>

namespace kelvane::diagnostics {

/// Sorts the source as kelvane-sort does, writing nothing, and gives the hazards of the
/// sorted copy when the sort would write it, or the causes of its refusal otherwise.
std::vector<Diagnostic> DiagnoseSort(const LineList& source, const std::string& path);

} // namespace kelvane::diagnostics
