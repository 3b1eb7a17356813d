#pragma once

#include "SortJob.h"
#include "SortOutput.h"

namespace kelvane {

/// Assembles the sorted list, checks it against the source and writes it to output, or
/// shows why not.
SortOutcome BuildSortedFile(SortJob& job, SortOutput& output);

} // namespace kelvane
