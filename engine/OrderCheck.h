#pragma once

#include "LineList.h"
#include "ScanState.h"

namespace kelvane {

/// The positions of an index's entries in its order, except that entries of code units that
/// share object, kind and name stand in the order of their code units in the input: the
/// order that counts as sorted, the same on every sort. lineFields: the line fields that
/// follow the three words, 2 for closed entries and 3 for placed ones.
LineOrder OrderThatCounts(const LineList& index, int lineFields);

/// Whether a source already stands in the order a finished sort gives it, by object, kind
/// and name: true also when the sort would only reorder code units that share all three.
/// The index holds the sort's placed entries in their order; the checks must have passed.
bool StandsInOrder(const LineList& source, const LineList& index, const ScanState& state);

} // namespace kelvane
