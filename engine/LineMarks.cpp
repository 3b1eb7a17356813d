#include "LineMarks.h"

#include "Words.h"
#include "base/Concurrency.h"
#include "base/Tuning.h"

#include <algorithm>
#include <cstring>

namespace kelvane {
namespace {

// The first letters of the header keywords, in either case.
bool MayStartHeader(char first) {
    switch (UpperCase(first)) {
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

bool IsEndLine(std::string_view line) {
    return line.substr(0, 4) == "end.";
}

bool IsUnitHeader(std::string_view line) {
    if (line.empty()) {
        return false;
    }
    // Every line of the file passes here; the first letter rules out most of them.
    switch (UpperCase(line[0])) {
    case 'I':
        return StartsWithUpperCase(line, "INITIALIZATION ");
    case 'F':
        return StartsWithUpperCase(line, "FUNCTION ") || StartsWithUpperCase(line, "FINALIZATION ");
    case 'P':
        return StartsWithUpperCase(line, "PROCEDURE ");
    case 'C':
        return StartsWithUpperCase(line, "CLASS PROCEDURE ") ||
               StartsWithUpperCase(line, "CLASS FUNCTION ") ||
               StartsWithUpperCase(line, "CONSTRUCTOR ");
    case 'D':
        return StartsWithUpperCase(line, "DESTRUCTOR ");
    default:
        return false;
    }
}

std::uint8_t MarkLine(std::string_view line) {
    const std::size_t indent = LeadingSpaces(line);
    if (indent == line.size()) {
        return kBlankLine;
    }
    std::uint8_t mark = 0;
    // Each test needs a particular first character; most lines have none of them.
    const char text = line[indent];
    if ((text == '/' || text == '{' || text == '(') && IsCommentStart(line)) {
        mark |= kCommentStartLine;
    }
    if (text == 'i' && IsImplementationAt(line, indent)) {
        mark |= kImplementationLine;
    }
    const char first = line[0];
    if (first == 'e' && IsEndLine(line)) {
        mark |= kEndLine;
    }
    if (MayStartHeader(first) && IsUnitHeader(line)) {
        mark |= kUnitHeaderLine;
    }
    return mark;
}

bool IsCommentStart(std::string_view line) {
    // The markers hold no space, so a text that begins with one begins its first word with it.
    const std::string_view word = GetWordView(line, 1);
    return word.starts_with("//") || word.starts_with("{") || word.starts_with("(*");
}

LineMarks::LineMarks(const LineList& lines) : marks_(static_cast<std::size_t>(lines.Count())) {
    const auto mark = [&lines, this](int from, int to) {
        for (int i = from; i < to; ++i) {
            marks_[static_cast<std::size_t>(i)] = MarkLine(lines.View(i));
        }
    };
    const int count = Count();
    if (count < CurrentTuning().markInHalvesFrom || !CanShareWork()) {
        mark(0, count);
        return;
    }
    RunBothHalves([&] { mark(0, count / 2); }, [&] { mark(count / 2, count); });
}

int LineMarks::Next(int from, std::uint8_t bits) const {
    auto at = static_cast<std::size_t>(std::clamp(from, 0, Count()));
    while (at < marks_.size() && (marks_[at] & bits) == 0) {
        ++at;
    }
    return static_cast<int>(at);
}

} // namespace kelvane
