#include "EngineError.h"
#include "ReplacementFile.h"
#include "SortEngine.h"
#include "Words.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace kelvane {
namespace {

const char* const kCrLf = "\r\n";

// The panes learn of the rebuilt lists when assembly ends, however it ends.
class ListsResetOnExit {
public:
    explicit ListsResetOnExit(SortReporter& reporter) : reporter_(reporter) {}
    ~ListsResetOnExit() {
        reporter_.ListReset(SortedListId::Index);
        reporter_.ListReset(SortedListId::Sorted);
    }
    ListsResetOnExit(const ListsResetOnExit&) = delete;
    ListsResetOnExit& operator=(const ListsResetOnExit&) = delete;

private:
    SortReporter& reporter_;
};

// Copies runs of lines and checks each copy as it is made: that it holds the lines of its
// origin, and that no source line has been copied before.
class Assembler {
public:
    Assembler(const LineList& source, LineList& sorted, LineList::TextStream* output)
        : source_(source), sorted_(sorted), output_(output),
          copied_((static_cast<std::size_t>(source.Count()) + 63) / 64) {}
    void CopyRange(int first, int last) {
        if (first > last) {
            return;
        }
        const int sortedFirst = sorted_.Count();
        sorted_.AddLines(source_, first, last);
        if (output_ != nullptr) {
            output_->Add(first, last);
        }
        const int count = last - first + 1;
        if (!MarkCopied(first, count) || !sorted_.SameLines(sortedFirst, source_, first, count)) {
            faithful_ = false;
        }
    }
    /// Every line copied so far holds its origin's text, and none was copied twice.
    bool Faithful() const { return faithful_; }

private:
    // One bit per source line, set when it is copied; false when one was already set.
    bool MarkCopied(int first, int count) {
        bool fresh = true;
        for (int line = first; line < first + count;) {
            const auto word = static_cast<std::size_t>(line) / 64;
            const int bit = line % 64;
            const int bits = std::min(64 - bit, first + count - line);
            const std::uint64_t mask =
                (bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1) << bit;
            fresh = fresh && (copied_[word] & mask) == 0;
            copied_[word] |= mask;
            line += bits;
        }
        return fresh;
    }

