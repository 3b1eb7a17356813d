#pragma once

#include "SortJob.h"

namespace kelvane {

/// The whole Sort command: scan, order, assemble, check and write. A source holding a NUL
/// byte is refused before the scan, as a failed check. Failures are thrown as EngineError
/// after the cursor has been restored.
SortOutcome SortCommand(SortJob& job);

} // namespace kelvane
