#pragma once

#include "LineList.h"
#include "ScanState.h"

namespace kelvane {

/// Whether a source already stands in the order a finished sort gives it, by object, kind
/// and name: true also when the sort would only reorder code units that share all three.
/// The index holds the sort's placed entries in their order; the checks must have passed.
bool StandsInOrder(const LineList& source, const LineList& index, const ScanState& state);

} // namespace kelvane
