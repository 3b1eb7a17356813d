#pragma once

#include "IndexEntry.h"
#include "LineList.h"
#include "ScanState.h"
#include "SortReporter.h"

#include <string>
#include <vector>

namespace kelvane {

class SortOutput;

/// Everything one Sort works on. The window and the command line build one per run.
struct SortJob {
    const LineList& Source;
    LineList& Index;
    LineList& SortedList;
    ScanState& State;
    std::string SourceFileName;
    SortReporter& Reporter;
    /// Where the sorted file goes; null saves it under SortedFileName(SourceFileName).
    SortOutput* Output = nullptr;
    /// When given, assembly puts here the line fields of each entry it places, in index
    /// order: what IndexEntry::PlacedLinesOf would read back from the placed entries.
    std::vector<IndexEntry::PlacedLines>* Placed = nullptr;
};

enum class SortOutcome { Written, CheckFailed };

/// The output path for an input path.
std::string SortedFileName(const std::string& sourceFileName);

} // namespace kelvane
