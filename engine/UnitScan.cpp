#include "EngineError.h"
#include "SortEngine.h"
#include "Words.h"

#include <array>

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

} // namespace

bool IsImplementationLine(std::string_view line) {
    return GetWordView(line, 1) == "implementation";
}

bool IsEndLine(std::string_view line) {
    return line.substr(0, 4) == "end.";
}

bool IsUnitHeader(std::string_view line) {
    static constexpr std::array<std::string_view, 8> kPrefixes = {
        "INITIALIZATION ", "FINALIZATION ",   "PROCEDURE ",   "CLASS PROCEDURE ",
        "FUNCTION ",       "CLASS FUNCTION ", "CONSTRUCTOR ", "DESTRUCTOR ",
    };
    for (const std::string_view prefix : kPrefixes) {
        if (StartsWithUpper(line, prefix)) {
            return true;
        }
    }
    return false;
}

void ScanUnits(SortJob& job) {
    ScanState& state = job.State;
    const int count = job.Source.Count();
    bool endFound = false;
    for (int i = 0; i < count; ++i) {
        const std::string_view line = job.Source.View(i);
        if (IsImplementationLine(line)) {
            state.ImplementationLine = i;
        }
        if (IsEndLine(line)) {
            state.EndLine = i;
            endFound = true;
            break;
        }
        if (state.ImplementationLine > 0 && IsUnitHeader(line)) {
            RecordUnit(job, i);
        }
    }
    // Without an end line there is nothing to close the last unit against; a value left
    // from another file would cut this one at a meaningless line.
    if (!endFound) {
        ThrowNoEndLine();
    }
    RecordUnit(job, state.EndLine);
}

} // namespace kelvane
