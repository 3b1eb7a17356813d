#pragma once

#include "LineList.h"
#include "ScanState.h"
#include "SortJob.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

/// Where the sorted file of a Sort outside the window goes.
enum class SortedFileGoes {
    ToFile,   // written under SortedFileName of the input, as the window's Sort does
    ToMemory, // kept as SortRun::SortedText
    Nowhere,  // only the outcome is wanted
};

/// One Sort run outside the window: the lists it worked on and how it ended.
struct SortRun {
    LineList Source;
    LineList Index;
    LineList Sorted;
    ScanState State;
    /// Nothing when the Sort ended with an error; Error then holds its text.
    std::optional<SortOutcome> Outcome;
    std::string Error;
    bool ErrorFromTheText = false; // EngineError::FromTheText of the error
    /// The outcome message shown at the end, line breaks as the window shows them.
    std::string Message;
    /// ToMemory, when the checks passed: the sorted file's text.
    std::string SortedText;
    /// The line fields of the placed entries, in index order (SortJob::Placed).
    std::vector<IndexEntry::PlacedLines> Placed;
};

/// Work on the loaded source that runs on a second thread while the sort runs: the source
/// does not change meanwhile. It is done when the sort returns.
using BesideTheSort = std::function<void(const LineList& source)>;

/// How a Sort outside the window runs, beyond where its file goes.
struct SortSettings {
    BesideTheSort Beside;
    /// When given, the code units are written in the order it finds (SortJob::Reorder).
    IndexReorder* Reorder = nullptr;
};

/// Sorts the file at path as the window's Sort command does.
SortRun SortFile(const std::string& path, SortedFileGoes goes, const SortSettings& settings = {});
/// Sorts text as if it had been loaded from a file named name.
SortRun SortText(std::string_view text, const std::string& name, SortedFileGoes goes,
                 const SortSettings& settings = {});

} // namespace kelvane
