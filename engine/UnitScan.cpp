#include "EngineError.h"
#include "SortEngine.h"
#include "UnitRecorder.h"
#include "Words.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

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

namespace {

using Marks = std::vector<std::uint8_t, HugePageAllocator<std::uint8_t>>;

// The marks of every line. A long file is marked in two halves at once, the second on a
// thread of its own, when its lines can be read from two threads.
Marks MarkLines(const LineList& source) {
    const int count = source.Count();
    Marks marks(static_cast<std::size_t>(count));
    const auto markRange = [&source, &marks](int from, int to) {
        for (int i = from; i < to; ++i) {
            marks[static_cast<std::size_t>(i)] = MarkLine(source.View(i));
        }
    };
    constexpr int kShareFrom = 1 << 16;
    const int half = count / 2;
    if (count >= kShareFrom && source.ReadableAtOnce() && std::thread::hardware_concurrency() > 1) {
        try {
            std::thread second(markRange, half, count);
            markRange(0, half);
            second.join();
            return marks;
        } catch (const std::system_error&) {
            // No second thread to be had: every line is marked here.
        }
    }
    markRange(0, count);
    return marks;
}

// The first line from `from` on whose mark has any of bits, or the line count when none
// has; the marks are looked at eight at a time.
int NextWithMark(const Marks& marks, int from, std::uint8_t bits) {
    const std::uint64_t inEach = 0x0101010101010101u * bits;
    auto at = static_cast<std::size_t>(std::min(from, static_cast<int>(marks.size())));
    for (; at + 8 <= marks.size(); at += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, marks.data() + at, sizeof eight);
        if ((eight & inEach) != 0) {
            break;
        }
    }
    while (at < marks.size() && (marks[at] & bits) == 0) {
        ++at;
    }
    return static_cast<int>(at);
}

// Header lines lie far apart, in the text and in the list of line places, so that reading
// one waits for memory unless it was asked for well before: as each header is reached, the
// place of the eighth header after it and the text of the fourth are fetched.
class HeadersAhead {
public:
    HeadersAhead(const LineList& source, const Marks& marks) : source_(source), marks_(marks) {
        for (int i = 0; i < kTextAhead; ++i) {
            text_ = Find(text_ + 1);
        }
        place_ = text_;
        for (int i = kTextAhead; i < kPlaceAhead; ++i) {
            place_ = Find(place_ + 1);
        }
    }

    /// The scan has come to the next header.
    void Reached() {
        text_ = Find(text_ + 1);
        place_ = Find(place_ + 1);
        source_.Prefetch(place_, place_);
        if (text_ < Count()) {
            // A header may run over into the next cache line; the line above it is read
            // too, to find where its unit starts.
            const std::string_view line = source_.View(text_);
            PrefetchForRead(line.data());
            PrefetchForRead(line.data() + line.size());
            if (text_ > 0) {
                PrefetchForRead(source_.View(text_ - 1).data());
            }
        }
    }

private:
    static constexpr int kTextAhead = 4;
    static constexpr int kPlaceAhead = 8;

    int Count() const { return static_cast<int>(marks_.size()); }
    int Find(int from) const { return NextWithMark(marks_, from, kUnitHeaderLine); }

    const LineList& source_;
    const Marks& marks_;
    int text_ = -1;  // the header whose text was fetched last
    int place_ = -1; // the header whose place was fetched last
};

// Every unit from the marks, closed against the end line; an error where the lines say so.
void RecordUnits(SortJob& job, const Marks& marks, UnitRecorder& recorder) {
    ScanState& state = job.State;
    const int count = job.Source.Count();
    HeadersAhead ahead(job.Source, marks);
    bool endFound = false;
    for (int i = 0; i < count; ++i) {
        // Most lines are plain code, marked 0: they are passed over eight at a time.
        if (marks[static_cast<std::size_t>(i)] == 0) {
            const int next = NextWithMark(marks, i, 0xFF);
            job.Boundaries.FoldPlainLines(i, next);
            i = next - 1;
            continue;
        }
        const std::uint8_t mark = marks[static_cast<std::size_t>(i)];
        if ((mark & kImplementationLine) != 0) {
            state.ImplementationLine = i;
        }
        if ((mark & kEndLine) != 0) {
            state.EndLine = i;
            endFound = true;
            break;
        }
        if ((mark & kUnitHeaderLine) != 0) {
            ahead.Reached();
            if (state.ImplementationLine > 0) {
                recorder.Record(i);
            }
        }
        job.Boundaries.FoldLine(i, (mark & kBlankLine) != 0, (mark & kCommentStartLine) != 0);
    }
    // Without an end line there is nothing to close the last unit against; a value left
    // from another file would cut this one at a meaningless line.
    if (!endFound) {
        ThrowNoEndLine();
    }
    recorder.Record(state.EndLine);
}

} // namespace

void ScanUnits(SortJob& job) {
    // Room for the index up front, generously: what is not filled is never touched, and the
    // list is not copied over and over as it grows. Assembly later adds a longer copy of
    // every entry, so the room is for both.
    job.Index.Reserve(static_cast<std::size_t>(job.Source.Count()) / 8,
                      static_cast<std::size_t>(job.Source.TextLength() / 2));
    const Marks marks = MarkLines(job.Source);
    UnitRecorder::Recording(job,
                            [&](UnitRecorder& recorder) { RecordUnits(job, marks, recorder); });
}

} // namespace kelvane
