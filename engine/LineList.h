#pragma once

#include "MemoryAdvice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

/// An ordered list of 8-bit text lines without terminators, addressed by 0-based position.
/// Lines live side by side in one byte buffer, so a million-line file costs little more
/// than its own size. A list filled by AddLines from another list shares that list's
/// buffer instead of copying it; a shared buffer is never changed, so each list keeps
/// seeing its own lines. Lists that share a buffer belong to one thread.
/// A list loaded from a file keeps its lines' places in a block that lists filled from it
/// by AddLines share too: such a list holds runs of the block's lines, a few bytes a run
/// however long the run, until it is changed line by line.
/// In sorted mode (the index list) Add keeps the lines in collation order; lines that
/// compare equal stay in the order they were added.
class LineList {
public:
    int Count() const {
        return static_cast<int>(spans_.size() + recent_.size() + pending_.size() + borrowed_);
    }
    /// A copy of the line at position; throws "List index out of bounds (%d)".
    std::string Get(int position) const { return std::string(View(position)); }
    /// The line at position without a copy; valid until the list next changes.
    std::string_view View(int position) const {
        // Outside sorted mode every line stands in spans_, and so it does in sorted mode
        // once every add has been put in place.
        const auto at = static_cast<std::size_t>(static_cast<unsigned>(position));
        if (at < spans_.size() && (!sorted_ || (pending_.empty() && recent_.empty()))) {
            return ViewOf(spans_[at]);
        }
        if (at < directCount_) {
            return ViewOf(direct_[at]);
        }
        return SettledView(position);
    }
    /// How many bytes from the start of a line that View gave may be read: its own and
    /// the bytes after it in the list's buffer, until the list next changes.
    std::size_t ReadableFrom(std::string_view line) const {
        return buffer_ ? static_cast<std::size_t>(buffer_->data() + buffer_->size() - line.data())
                       : line.size();
    }
    /// Appends the line, or inserts it at its place in order in sorted mode.
    void Add(std::string_view line);
    /// Adds lines first to last of another list, as Add of each in turn would.
    void AddLines(const LineList& from, int first, int last);
    /// A hint that lines first to last will soon be read; positions outside the list and
    /// a list in sorted mode are ignored.
    void Prefetch(int first, int last) const {
        const auto from = static_cast<std::size_t>(static_cast<unsigned>(first));
        const auto to = static_cast<std::size_t>(static_cast<unsigned>(last));
        const Span* spans = block_ ? direct_ : spans_.data();
        const std::size_t count = block_ ? directCount_ : spans_.size();
        if (sorted_ || from > to || to >= count) {
            return;
        }
        PrefetchForRead(spans + from);
        PrefetchForRead(spans + to);
    }
    /// Whether count lines from first are the same as count lines of other from
    /// otherFirst; both ranges must lie inside their lists.
    bool SameLines(int first, const LineList& other, int otherFirst, int count) const;
    /// Replaces the line where it stands, also in sorted mode.
    void Put(int position, std::string_view line);
    /// Put of the line followed by tail, without a copy of the line on the way.
    void Extend(int position, std::string_view tail);
    void Clear();
    /// Every line followed by CR LF.
    std::string Text() const;
    /// The length of Text() without building it.
    std::uint64_t TextLength() const {
        if (runsSummed_ < runs_.size()) {
            SumRuns();
        }
        return lineBytes_ + 2 * static_cast<std::uint64_t>(Count());
    }
    /// Replaces the content by the lines of the file; the list is unchanged on failure.
    void LoadFromFile(const std::string& path);
    /// Writes the text form to path: the file is replaced whole or not at all.
    void SaveToFile(const std::string& path) const;
    /// Writes the text form to an open descriptor; false when a write fails.
    bool WriteText(int fd) const;

    class TextStream;
    /// Starts writing the text form of ranges of this list's lines to an open descriptor on
    /// a thread of its own, while the caller goes on. Only a list holding one run of a
    /// loaded file can; any other gives null. The stream writes the lines as they were when
    /// it started, whatever happens to the list afterwards.
    std::unique_ptr<TextStream> StreamText(int fd) const;

    class SortAhead;

    bool Sorted() const { return sorted_; }
    /// Whether View and Count change nothing inside the list, so that several threads may
    /// read it at once while nothing changes it.
    bool ReadableAtOnce() const { return !sorted_ && runs_.size() <= 1; }
    /// Switching on puts the present lines in order at once.
    void SetSorted(bool sorted);

    /// Room for lines and bytes, so that a list filled line by line does not reallocate.
    void Reserve(std::size_t lines, std::size_t bytes);

private:
    // Eight bytes a line: a list's bytes, and so a file it loads, end within 4 GiB.
    struct Span {
        std::uint32_t offset;
        std::uint32_t length;
    };

    using Bytes = std::vector<char, HugePageAllocator<char>>;
    template <typename T> using Vector = std::vector<T, HugePageAllocator<T>>;

    // The places of a loaded file's lines, shared by the lists that hold runs of them.
    struct Block {
        Vector<Span> spans;
        // Each line but the last is followed by CR LF and the next line: a run of lines
        // then stands in the buffer as one piece of its text form.
        bool crLfBetween = false;
    };
    // Lines first to first + count - 1 of the block.
    struct Run {
        std::uint32_t first;
        std::uint32_t count;
        std::uint32_t end = 0; // in a list's runs: the position after the run's last line
    };

