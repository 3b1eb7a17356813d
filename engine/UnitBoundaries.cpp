/*
 * Finds where a code unit starts, counting a comment above its header as part of it, and turns
 * headers into index entries. Headers asked for in file order share one forward pass over the line
 * marks. Each recorded unit fixes the end of the one before, so the last entry stays pending.
 */
#include "UnitBoundaries.h"

#include "EngineError.h"
#include "IndexEntry.h"
#include "Words.h"

namespace kelvane {

int WalkToUnitStart(const LineList& source, int line) {
    if (IsBlankLine(source.View(line - 1))) {
        return line;
    }
    for (int i = line - 1; i >= 0; --i) {
        if (IsCommentStart(source.View(i)) && IsBlankLine(source.View(i - 1))) {
            return i;
        }
    }
    return line;
}

void UnitBoundaries::WalkMarksTo(int line) {
    while (walked_ < line) {
        const int next = marks_.Next(walked_, kBlankLine | kCommentStartLine);
        if (next > walked_) {
            previousBlank_ = false; // plain lines between
            walked_ = std::min(next, line);
            continue;
        }
        const std::uint8_t mark = marks_[walked_];
        if ((mark & kBlankLine) == 0 && (mark & kCommentStartLine) != 0) {
            if (walked_ == 0) {
                topIsComment_ = true;
            } else if (previousBlank_) {
                bestStart_ = walked_;
            }
        }
        previousBlank_ = (mark & kBlankLine) != 0;
        ++walked_;
    }
}

int UnitBoundaries::FindUnitStart(int line) {
    if (line < walked_ || line > source_.Count()) {
        return WalkToUnitStart(source_, line);
    }
    if (IsBlankLine(source_.View(line - 1))) {
        return line;
    }
    WalkMarksTo(line);
    if (bestStart_ > 0) {
        return bestStart_;
    }
    if (topIsComment_) {
        ThrowListIndexOutOfBounds(-1);
    }
    return line;
}

void RecordUnit(UnitRecording& recording, int line) {
    SortJob& job = recording.Job;
    ScanState& state = job.State;
    // The unit that begins here closes the one before: one answer serves both.
    const int unitStart = recording.Boundaries.FindUnitStart(line);
    if (!state.PendingEntry.empty()) {
        state.UnitEnd = unitStart - 1;
        recording.Index.Add(IndexEntry::Close(recording.Closed, state.PendingEntry, state.UnitEnd));
        job.Reporter.EntryAdded(job.Index.Count() - 3);
        job.Reporter.Yield();
    }
    state.UnitStart = unitStart;
    if (state.FirstUnitStart == 0) {
        state.FirstUnitStart = state.UnitStart;
    }
    // UnitStart must be set by now, as it is written into the new pending entry.
    ParseUnitHeader(state, job.Source.View(line));
}

} // namespace kelvane
