/*
 * Resets scan state by whole-struct assignment, sparing the end line.
 */
#include "ScanState.h"

namespace kelvane {

void ResetScanState(ScanState& state) {
    // Saved first, as the assignment below zeroes it.
    const int endLine = state.EndLine;
    state = ScanState{};
    state.EndLine = endLine;
}

} // namespace kelvane
