#pragma once

#include "LoadedText.h"
#include "base/BlockVector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

/// Positions of a list's lines, in some order.
using LineOrder = std::vector<std::uint32_t>;

/// An ordered list of 8-bit text lines without terminators, addressed by 0-based position.
/// A list holds either runs of a loaded text's lines, a few bytes a run however long the
/// run (a loaded file, and the lists filled from it by AddLines), or lines of its own. It
/// changes only through its non-const calls, so any number of threads may read it at once
/// while none changes it. In sorted mode (the index list) Add keeps the lines in collation
/// order; lines that compare equal stay in the order they were added.
class LineList {
public:
    int Count() const { return static_cast<int>(loaded_ ? loadedCount_ : rows_.Size()); }
    /// A copy of the line at position; throws "List index out of bounds (%d)".
    std::string Get(int position) const { return std::string(View(position)); }
    /// The line at position without a copy; valid until the list next changes.
    std::string_view View(int position) const {
        // Inline for a loaded file, as a scan reads every line of it.
        if (runs_.size() == 1 && static_cast<unsigned>(position) < runs_.front().count) {
            return loaded_->Line(runs_.front().first + static_cast<std::size_t>(position));
        }
        return ViewOutOfTheWay(position);
    }
    /// Appends the line, or inserts it at its place in order in sorted mode.
    void Add(std::string_view line);
    /// Adds lines first to last of another list, as Add of each in turn would.
    void AddLines(const LineList& from, int first, int last);
    /// Whether count lines from first are the same as count lines of other from
    /// otherFirst; both ranges must lie inside their lists.
    bool SameLines(int first, const LineList& other, int otherFirst, int count) const;
    /// Replaces the line where it stands, also in sorted mode.
    void Put(int position, std::string_view line);
    void Clear();
    /// Every line followed by CR LF, or by the line break given.
    std::string Text(std::string_view lineBreak = kTextFormBreak) const;
    /// The length of Text() without building it.
    std::uint64_t TextLength() const {
        return LineBytes() + 2 * static_cast<std::uint64_t>(Count());
    }
    /// Replaces the content by the lines of the file; the list is unchanged on failure.
    void LoadFromFile(const std::string& path);
    /// Replaces the content by the lines of a text already loaded.
    void Load(std::shared_ptr<const LoadedText> text);
    /// Writes the text form (or the lines each followed by lineBreak) to path: the file is
    /// replaced whole or not at all, and takes the permission bits of modelFile (see
    /// ReplacementFile).
    void SaveToFile(const std::string& path, std::string_view lineBreak = kTextFormBreak,
                    const std::string& modelFile = {}) const;
    /// The same to an open file; false when a write fails.
    bool WriteText(int fd, std::string_view lineBreak = kTextFormBreak) const;
    /// The line break that a file written from this list keeps: the loaded file's own when
    /// it used one throughout, CR LF otherwise and for lines of the list's own.
    std::string_view WrittenLineBreak() const {
        return loaded_ ? loaded_->WrittenLineBreak() : kTextFormBreak;
    }
    /// The first line that holds a NUL byte; -1 when none does.
    int FirstLineWithNul() const;

    bool Sorted() const { return sorted_; }
    /// Switching on puts the present lines in order at once.
    void SetSorted(bool sorted);
    /// Switches sorted mode on with the lines in their collation order found elsewhere:
    /// positions of the present lines. An order that does not hold each line once is not
    /// taken; the lines are then sorted here.
    void SetSortedInOrder(const LineOrder& order);
    /// Puts the present lines in the order given, positions of the present lines, in sorted
    /// mode too: an order decided after sorting. Throws EngineError when the order does
    /// not hold each line once.
    void Rearrange(const LineOrder& order);

    /// The loaded text whose lines from `first` on are this list's lines, one run of them;
    /// null for any other list.
    std::shared_ptr<const LoadedText> LoadedRun(std::size_t& first) const;
    /// Room for this many lines (or runs of a loaded text's lines) and bytes of lines of
    /// its own, so that a list filled line by line does not reallocate.
    void Reserve(std::size_t lines, std::size_t bytes);

private:
    // Lines first to first + count - 1 of the loaded text; end is the list position after
    // the run's last line.
    struct Run {
        std::uint32_t first;
        std::uint32_t count;
        std::uint32_t end;
    };

    std::string_view OwnLine(LineSpan span) const {
        return {bytes_.data() + span.offset, span.length};
    }
    std::string_view ViewOutOfTheWay(int position) const;
    std::uint64_t LineBytes() const;
    std::size_t LoadedLine(std::size_t position) const;
    const Run& RunAt(std::size_t position) const;
    bool SameLoadedLines(std::size_t first, const LineList& other, std::size_t otherFirst,
                         std::size_t count) const;
    void AppendRun(std::size_t first, std::size_t count);
    bool AddRuns(const LineList& from, std::size_t begin, std::size_t end);
    // A list of runs turns into lines of its own before it changes line by line.
    void OwnLines();
    LineSpan Store(std::string_view line);
    void Insert(std::string_view line);
    // The rows in the order given, or in collation order when order is null or not that.
    void PutInOrder(const LineOrder* order);

    std::shared_ptr<const LoadedText> loaded_; // null while the list holds lines of its own
    std::vector<Run, HugePageAllocator<Run>> runs_;
    std::size_t loadedCount_ = 0;
    std::vector<char, HugePageAllocator<char>> bytes_;
    BlockVector<LineSpan> rows_;
    std::uint64_t lineBytes_ = 0; // of the lines of its own
    bool sorted_ = false;
};

} // namespace kelvane
