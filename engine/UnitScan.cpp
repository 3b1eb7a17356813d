#include "EngineError.h"
#include "SortEngine.h"
#include "Words.h"

namespace kelvane {
namespace {

char ToUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool StartsWithUpper(std::string_view line, std::string_view prefix) {
    if (line.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (ToUpper(line[i]) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// The first letters of the header keywords, in either case.
bool MayStartHeader(char first) {
    switch (ToUpper(first)) {
    case 'I':
    case 'F':
    case 'P':
    case 'C':
    case 'D':
        return true;
    default:
        return false;
    }
}

// The first word, after indent spaces, is exactly "implementation".
bool IsImplementationAt(std::string_view line, std::size_t indent) {
    constexpr std::string_view kWord = "implementation";
    if (line.size() - indent < kWord.size() || line[indent] != 'i' ||
        line.compare(indent, kWord.size(), kWord) != 0) {
        return false;
    }
    return line.size() - indent == kWord.size() || line[indent + kWord.size()] == ' ';
}

} // namespace

bool IsImplementationLine(std::string_view line) {
    return IsImplementationAt(line, LeadingSpaces(line));
}

bool IsEndLine(std::string_view line) {
    return line.substr(0, 4) == "end.";
}

bool IsUnitHeader(std::string_view line) {
    if (line.empty()) {
        return false;
    }
    // Every line of the file passes here; the first letter rules out most of them.
    switch (ToUpper(line[0])) {
    case 'I':
        return StartsWithUpper(line, "INITIALIZATION ");
    case 'F':
        return StartsWithUpper(line, "FUNCTION ") || StartsWithUpper(line, "FINALIZATION ");
    case 'P':
        return StartsWithUpper(line, "PROCEDURE ");
    case 'C':
        return StartsWithUpper(line, "CLASS PROCEDURE ") ||
               StartsWithUpper(line, "CLASS FUNCTION ") || StartsWithUpper(line, "CONSTRUCTOR ");
    case 'D':
        return StartsWithUpper(line, "DESTRUCTOR ");
    default:
        return false;
    }
}

void ScanUnits(SortJob& job) {
    ScanState& state = job.State;
    const int count = job.Source.Count();
    // Room for the index up front, generously: what is not filled is never touched, and the
    // list is not copied over and over as it grows. Assembly later adds a longer copy of
    // every entry, so the room is for both.
    job.Index.Reserve(static_cast<std::size_t>(count) / 8,
                      static_cast<std::size_t>(job.Source.TextLength() / 2));
    bool endFound = false;
    for (int i = 0; i < count; ++i) {
        const std::string_view line = job.Source.View(i);
        const std::size_t indent = LeadingSpaces(line);
        if (indent < line.size() && line[indent] == 'i' && IsImplementationAt(line, indent)) {
            state.ImplementationLine = i;
        }
        // Each test needs a particular first character; most lines have none of them.
        const char first = line.empty() ? ' ' : line[0];
        if (first == 'e' && IsEndLine(line)) {
            state.EndLine = i;
            endFound = true;
            break;
        }
        if (state.ImplementationLine > 0 && MayStartHeader(first) && IsUnitHeader(line)) {
            RecordUnit(job, i);
        }
        job.Boundaries.FoldLine(i, line, indent);
    }
    // Without an end line there is nothing to close the last unit against; a value left
    // from another file would cut this one at a meaningless line.
    if (!endFound) {
        ThrowNoEndLine();
    }
    RecordUnit(job, state.EndLine);
}

} // namespace kelvane
