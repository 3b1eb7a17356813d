#pragma once

#include "ScanState.h"

#include <string>
#include <string_view>

namespace kelvane {

/// The words of a header or end line that its index entry is made of, as views of the line.
struct UnitHeaderFields {
    std::string_view Kind;
    std::string_view Object = ".";
    std::string_view Name;
};
UnitHeaderFields ReadUnitHeader(std::string_view line);

/// Builds PendingEntry (object, kind, name, first line) and the state's words from a header
/// or end line.
void ParseUnitHeader(ScanState& state, std::string_view line);

/// A decimal integer as the index fields hold it; throws "'%s' is not a valid integer value".
int ParseInteger(std::string_view text);

/// The text of an index-list item: object name, kind, unit name, first line, last line and
/// first line in the sorted file, one space between each. The one owner of that format:
/// entries grow in three stages (pending, closed, placed) and are read back here alone.
class IndexEntry {
public:
    /// "object kind name first": the pending entry.
    static void JoinPending(std::string& out, const UnitHeaderFields& fields, int first);
    /// The entry followed by a space and a number, written into room; the view is room's.
    /// A pending entry is closed with its last line, a closed one placed with its first line
    /// in the sorted file.
    static std::string_view Close(std::string& room, std::string_view entry, int number);
    /// Field n (from 1) as a number, as ParseInteger reads it.
    static int NumberField(std::string_view entry, int n);

    /// Whether the entry is an initialization or finalization section's, which the kind ","
    /// marks.
    static bool OpensSection(std::string_view entry);

    struct UnitLines {
        int first;
        int last;
    };
    /// The first and last line of the entry's code unit (fields 4 and 5), as NumberField
    /// reads them, the first before the last.
    static UnitLines LinesOf(std::string_view entry);

    struct PlacedLines {
        int first;
        int last;
        int sortedFirst;
    };
    /// Fields 4 to 6 of a placed entry, as NumberField reads them, in that order.
    static PlacedLines PlacedLinesOf(std::string_view entry);
};

} // namespace kelvane