    const LineList& source_;
    LineList& sorted_;
    LineList::TextStream* output_; // the output file, written as the lines are copied
    std::vector<std::uint64_t> copied_;
    bool faithful_ = true;
};

bool SameMultisetOfLines(const LineList& a, const LineList& b) {
    if (a.Count() != b.Count()) {
        return false;
    }
    std::vector<std::string_view> left;
    std::vector<std::string_view> right;
    left.reserve(static_cast<std::size_t>(a.Count()));
    right.reserve(static_cast<std::size_t>(b.Count()));
    for (int i = 0; i < a.Count(); ++i) {
        left.push_back(a.View(i));
        right.push_back(b.View(i));
    }
    std::sort(left.begin(), left.end());
    std::sort(right.begin(), right.end());
    return left == right;
}

// The usual case is decided as the lines are copied: every source line copied exactly once
// and each copy equal to its original. Anything else is decided by comparing the lines as
// sets.
bool IsRearrangement(const LineList& source, const LineList& sorted, const Assembler& assembler) {
    if (source.Count() != sorted.Count()) {
        return false;
    }
    // As many lines as the source, none of them copied twice: every line was copied.
    return assembler.Faithful() || SameMultisetOfLines(source, sorted);
}

std::string SizeMessage(const LineList& source, const LineList& sorted) {
    return std::string("The input and sorted file sizes are not the same,") + kCrLf +
           "the output file will not be written out." + kCrLf + "The sorted file has " +
           std::to_string(sorted.Count()) + " lines," + kCrLf + "The input file has " +
           std::to_string(source.Count()) + " lines," + kCrLf + "The sorted file has " +
           std::to_string(sorted.TextLength()) + " bytes," + kCrLf + "The input file has " +
           std::to_string(source.TextLength()) + " bytes,";
}

std::string ContentMessage() {
    return std::string("The sorted file does not hold the same lines as the input file,") + kCrLf +
           "the output file will not be written out.";
}

std::string SuccessMessage(const std::string& outputPath) {
    return std::string("The sorted file") + kCrLf + outputPath + kCrLf + "has been written out.";
}

// Words 4 and 5 of an index entry, its first and last line, as GetWordView gives them;
// the entry is read where it lies in the list, together with the bytes after it.
std::pair<std::string_view, std::string_view> LineFieldsAt(const LineList& index, int position) {
    const std::string_view entry = index.View(position);
    return TwoWordsView(entry, 4, std::string_view::npos, index.ReadableFrom(entry));
}

// The value ParseInteger gives for plain digits, or -1 for anything else; never throws.
int PlainNumber(std::string_view text) {
    if (text.empty() || text.size() > 9) {
        return -1;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// The first and last line of an entry when both are plain digits; -1 for either that is not.
struct PlainLines {
    int first = -1;
    int last = -1;
};

PlainLines PlainLinesAt(const LineList& index, int position) {
    const auto [first, last] = LineFieldsAt(index, position);
    return {PlainNumber(first), PlainNumber(last)};
}

void AssembleSortedList(SortJob& job, Assembler& assembler) {
    ScanState& state = job.State;
    assembler.CopyRange(0, state.FirstUnitStart - 1);
    // The units lie all over the source: the lines of the unit a few entries ahead are
    // fetched while this one is copied. What was read of an entry then serves again when
    // its turn comes; an entry with other than plain digits is read again in full.
    constexpr int kAhead = 8;
    const int count = job.Index.Count();
    std::array<PlainLines, kAhead> ahead;
    for (int position = 0; position < std::min(kAhead, count); ++position) {
        ahead[static_cast<std::size_t>(position)] = PlainLinesAt(job.Index, position);
    }
    for (int position = 0; position < count; ++position) {
        PlainLines& slot = ahead[static_cast<std::size_t>(position % kAhead)];
        const PlainLines lines = slot;
        if (position + 2 * kAhead < count) {
            PrefetchForRead(job.Index.View(position + 2 * kAhead).data());
        }
        if (position + kAhead < count) {
            slot = PlainLinesAt(job.Index, position + kAhead);
            job.Source.Prefetch(slot.first, slot.last);
        }
        if (lines.first >= 0 && lines.last >= 0) {
            state.UnitStart = lines.first;
            state.UnitEnd = lines.last;
        } else {
            const auto [first, last] = LineFieldsAt(job.Index, position);
            state.UnitStart = ParseInteger(first);
            state.UnitEnd = ParseInteger(last);
        }
        // The entry gets " " and the sorted line it starts at.
        char tail[16] = {' '};
        const auto end = std::to_chars(tail + 1, std::end(tail), job.SortedList.Count()).ptr;
        job.Index.Extend(position, std::string_view(tail, static_cast<std::size_t>(end - tail)));
        assembler.CopyRange(state.UnitStart, state.UnitEnd);
    }
    assembler.CopyRange(state.EndLine, job.Source.Count() - 1);
}

} // namespace

std::string SortedFileName(const std::string& sourceFileName) {
    return sourceFileName + " - sorted";
}

int ParseInteger(std::string_view text) {
    int value = 0;
    const char* const begin = text.data();
    const char* const end = text.data() + text.size();
    const char* digits = begin;
    if (digits != end && *digits == '+') {
        ++digits;
    }
    const auto [stop, error] = std::from_chars(digits, end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        ThrowNotAnInteger(std::string(text));
    }
    return value;
}

namespace {

// The output file written while the sorted list is assembled, when the Sort saves to the
// file itself and the source is a loaded file: it replaces the old output only once the
// checks have passed, and is removed otherwise.
struct OutputInProgress {
    static std::unique_ptr<OutputInProgress> Start(const LineList& source,
                                                   const std::string& path) {
        // A short file is written faster than a thread starts.
        constexpr int kStreamFrom = 4096;
        if (source.Count() < kStreamFrom) {
            return nullptr;
        }
        try {
            auto output = std::make_unique<OutputInProgress>(path);
            output->stream = source.StreamText(output->file.Descriptor());
            return output->stream ? std::move(output) : nullptr;
        } catch (const EngineError&) {
            return nullptr; // the save after the checks meets the same failure in turn
        }
    }
    explicit OutputInProgress(const std::string& path) : file(path) {}

    ReplacementFile file;
    std::unique_ptr<LineList::TextStream> stream; // goes before the file it writes
};

} // namespace

SortOutcome BuildSortedFile(SortJob& job) {
    const LineList& source = job.Source;
    LineList& sorted = job.SortedList;
    const std::string outputPath = SortedFileName(job.SourceFileName);
    const std::unique_ptr<OutputInProgress> output =
        job.WriteOutput ? nullptr : OutputInProgress::Start(source, outputPath);
    Assembler assembler(source, sorted, output ? output->stream.get() : nullptr);
    {
        ListsResetOnExit resetViews(job.Reporter);
        sorted.Clear();
        // The copied lines share the source's bytes, so only their places need room.
        sorted.Reserve(static_cast<std::size_t>(source.Count()), 0);
        AssembleSortedList(job, assembler);
    }
    job.Reporter.SetSortedCountText("Post-sorted line count - " + std::to_string(sorted.Count()));

    std::string failure;
    if (sorted.Count() != source.Count() || sorted.TextLength() != source.TextLength()) {
        failure = SizeMessage(source, sorted);
    } else if (!IsRearrangement(source, sorted, assembler)) {
        failure = ContentMessage();
    }
    if (!failure.empty()) {
        job.Reporter.ShowMessage(MessageKind::Error, failure);
        job.Reporter.ShowEmptyUnitViewer();
        return SortOutcome::CheckFailed;
    }
    if (job.WriteOutput) {
        job.WriteOutput(sorted, outputPath);
    } else if (output) {
        output->file.Commit(output->stream->Finish());
    } else {
        sorted.SaveToFile(outputPath);
    }
    job.Reporter.ShowMessage(MessageKind::Information, SuccessMessage(outputPath));
    return SortOutcome::Written;
}

} // namespace kelvane
