#pragma once

#include <string>

namespace kelvane {

/// The working values one Sort builds up while it scans a file.
struct ScanState {
    int ImplementationLine = 0;
    int FirstUnitStart = 0;
    int UnitStart = 0;
    int UnitEnd = 0;
    int EndLine = 0;
    std::string PendingEntry;
    std::string UnitKind;
    std::string ObjectName;
    std::string UnitName;
};

/// Back to the values after Open: everything but EndLine zeroed or emptied.
void ResetScanState(ScanState& state);

} // namespace kelvane
