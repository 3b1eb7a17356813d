#include "EngineError.h"
#include "SortEngine.h"
#include "Words.h"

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
    for (; folded_ < line; ++folded_) {
        const std::string_view text = source_.View(folded_);
        // Blank and comment start both look past the leading spaces: one look serves both.
        const std::size_t at = text.find_first_not_of(' ');
        if (at == std::string_view::npos) {
            previousBlank_ = true;
            continue;
        }
        if (StartsComment(text.substr(at))) {
            if (folded_ == 0) {
                topIsComment_ = true;
            } else if (previousBlank_) {
                bestStart_ = folded_;
            }
        }
        previousBlank_ = false;
    }
}

int UnitBoundaries::FindUnitStart(int line) {
    if (line < folded_ || line > source_.Count()) {
        return WalkToUnitStart(source_, line);
    }
    if (IsBlankLine(source_.View(line - 1))) {
        return line;
    }
    FoldLinesBelow(line);
    if (bestStart_ > 0) {
        return bestStart_;
    }
    if (topIsComment_) {
        ThrowListIndexOutOfBounds(-1);
    }
    return line;
}

void RecordUnit(SortJob& job, int line) {
    ScanState& state = job.State;
    if (!state.PendingEntry.empty()) {
        state.UnitEnd = job.Boundaries.FindUnitStart(line) - 1;
        job.Index.Add(state.PendingEntry + " " + std::to_string(state.UnitEnd));
        job.Reporter.EntryAdded(job.Index.Count() - 3);
        job.Reporter.Yield();
        state.PendingEntry.clear();
    }
    state.UnitStart = job.Boundaries.FindUnitStart(line);
    if (state.FirstUnitStart == 0) {
        state.FirstUnitStart = state.UnitStart;
    }
    ParseUnitHeader(state, job.Source.View(line));
}

} // namespace kelvane
