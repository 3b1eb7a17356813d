#include "LineList.h"

#include "EngineError.h"
#include "IndexOrder.h"
#include "ReplacementFile.h"
#include "TextForm.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace kelvane {
namespace {

void CheckPosition(int position, int count) {
    if (position < 0 || position >= count) {
        ThrowListIndexOutOfBounds(position);
    }
}

} // namespace

std::string_view LineList::ViewOutOfTheWay(int position) const {
    CheckPosition(position, Count());
    const auto at = static_cast<std::size_t>(position);
    return loaded_ ? loaded_->Line(LoadedLine(at)) : OwnLine(rows_[at]);
}

// The line of the loaded text at a position of a list of runs.
std::size_t LineList::LoadedLine(std::size_t position) const {
    if (runs_.size() == 1) {
        return runs_.front().first + position;
    }
    const Run& run = RunAt(position);
    return run.first + (position - (run.end - run.count));
}

const LineList::Run& LineList::RunAt(std::size_t position) const {
    // Lines are mostly asked for just after they were added.
    if (position >= runs_.back().end - runs_.back().count) {
        return runs_.back();
    }
    return *std::upper_bound(runs_.begin(), runs_.end(), position,
                             [](std::size_t at, const Run& r) { return at < r.end; });
}

void LineList::AppendRun(std::size_t first, std::size_t count) {
    loadedCount_ += count;
    if (!runs_.empty() && runs_.back().first + runs_.back().count == first) {
        runs_.back().count += static_cast<std::uint32_t>(count);
        runs_.back().end += static_cast<std::uint32_t>(count);
        return;
    }
    runs_.push_back(Run{static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(count),
                        static_cast<std::uint32_t>(loadedCount_)});
}

// Lines begin to end - 1 of a list of runs go in as runs of its text, when this list is
// empty or holds runs of that text too; false, changing nothing, otherwise.
bool LineList::AddRuns(const LineList& from, std::size_t begin, std::size_t end) {
    if (!from.loaded_ || sorted_ || &from == this || (Count() > 0 && loaded_ != from.loaded_) ||
        loadedCount_ + (end - begin) > static_cast<std::size_t>(INT_MAX)) {
        return false;
    }
    if (!loaded_) {
        Clear();
        loaded_ = from.loaded_;
    }
    try {
        while (begin < end) {
            const Run& run = from.RunAt(begin);
            const std::size_t line = run.first + (begin - (run.end - run.count));
            const std::size_t take = std::min<std::size_t>(end, run.end) - begin;
            AppendRun(line, take);
            begin += take;
        }
    } catch (const std::bad_alloc&) {
        ThrowUnableToInsertLine();
    }
    return true;
}

void LineList::OwnLines() {
    if (!loaded_) {
        return;
    }
    const std::shared_ptr<const LoadedText> text = std::move(loaded_);
    const auto runs = std::move(runs_);
    Clear();
    for (const Run run : runs) {
        for (std::uint32_t i = 0; i < run.count; ++i) {
            Insert(text->Line(run.first + i));
        }
    }
}

LineSpan LineList::Store(std::string_view line) {
    if (Count() == INT_MAX || line.size() > UINT32_MAX - bytes_.size()) {
        ThrowUnableToInsertLine();
    }
    try {
        const LineSpan span{static_cast<std::uint32_t>(bytes_.size()),
                            static_cast<std::uint32_t>(line.size())};
        // The line may be one of this list's own, which a growing buffer moves.
        const auto inside = static_cast<std::size_t>(line.data() - bytes_.data());
        const bool own = !line.empty() && line.data() >= bytes_.data() && inside < bytes_.size();
        bytes_.resize(bytes_.size() + line.size());
        if (!line.empty()) {
            std::memcpy(bytes_.data() + span.offset, own ? bytes_.data() + inside : line.data(),
                        line.size());
        }
        lineBytes_ += line.size();
        return span;
    } catch (const std::bad_alloc&) {
        ThrowUnableToInsertLine();
    } catch (const std::length_error&) {
        ThrowUnableToInsertLine();
    }
}

void LineList::Insert(std::string_view line) {
    const std::size_t at = sorted_ ? PlaceInOrder(*this, line) : rows_.Size();
    const LineSpan span = Store(line);
    try {
        rows_.Insert(at, span);
    } catch (const std::bad_alloc&) {
        ThrowUnableToInsertLine();
    }
}

void LineList::Add(std::string_view line) {
    OwnLines();
    Insert(line);
}

void LineList::AddLines(const LineList& from, int first, int last) {
    if (first > last) {
        return;
    }
    // Errors as a line-by-line copy would meet them: the lines before the bad one stay.
    if (first < 0) {
        ThrowListIndexOutOfBounds(first);
    }
    const int available = from.Count();
    const auto begin = static_cast<std::size_t>(first);
    const auto end = static_cast<std::size_t>(std::min(last + 1, available));
    if (begin < end && !AddRuns(from, begin, end)) {
        // A copy first: the lines may be this list's own, which adding moves.
        std::vector<std::string> lines;
        for (std::size_t i = begin; i < end; ++i) {
            lines.push_back(from.Get(static_cast<int>(i)));
        }
        OwnLines();
        for (const std::string& line : lines) {
            Insert(line);
        }
    }
    if (last >= available) {
        ThrowListIndexOutOfBounds(std::max(first, available));
    }
}

