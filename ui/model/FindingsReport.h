#pragma once

#include "Diagnostics.h"
#include "LineList.h"
#include "ScanState.h"

#include <string>
#include <vector>

namespace kelvane::ui::model {

/// One row of the findings pane: what it is, the line it points at in the source list and,
/// where that line lands, in the sorted list (-1 when it lands nowhere), and its text with
/// lines counted from 0, as the window counts them.
struct FindingRow {
    diagnostics::Severity Kind = diagnostics::Severity::Warning;
    int Line = 0;
    int SortedLine = -1;
    std::string Text;

    bool operator==(const FindingRow&) const = default;
};

/// What the findings pane shows after a Sort, worked out without the toolkit.
struct FindingsReport {
    std::string Summary; // empty when the Sort found nothing to tell: the pane is hidden
    std::vector<FindingRow> Rows;
    /// A written file with warnings: the Sort again in the order that keeps the compiled
    /// code the same.
    bool OffersSafeSort = false;
    /// A refusal that empty lines would mend: how many it takes, 0 when none would.
    int BlankLinesToAdd = 0;
};

/// Where the lists of a Sort stand, to find where a source line landed in the sorted list.
struct SortedLists {
    const LineList& Index;
    const ScanState& State;
    int SourceCount = 0;
    int SortedCount = 0;
};

/// The row of the sorted list that holds source line line after the Sort, or -1: the lines
/// before the first code unit (all of them, when there is none) keep their places, a code unit's
/// lines move with its entry's first line in the sorted file, and the lines from "end." on close
/// the file. A refused Sort that assembled its sorted list places lines the same way.
int SortedLineOf(int line, const SortedLists& lists);

/// The report on a Sort's findings. blankLinesAdded: lines of the source list that a mend
/// added before this Sort (each is told as a note of its own, first).
FindingsReport ReportFindings(const std::vector<diagnostics::Diagnostic>& findings, bool written,
                              int blankLinesToAdd, const std::vector<int>& blankLinesAdded,
                              const SortedLists& lists);

/// The source's lines with one empty line added above each line of above (ascending).
LineList WithBlankLinesAbove(const LineList& source, const std::vector<int>& above);

/// The source with every empty line added that a refusal's notes ask for, round after round
/// as each added line lets the next missing one show (MendBlankLines), as kelvane-sort
/// --add-blank-lines does. added: the empty lines, in the returned text's numbering,
/// ascending; empty when none was missing.
LineList WithMissingBlankLines(const LineList& source, std::vector<int>& added);

} // namespace kelvane::ui::model