    std::string_view ViewOf(Span span) const { return {data_ + span.offset, span.length}; }
    // Whether Add of a line of length bytes leaves the bytes of the lines already held
    // where they are.
    bool AddKeepsBytes(std::size_t length) const;
    // The buffer to append to: a buffer shared with another list is never changed, so a
    // list that shares one takes a copy of it first.
    Bytes& OwnBytes();
    void NoteBuffer() { data_ = buffer_ ? buffer_->data() : nullptr; }
    Span Store(std::string_view line, std::string_view tail = {});
    // The settled line at position becomes line followed by tail.
    void StoreAt(std::size_t position, std::string_view line, std::string_view tail);
    void CheckPosition(int position) const;
    std::string_view SettledView(int position) const;

    // A list holding runs of a block changes to spans of its own before it changes line by
    // line; the lines stay where they are, so views of them stay valid.
    void Materialize() const {
        if (block_) {
            MaterializeRuns();
        }
    }
    void MaterializeRuns() const;
    void ResetRuns() const;
    // The block line at a position of a list holding runs.
    std::size_t BlockLine(std::size_t position) const;
    void AppendRun(std::uint32_t first, std::uint32_t count);
    void BorrowLines(const LineList& from, std::size_t begin, std::size_t end);
    std::uint64_t RunBytes(Run run) const;
    // The bytes of runs are added up when asked for, not as the runs come: a run's lines
    // are then read together with those of the runs around it.
    void SumRuns() const;
    bool SameBlockLines(std::size_t first, const LineList& other, std::size_t otherFirst,
                        std::size_t count) const;

    // Sorted-mode adds wait in pending_ until the next positional access puts them in
    // place. A long run of adds is sorted and merged in one go, n log n. A few adds at a
    // time, as when a pane reads the list while it fills, go into recent_, a short sorted
    // list beside spans_ that knows where each of its lines stands in the whole; it is
    // merged into spans_ only when it grows past about the square root of the list, so
    // that no single add shifts the whole list.
    void Settle() const;
    void SettleAll() const {
        if (!recent_.empty() || !pending_.empty()) {
            SettleEverything();
        }
    }
    void SettleEverything() const;
    void MergeRecent() const;
    std::size_t RecentIndexBefore(std::size_t position) const;

    std::shared_ptr<Bytes> buffer_; // null while the list has never held a line
    const char* data_ = nullptr;    // buffer_->data(), kept at hand for View
    mutable Vector<Span> spans_;
    mutable Vector<Span> recent_;
    mutable std::vector<std::size_t> recentAt_; // positions in the whole list, ascending
    mutable Vector<Span> pending_;
    // Runs of a block, in place of spans_, which is then empty; never in sorted mode.
    mutable std::shared_ptr<const Block> block_;
    mutable Vector<Run> runs_;
    mutable std::size_t borrowed_ = 0; // the lines in runs_
    mutable std::size_t lastRun_ = 0;  // where the last lookup found its line
    // A list of one run reads its lines straight from the block.
    mutable const Span* direct_ = nullptr;
    mutable std::size_t directCount_ = 0;
    mutable std::size_t runsSummed_ = 0; // runs_ counted in lineBytes_
    mutable std::uint64_t lineBytes_ = 0;
    bool sorted_ = false;
    // After a Put or a load, spans_ need not be in collation order; sorted-mode adds are
    // then merged exactly as a two-way merge would place them, whatever order spans_ has.
    bool unordered_ = false;
};

/// Lines of a list, range by range, written on a thread of its own.
class LineList::TextStream {
public:
    struct State;
    explicit TextStream(std::unique_ptr<State> state);
    /// Waits for the writing thread; lines queued but not yet written are dropped.
    ~TextStream();
    TextStream(const TextStream&) = delete;
    TextStream& operator=(const TextStream&) = delete;

    /// Queues lines first to last of the list, which must be lines of it; one thread only.
    void Add(int first, int last);
    /// Waits until every queued line is written; false when a write failed.
    bool Finish();

private:
    std::unique_ptr<State> state_;
};

/// Sorts the lines of a list filled line by line at its end on a thread of its own while
/// they come, so that switching Sorted on afterwards has little left to do: the lines go
/// in through Add here, and SetSorted here switches the list over. Meanwhile the list may
/// be read, and any other change must leave its bytes where they are (a Put into reserved
/// room does); such a change is noticed, and the list is then sorted the usual way, as is
/// a list whose bytes an Add here would move.
class LineList::SortAhead {
public:
    explicit SortAhead(LineList& list);
    /// Waits for the sorting thread.
    ~SortAhead();
    SortAhead(const SortAhead&) = delete;
    SortAhead& operator=(const SortAhead&) = delete;

    /// The list's Add; the line is then sorted ahead.
    void Add(std::string_view line);
    /// The list's SetSorted(true), in the order found ahead where it fits the list.
    void SetSorted();
    /// Drops what was sorted ahead, for a list that starts again from empty.
    void Reset();

    struct State;

private:
    // Once the thread is done: the list's lines in the order it found, when that order
    // holds each of them once as the list has them; false, changing nothing, otherwise.
    bool PutInOrder();

    LineList& list_;
    std::unique_ptr<State> state_;
};

} // namespace kelvane
