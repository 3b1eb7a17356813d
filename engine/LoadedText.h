#pragma once

#include "base/MemoryAdvice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

/// The line break of the text form: every line is followed by it.
inline constexpr std::string_view kTextFormBreak = "\r\n";

/// Where a line stands in a text's bytes. Eight bytes a line: a text ends within 4 GiB.
struct LineSpan {
    std::uint32_t offset;
    std::uint32_t length;
};

/// The bytes of a loaded file and where its lines stand in them. It never changes once
/// made, so lists that hold runs of its lines share it, and any thread may read it. The
/// line breaks stay between the lines, so that a run of lines is a piece of a text form
/// that uses the text's own line break.
class LoadedText {
public:
    using Bytes = std::vector<char, HugePageAllocator<char>>;
    using Spans = std::vector<LineSpan, HugePageAllocator<LineSpan>>;

    /// The file's lines: a line ends at CR LF, a lone CR, a lone LF or the end of the text.
    /// A NUL byte stays in its line, so that nothing after it is lost. Throws "Cannot open
    /// file %s" when it cannot be read, "Unable to insert a line" when it is too long to be
    /// held (told from its size, before it is read).
    static std::shared_ptr<const LoadedText> ReadFile(const std::string& path);
    /// The same for bytes already in memory.
    static std::shared_ptr<const LoadedText> FromBytes(std::string_view bytes);

    std::size_t LineCount() const { return spans_.size(); }
    std::string_view Line(std::size_t line) const {
        return {bytes_.data() + spans_[line].offset, spans_[line].length};
    }
    /// The bytes of count lines from first, line breaks left out.
    std::uint64_t LineBytes(std::size_t first, std::size_t count) const;
    /// The line break that stands between every two lines ("\r\n", "\n" or "\r"); empty
    /// when the text mixes them or has none.
    std::string_view LineBreak() const { return lineBreak_; }
    /// The line break a file written from these lines ends each line with: LineBreak(), or
    /// the text form's CR LF when that is empty.
    std::string_view WrittenLineBreak() const {
        return lineBreak_.empty() ? kTextFormBreak : lineBreak_;
    }
    /// Whether the lines, each followed by WrittenLineBreak(), give back the text's bytes:
    /// not when it mixes line breaks or its last line has none.
    bool WrittenAsLoaded() const {
        return spans_.empty() ||
               (!lineBreak_.empty() && (bytes_.back() == '\n' || bytes_.back() == '\r'));
    }
    /// The whole text, line breaks included.
    std::string_view Whole() const { return {bytes_.data(), bytes_.size()}; }
    const LineSpan* LineSpans() const { return spans_.data(); }
    /// Whether a line holds a NUL byte, which no text file Kelvane sorts has.
    bool HoldsNul() const { return holdsNul_; }

    LoadedText() = default;

private:
    friend class TextSplit;
    Bytes bytes_;
    Spans spans_;
    std::string_view lineBreak_;
    bool holdsNul_ = false;
};

} // namespace kelvane
