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
/// In sorted mode (the index list) Add keeps the lines in collation order; lines that
/// compare equal stay in the order they were added.
class LineList {
public:
    int Count() const { return static_cast<int>(spans_.size() + recent_.size() + pending_.size()); }
    /// A copy of the line at position; throws "List index out of bounds (%d)".
    std::string Get(int position) const { return std::string(View(position)); }
    /// The line at position without a copy; valid until the list next changes.
    std::string_view View(int position) const {
        // Outside sorted mode every line stands in spans_.
        const auto at = static_cast<std::size_t>(static_cast<unsigned>(position));
        if (!sorted_ && at < spans_.size()) {
            return ViewOf(spans_[at]);
        }
        return SettledView(position);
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
        if (sorted_ || from > to || to >= spans_.size()) {
            return;
        }
        PrefetchForRead(&spans_[from]);
        PrefetchForRead(&spans_[to]);
    }
    /// Whether count lines from first are the same as count lines of other from
    /// otherFirst; both ranges must lie inside their lists.
    bool SameLines(int first, const LineList& other, int otherFirst, int count) const;
    /// Replaces the line where it stands, also in sorted mode.
    void Put(int position, std::string_view line);
    void Clear();
    /// Every line followed by CR LF.
    std::string Text() const;
    /// The length of Text() without building it.
    std::uint64_t TextLength() const {
        return lineBytes_ + 2 * static_cast<std::uint64_t>(Count());
    }
    /// Replaces the content by the lines of the file; the list is unchanged on failure.
    void LoadFromFile(const std::string& path);
    /// Writes the text form to path: the file is replaced whole or not at all.
    void SaveToFile(const std::string& path) const;
    /// Writes the text form to an open descriptor; false when a write fails.
    bool WriteText(int fd) const;

    bool Sorted() const { return sorted_; }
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

    std::string_view ViewOf(Span span) const { return {data_ + span.offset, span.length}; }
    // The buffer to append to: a buffer shared with another list is never changed, so a
    // list that shares one takes a copy of it first.
    Bytes& OwnBytes();
    void NoteBuffer() { data_ = buffer_ ? buffer_->data() : nullptr; }
    Span Store(std::string_view line);
    void CheckPosition(int position) const;
    std::string_view SettledView(int position) const;

    // Sorted-mode adds wait in pending_ until the next positional access puts them in
    // place. A long run of adds is sorted and merged in one go, n log n. A few adds at a
    // time, as when a pane reads the list while it fills, go into recent_, a short sorted
    // list beside spans_ that knows where each of its lines stands in the whole; it is
    // merged into spans_ only when it grows past about the square root of the list, so
    // that no single add shifts the whole list.
    void Settle() const;
    void SettleAll() const;
    void MergeRecent() const;
    std::size_t RecentIndexBefore(std::size_t position) const;

    std::shared_ptr<Bytes> buffer_; // null while the list has never held a line
    const char* data_ = nullptr;    // buffer_->data(), kept at hand for View
    mutable Vector<Span> spans_;
    mutable Vector<Span> recent_;
    mutable std::vector<std::size_t> recentAt_; // positions in the whole list, ascending
    mutable Vector<Span> pending_;
    std::uint64_t lineBytes_ = 0;
    bool sorted_ = false;
    // After a Put or a load, spans_ need not be in collation order; sorted-mode adds are
    // then merged exactly as a two-way merge would place them, whatever order spans_ has.
    bool unordered_ = false;
};

} // namespace kelvane
