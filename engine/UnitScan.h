#pragma once

#include "IndexOrder.h"
#include "SortJob.h"

namespace kelvane {

/// The scan over every source line for the implementation line, the code-unit headers and
/// the end line, recording each unit into the index; then the closing call for the end
/// line. Throws when the file has no end line.
void ScanUnits(SortJob& job, SortAhead& index);

} // namespace kelvane
