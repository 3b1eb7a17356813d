#include "SortedFile.h"

#include "IndexEntry.h"
#include "Words.h"

#include <algorithm>
#include <string>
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
    Assembler(const LineList& source, LineList& sorted, SortOutput& output)
        : source_(source), sorted_(sorted), output_(output),
          copied_((static_cast<std::size_t>(source.Count()) + 63) / 64) {}
    void CopyRange(int first, int last) {
        if (first > last) {
            return;
        }
        const int sortedFirst = sorted_.Count();
        sorted_.AddLines(source_, first, last);
        output_.AddRange(first, last);
        const int count = last - first + 1;
        if (!MarkCopied(first, count) || !sorted_.SameLines(sortedFirst, source_, first, count)) {
            faithful_ = false;
        }
    }
    /// Every line copied so far holds its origin's text, and none was copied twice.
    bool Faithful() const { return faithful_; }

private:
    // One bit per source line, set when it is copied, sixty-four at a time; false when one
    // was set already.
    bool MarkCopied(int first, int count) {
        bool fresh = true;
        for (int line = first; line < first + count;) {
            const auto word = static_cast<std::size_t>(line) / 64;
            const int bit = line % 64;
            const int bits = std::min(64 - bit, first + count - line);
            const std::uint64_t mask = LowBits(static_cast<std::size_t>(bits)) << bit;
            fresh = fresh && (copied_[word] & mask) == 0;
            copied_[word] |= mask;
            line += bits;
        }
        return fresh;
    }

    const LineList& source_;
    LineList& sorted_;
    SortOutput& output_;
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

// The entries stand in the index list in the order the scan found them, so in sorted
// order each would stall on memory: the one sixteen places on is asked for ahead.
void FetchEntryAhead(const LineList& index, int position) {
    constexpr int kAhead = 16;
    if (position + kAhead < index.Count()) {
        const std::string_view entry = index.View(position + kAhead);
        __builtin_prefetch(entry.data());
        __builtin_prefetch(entry.data() + entry.size());
    }
}

// Steps 1 to 3: the lines above the first code unit, each code unit in index order (its
// entry placed at the line it now starts at), and the lines from the end line on.
void AssembleSortedList(SortJob& job, Assembler& assembler) {
    ScanState& state = job.State;
    assembler.CopyRange(0, state.FirstUnitStart - 1);
    std::string placed;
    if (job.Placed) {
        job.Placed->clear();
        job.Placed->reserve(static_cast<std::size_t>(job.Index.Count()));
    }
    for (int position = 0; position < job.Index.Count(); ++position) {
        FetchEntryAhead(job.Index, position);
        const IndexEntry::UnitLines lines = IndexEntry::LinesOf(job.Index.View(position));
        state.UnitStart = lines.first;
        state.UnitEnd = lines.last;
        const int sortedFirst = job.SortedList.Count();
        job.Index.Put(position, IndexEntry::Close(placed, job.Index.View(position), sortedFirst));
        if (job.Placed) {
            job.Placed->push_back({lines.first, lines.last, sortedFirst});
        }
        assembler.CopyRange(state.UnitStart, state.UnitEnd);
    }
    assembler.CopyRange(state.EndLine, job.Source.Count() - 1);
}

// Step 4: the line counts and text-form lengths, then the lines themselves.
std::string CheckFailure(const LineList& source, const LineList& sorted,
                         const Assembler& assembler) {
    if (sorted.Count() != source.Count() || sorted.TextLength() != source.TextLength()) {
        return SizeMessage(source, sorted);
    }
    if (!IsRearrangement(source, sorted, assembler)) {
        return ContentMessage();
    }
    return {};
}

} // namespace

std::string SortedFileName(const std::string& sourceFileName) {
    return sourceFileName + " - sorted";
}

SortOutcome BuildSortedFile(SortJob& job, SortOutput& output) {
    Assembler assembler(job.Source, job.SortedList, output);
    {
        ListsResetOnExit resetViews(job.Reporter);
        job.SortedList.Clear();
        // A run of lines for each code unit and the parts around them.
        job.SortedList.Reserve(static_cast<std::size_t>(job.Index.Count()) + 2, 0);
        AssembleSortedList(job, assembler);
    }
    job.Reporter.SetSortedCountText("Post-sorted line count - " +
                                    std::to_string(job.SortedList.Count()));
    const std::string failure = CheckFailure(job.Source, job.SortedList, assembler);
    if (!failure.empty()) {
        output.Abandon();
        job.Reporter.ShowMessage(MessageKind::Error, failure);
        job.Reporter.ShowEmptyUnitViewer();
        return SortOutcome::CheckFailed;
    }
    output.Commit(job.SortedList);
    job.Reporter.ShowMessage(MessageKind::Information,
                             SuccessMessage(SortedFileName(job.SourceFileName)));
    return SortOutcome::Written;
}

} // namespace kelvane
