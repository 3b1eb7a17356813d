#include "EngineError.h"
#include "SortEngine.h"
#include "Words.h"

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

} // namespace kelvane
