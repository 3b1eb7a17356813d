#include "EngineError.h"
#include "SortEngine.h"
#include "Words.h"

#include <charconv>
#include <iterator>
#include <string>

namespace kelvane {

namespace {

// The markers hold no space, so a text that begins with one begins its first word with it.
bool StartsComment(std::string_view text) {
    return text.starts_with("//") || text.starts_with("{") || text.starts_with("(*");
}

} // namespace

bool IsCommentStart(std::string_view line) {
    return StartsComment(GetWordView(line, 1));
}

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

void UnitBoundaries::FoldLinesBelow(int line) {
    // The walk's values are kept in a local, out of memory, while the lines go by.
    Walked walked = walked_;
    while (walked.folded < line) {
        const std::uint8_t mark = MarkLine(source_.View(walked.folded));
        Fold(walked, (mark & kBlankLine) != 0, (mark & kCommentStartLine) != 0);
    }
    walked_ = walked;
}

int UnitBoundaries::FindUnitStart(int line) {
    if (line < walked_.folded || line > source_.Count()) {
        return WalkToUnitStart(source_, line);
    }
    if (IsBlankLine(source_.View(line - 1))) {
        return line;
    }
    FoldLinesBelow(line);
    if (walked_.bestStart > 0) {
        return walked_.bestStart;
    }
    if (walked_.topIsComment) {
        ThrowListIndexOutOfBounds(-1);
    }
    return line;
}

void RecordUnit(SortJob& job, int line) {
    ScanState& state = job.State;
    // The unit that begins here closes the one before: one answer serves both.
    const int unitStart = job.Boundaries.FindUnitStart(line);
    if (!state.PendingEntry.empty()) {
        state.UnitEnd = unitStart - 1;
        // The closed entry is built in place; a refused entry leaves PendingEntry as it was.
        const std::size_t pendingLength = state.PendingEntry.size();
        char digits[16];
        const auto end = std::to_chars(std::begin(digits), std::end(digits), state.UnitEnd).ptr;
        state.PendingEntry.append(" ").append(digits, end);
        try {
            job.Index.Add(state.PendingEntry);
        } catch (...) {
            state.PendingEntry.resize(pendingLength);
            throw;
        }
        job.Reporter.EntryAdded(job.Index.Count() - 3);
        job.Reporter.Yield();
        state.PendingEntry.clear();
    }
    state.UnitStart = unitStart;
    if (state.FirstUnitStart == 0) {
        state.FirstUnitStart = state.UnitStart;
    }
    ParseUnitHeader(state, job.Source.View(line));
}

} // namespace kelvane
