#pragma once

#include "IndexEntry.h"
#include "LineList.h"
#include "ScanState.h"
#include "SortReporter.h"

#include <string>
#include <vector>

namespace kelvane {

class SortOutput;

/// A new order for the sorted index, found before the sorted file is assembled from it:
/// the engine orders by object, kind and name alone, and knows nothing of what the code
/// units say.
class IndexReorder {
public:
    virtual ~IndexReorder() = default;
    /// The positions of the index's closed entries, in the order their code units are to
    /// be written.
    virtual LineOrder NewOrder(const LineList& source, const LineList& index,
                               const ScanState& state) = 0;
};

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
    /// When given, the index takes the order it finds before the file is assembled.
    IndexReorder* Reorder = nullptr;
};

enum class SortOutcome { Written, CheckFailed };

/// The output path for an input path.
std::string SortedFileName(const std::string& sourceFileName);

} // namespace kelvane