bool LineList::SameLines(int first, const LineList& other, int otherFirst, int count) const {
    if (count <= 0) {
        return true;
    }
    if (loaded_ && loaded_ == other.loaded_ &&
        SameLoadedLines(static_cast<std::size_t>(first), other,
                        static_cast<std::size_t>(otherFirst), static_cast<std::size_t>(count))) {
        return true;
    }
    for (int i = 0; i < count; ++i) {
        if (View(first + i) != other.View(otherFirst + i)) {
            return false;
        }
    }
    return true;
}

// Whether the positions stand for the very same lines of the text, one for one, run by run.
bool LineList::SameLoadedLines(std::size_t first, const LineList& other, std::size_t otherFirst,
                               std::size_t count) const {
    while (count > 0) {
        const Run& mine = RunAt(first);
        const Run& theirs = other.RunAt(otherFirst);
        if (mine.first + (first - (mine.end - mine.count)) !=
            theirs.first + (otherFirst - (theirs.end - theirs.count))) {
            return false;
        }
        const std::size_t step = std::min({count, mine.end - first, theirs.end - otherFirst});
        first += step;
        otherFirst += step;
        count -= step;
    }
    return true;
}

void LineList::Put(int position, std::string_view line) {
    CheckPosition(position, Count());
    OwnLines();
    const auto at = static_cast<std::size_t>(position);
    const std::uint32_t oldLength = rows_[at].length;
    // The new text goes to the end of the buffer and the old bytes stay behind; replacing
    // lines is rare enough for that not to matter.
    const LineSpan span = Store(line);
    rows_[at] = span;
    lineBytes_ -= oldLength;
}

void LineList::Clear() {
    loaded_.reset();
    runs_.clear();
    loadedCount_ = 0;
    bytes_.clear();
    rows_.Clear();
    lineBytes_ = 0;
}

std::string LineList::Text(std::string_view lineBreak) const {
    std::string text;
    text.reserve(LineBytes() + lineBreak.size() * static_cast<std::uint64_t>(Count()));
    for (int i = 0; i < Count(); ++i) {
        text.append(View(i)).append(lineBreak);
    }
    return text;
}

void LineList::LoadFromFile(const std::string& path) {
    Load(LoadedText::ReadFile(path));
}

void LineList::Load(std::shared_ptr<const LoadedText> text) {
    Clear();
    loaded_ = std::move(text);
    if (loaded_->LineCount() > 0) {
        AppendRun(0, loaded_->LineCount());
    }
    if (sorted_) {
        OwnLines(); // a list in sorted mode keeps the file's lines as they come
    }
}

int LineList::FirstLineWithNul() const {
    // Loading noted whether the file has one, so a file without one is not read again.
    if (loaded_ && !loaded_->HoldsNul()) {
        return -1;
    }
    for (int line = 0; line < Count(); ++line) {
        if (View(line).find('\0') != std::string_view::npos) {
            return line;
        }
    }
    return -1;
}

void LineList::SaveToFile(const std::string& path, std::string_view lineBreak,
                          const std::string& modelFile) const {
    ReplacementFile file(path, modelFile);
    file.Commit(WriteText(file.Descriptor(), lineBreak));
}

bool LineList::WriteText(int fd, std::string_view lineBreak) const {
    TextFormWriter writer(fd, lineBreak);
    if (!loaded_) {
        for (std::size_t i = 0; i < rows_.Size(); ++i) {
            if (!writer.Line(OwnLine(rows_[i]))) {
                return false;
            }
        }
        return writer.Finish();
    }
    for (const Run run : runs_) {
        if (!writer.Lines(*loaded_, run.first, run.count)) {
            return false;
        }
    }
    return writer.Finish();
}

void LineList::SetSorted(bool sorted) {
    if (sorted == sorted_) {
        return;
    }
    if (sorted) {
        PutInOrder(nullptr);
    }
    sorted_ = sorted;
}

void LineList::SetSortedInOrder(const LineOrder& order) {
    if (!sorted_) {
        PutInOrder(&order);
        sorted_ = true;
    }
}

void LineList::Rearrange(const LineOrder& order) {
    if (!HoldsEachOnce(order, static_cast<std::size_t>(Count()))) {
        throw EngineError("The new order of the index does not hold each entry once");
    }
    PutInOrder(&order);
}

void LineList::PutInOrder(const LineOrder* order) {
    OwnLines();
    // A flat copy to gather from: a row looked up in its block costs a search apiece.
    const std::vector<LineSpan> rows = rows_.Flat();
    LineOrder sorted;
    if (!order || !HoldsEachOnce(*order, rows.size())) {
        sorted = CollationOrder(bytes_.data(), rows.data(), rows.size());
        order = &sorted;
    }
    BlockVector<LineSpan> ordered;
    for (const std::uint32_t at : *order) {
        ordered.PushBack(rows[at]);
    }
    rows_ = std::move(ordered);
}

std::shared_ptr<const LoadedText> LineList::LoadedRun(std::size_t& first) const {
    if (!loaded_ || runs_.size() != 1) {
        return nullptr;
    }
    first = runs_.front().first;
    return loaded_;
}

void LineList::Reserve(std::size_t lines, std::size_t bytes) {
    runs_.reserve(runs_.size() + lines);
    if (!loaded_) {
        bytes_.reserve(bytes_.size() + bytes);
    }
}

// The bytes of a list of runs are added up when asked for: a sorted list is measured once
// it is complete, not run by run as it is assembled.
std::uint64_t LineList::LineBytes() const {
    if (!loaded_) {
        return lineBytes_;
    }
    std::uint64_t bytes = 0;
    for (const Run run : runs_) {
        bytes += loaded_->LineBytes(run.first, run.count);
    }
    return bytes;
}

} // namespace kelvane
