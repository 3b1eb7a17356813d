#pragma once

#include "LineList.h"
#include "base/MemoryAdvice.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelvane {

/// The first four characters are exactly "end.".
bool IsEndLine(std::string_view line);
/// Begins in column one with a code-unit keyword and a space, compared in upper case.
bool IsUnitHeader(std::string_view line);
/// The first word begins with "//", "{" or "(*".
bool IsCommentStart(std::string_view line);

/// What a scan needs to know of one line, as bits.
enum LineMark : std::uint8_t {
    kBlankLine = 1,
    kCommentStartLine = 2,
    kImplementationLine = 4, // the first word is exactly "implementation"
    kEndLine = 8,
    kUnitHeaderLine = 16,
};
std::uint8_t MarkLine(std::string_view line);

/// The marks of every line of a list, found once, so that the scan and the boundary walk
/// read a byte a line instead of the lines themselves.
class LineMarks {
public:
    /// A long list is marked in two halves at once.
    explicit LineMarks(const LineList& lines);

    int Count() const { return static_cast<int>(marks_.size()); }
    std::uint8_t operator[](int line) const { return marks_[static_cast<std::size_t>(line)]; }
    /// The first line from `from` on whose mark has any of bits; Count() when none has.
    int Next(int from, std::uint8_t bits) const;

private:
    // Left unset until marked: a huge-page block costs no page faults to speak of.
    std::vector<std::uint8_t, HugePageAllocator<std::uint8_t>> marks_;
};

} // namespace kelvane
