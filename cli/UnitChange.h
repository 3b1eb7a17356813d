#pragma once

#include "EditSteps.h"
#include "FileSort.h"
#include "Sorting.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelvane::cli {

/// What the sort of a unit changes: nothing, only the order of code units that share
/// object, kind and name, the order that --check asks about, or the line breaks.
struct Change {
    bool moved = false;      // the code units stand in another order
    bool breaks = false;     // the lines end otherwise
    bool outOfOrder = false; // --check reports the order of the code units
    /// The sorted text differs from the input.
    bool Any() const { return moved || breaks; }
    /// --check and --diff report the unit.
    bool Listed() const { return outOfOrder || breaks; }
};

/// Whether the two lists hold the same lines.
bool SameLines(const LineList& a, const LineList& b);

/// What the run changes; a refused or mended unit counts as out of order.
Change ChangeOf(const SortRun& run, const FileSortOptions& options, bool mended);

/// The bytes a list read whole from a file or standard input was loaded from.
std::string_view LoadedBytes(const LineList& list);

/// How the sort made its text from the input, for the diff to be read off; empty where
/// the input's lines are not the lines patch reads.
std::vector<LineRun> MovesOf(const SortRun& run);

/// Why --check lists a unit whose code units stand in order: its line breaks.
std::string BreaksChange(const LineList& source);

} // namespace kelvane::cli
