#include "EngineError.h"
#include "SortEngine.h"
#include "Words.h"

#include <algorithm>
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
    // Every line of the file passes here once: the walk's values are kept in locals, out of
    // memory, while the lines go by.
    Walked walked = walked_;
    for (; walked.folded < line; ++walked.folded) {
        const std::string_view text = source_.View(walked.folded);
        // Blank and comment start both look past the leading spaces: one look serves both.
        const auto at = std::find_if(text.begin(), text.end(), [](char c) { return c != ' '; });
        if (at == text.end()) {
            walked.previousBlank = true;
            continue;
        }
        const char first = *at;
        if ((first == '/' || first == '{' || first == '(') &&
            StartsComment(text.substr(static_cast<std::size_t>(at - text.begin())))) {
            if (walked.folded == 0) {
                walked.topIsComment = true;
            } else if (walked.previousBlank) {
                walked.bestStart = walked.folded;
            }
        }
        walked.previousBlank = false;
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
    if (!state.PendingEntry.empty()) {
        state.UnitEnd = job.Boundaries.FindUnitStart(line) - 1;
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
    state.UnitStart = job.Boundaries.FindUnitStart(line);
    if (state.FirstUnitStart == 0) {
        state.FirstUnitStart = state.UnitStart;
    }
    ParseUnitHeader(state, job.Source.View(line));
}

} // namespace kelvane
