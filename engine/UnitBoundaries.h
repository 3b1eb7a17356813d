#pragma once

#include "IndexOrder.h"
#include "LineList.h"
#include "LineMarks.h"
#include "SortJob.h"

#include <string>

namespace kelvane {

/// Finds a code unit's first line by walking up from its header: the header itself when
/// the line above is blank, else the nearest comment-start line above with a blank line
/// above it, else the header. Remembers what it has walked, from the line marks, so that
/// headers asked for in file order cost one pass over the marks in all; any other order
/// falls back to the walk.
class UnitBoundaries {
public:
    UnitBoundaries(const LineList& source, const LineMarks& marks)
        : source_(source), marks_(marks) {}
    /// Throws "List index out of bounds (-1)" where the walk would ask for the line above
    /// line 0.
    int FindUnitStart(int line);

private:
    void WalkMarksTo(int line);

    const LineList& source_;
    const LineMarks& marks_;
    int walked_ = 0;            // the marks of lines [0, walked_) have been looked at
    int bestStart_ = -1;        // the last comment-start line with a blank line above, if any
    bool topIsComment_ = false; // line 0 opens a comment: the walk would fail there
    bool previousBlank_ = false;
};

/// The walk itself, one line at a time; UnitBoundaries gives the same answers.
int WalkToUnitStart(const LineList& source, int line);

/// What recording the code units of one scan works with.
struct UnitRecording {
    SortJob& Job;
    UnitBoundaries Boundaries;
    SortAhead& Index;     // the index list's way in
    std::string Closed{}; // room for the entry being closed
};

/// Closes the pending entry at the unit before `line` and starts the next from `line`.
void RecordUnit(UnitRecording& recording, int line);

} // namespace kelvane
