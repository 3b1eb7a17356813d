#include "LineList.h"

#include "Collation.h"
#include "EngineError.h"
#include "StableSort.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace kelvane {

std::string_view LineList::SettledView(int position) const {
    CheckPosition(position);
    const auto at = static_cast<std::size_t>(position);
    if (block_) {
        return ViewOf(block_->spans[BlockLine(at)]);
    }
    Settle();
    if (recent_.empty()) {
        return ViewOf(spans_[at]);
    }
    const std::size_t before = RecentIndexBefore(at);
    if (before < recentAt_.size() && recentAt_[before] == at) {
        return ViewOf(recent_[before]);
    }
    return ViewOf(spans_[at - before]);
}

std::size_t LineList::BlockLine(std::size_t position) const {
    if (runs_.size() == 1) {
        lastRun_ = 0;
        return runs_.front().first + position;
    }
    // Lines are mostly read in order, or just added: the run of the last lookup, the one
    // after it and the last run are tried before a search.
    std::size_t run = lastRun_;
    if (position >= runs_.back().end - runs_.back().count && position < runs_.back().end) {
        run = runs_.size() - 1;
        lastRun_ = run;
        return runs_[run].first + (position - (runs_[run].end - runs_[run].count));
    }
    const auto holds = [this, position](std::size_t r) {
        return r < runs_.size() && position < runs_[r].end &&
               (r == 0 || position >= runs_[r - 1].end);
    };
    if (!holds(run)) {
        const auto after = [](std::size_t at, const Run& r) { return at < r.end; };
        run = holds(run + 1) ? run + 1
                             : static_cast<std::size_t>(
                                   std::upper_bound(runs_.begin(), runs_.end(), position, after) -
                                   runs_.begin());
        lastRun_ = run;
    }
    const std::size_t runStart = run == 0 ? 0 : runs_[run - 1].end;
    return runs_[run].first + (position - runStart);
}

void LineList::ResetRuns() const {
    block_.reset();
    runs_.clear();
    borrowed_ = 0;
    runsSummed_ = 0;
    lastRun_ = 0;
    direct_ = nullptr;
    directCount_ = 0;
}

void LineList::MaterializeRuns() const {
    SumRuns();
    try {
        Vector<Span> spans;
        spans.reserve(borrowed_);
        for (const Run run : runs_) {
            const auto from = block_->spans.begin() + run.first;
            spans.insert(spans.end(), from, from + run.count);
        }
        spans_.swap(spans);
    } catch (const std::bad_alloc&) {
        ThrowUnableToInsertLine();
    }
    ResetRuns();
}

std::uint64_t LineList::RunBytes(Run run) const {
    const Span* spans = block_->spans.data() + run.first;
    if (block_->crLfBetween) {
        const Span last = spans[run.count - 1];
        return std::uint64_t{last.offset} + last.length - spans[0].offset -
               2 * (std::uint64_t{run.count} - 1);
    }
    std::uint64_t bytes = 0;
    for (std::uint32_t i = 0; i < run.count; ++i) {
        bytes += spans[i].length;
    }
    return bytes;
}

void LineList::SumRuns() const {
    constexpr std::size_t kAhead = 16;
    for (; runsSummed_ < runs_.size(); ++runsSummed_) {
        if (runsSummed_ + kAhead < runs_.size()) {
            const Run ahead = runs_[runsSummed_ + kAhead];
            PrefetchForRead(&block_->spans[ahead.first]);
            PrefetchForRead(&block_->spans[ahead.first + ahead.count - 1]);
        }
        lineBytes_ += RunBytes(runs_[runsSummed_]);
    }
}

void LineList::AppendRun(std::uint32_t first, std::uint32_t count) {
    if (!runs_.empty() && runs_.back().first + runs_.back().count == first) {
        if (runsSummed_ == runs_.size()) {
            lineBytes_ += RunBytes(Run{first, count}); // the run was added up before
        }
        runs_.back().count += count;
        runs_.back().end += count;
    } else {
        runs_.push_back(Run{first, count, static_cast<std::uint32_t>(borrowed_ + count)});
    }
    borrowed_ += count;
    const bool one = runs_.size() == 1;
    direct_ = one ? block_->spans.data() + runs_.front().first : nullptr;
    directCount_ = one ? runs_.front().count : 0;
}

// Lines begin to end - 1 of from, which holds runs of the block this list holds runs of.
void LineList::BorrowLines(const LineList& from, std::size_t begin, std::size_t end) {
    while (begin < end) {
        const std::size_t line = from.BlockLine(begin);
        const std::size_t take = std::min<std::size_t>(end, from.runs_[from.lastRun_].end) - begin;
        AppendRun(static_cast<std::uint32_t>(line), static_cast<std::uint32_t>(take));
        begin += take;
    }
}

void LineList::CheckPosition(int position) const {
    if (position < 0 || position >= Count()) {
        ThrowListIndexOutOfBounds(position);
    }
}

LineList::Bytes& LineList::OwnBytes() {
    if (!buffer_) {
        buffer_ = std::make_shared<Bytes>();
    } else if (buffer_.use_count() > 1) {
        buffer_ = std::make_shared<Bytes>(*buffer_);
    }
    NoteBuffer();
    return *buffer_;
}

bool LineList::AddKeepsBytes(std::size_t length) const {
    return !block_ && buffer_ && buffer_.use_count() == 1 &&
           buffer_->capacity() - buffer_->size() >= length;
}

LineList::Span LineList::Store(std::string_view line, std::string_view tail) {
    if (Count() == INT_MAX) {
        ThrowUnableToInsertLine();
    }
    try {
        Bytes& bytes = OwnBytes();
        if (line.size() + tail.size() > UINT32_MAX - bytes.size()) {
            ThrowUnableToInsertLine();
        }
        const Span span{static_cast<std::uint32_t>(bytes.size()),
                        static_cast<std::uint32_t>(line.size() + tail.size())};
        // The line may be one of this list's own, which a growing buffer moves.
        const char* from = line.data();
        const auto inside =
            reinterpret_cast<std::uintptr_t>(from) - reinterpret_cast<std::uintptr_t>(data_);
        const bool own = !line.empty() && data_ != nullptr && inside < bytes.size();
        bytes.resize(span.offset + span.length);
        NoteBuffer();
        if (own) {
            from = data_ + inside;
        }
        if (!line.empty()) {
            std::memcpy(bytes.data() + span.offset, from, line.size());
        }
        if (!tail.empty()) {
            std::memcpy(bytes.data() + span.offset + line.size(), tail.data(), tail.size());
        }
        return span;
    } catch (const std::bad_alloc&) {
        ThrowUnableToInsertLine();
    } catch (const std::length_error&) {
        ThrowUnableToInsertLine();
    }
}

void LineList::Add(std::string_view line) {
    Materialize();
    const Span span = Store(line);
    try {
        (sorted_ ? pending_ : spans_).push_back(span);
    } catch (const std::bad_alloc&) {
        ThrowUnableToInsertLine();
    }
    lineBytes_ += span.length;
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
    from.SettleAll();
    auto begin = static_cast<std::size_t>(first);
    const std::size_t end =
        last < available ? static_cast<std::size_t>(last) + 1 : static_cast<std::size_t>(available);
    // Lines of a loaded file go in as runs of its block, however many they are.
    if (begin < end && from.block_ && !sorted_ && &from != this &&
        (Count() == 0 || block_ == from.block_) &&
        static_cast<std::size_t>(Count()) + (end - begin) <= static_cast<std::size_t>(INT_MAX)) {
        if (Count() == 0) {
            ResetRuns();
            spans_.clear();
            buffer_ = from.buffer_;
            NoteBuffer();
            block_ = from.block_;
        }
        try {
            BorrowLines(from, begin, end);
        } catch (const std::bad_alloc&) {
            ThrowUnableToInsertLine();
        }
        begin = end;
    }
    if (begin < end) {
        Materialize();
        from.Materialize();
    }
    if (Count() == 0 && !sorted_ && &from != this) {
        buffer_ = from.buffer_;
        NoteBuffer();
    }
    // Lines of a buffer this list shares need no copy: their spans say where they are.
    if (begin < end && buffer_ == from.buffer_ && !sorted_ && &from != this &&
        static_cast<std::size_t>(Count()) + (end - begin) <= static_cast<std::size_t>(INT_MAX)) {
        try {
            if (const std::size_t needed = spans_.size() + (end - begin);
                needed > spans_.capacity()) {
                spans_.reserve(std::max(needed, 2 * spans_.capacity()));
            }
            const auto run = from.spans_.begin() + static_cast<std::ptrdiff_t>(begin);
            const auto runEnd = from.spans_.begin() + static_cast<std::ptrdiff_t>(end);
            spans_.insert(spans_.end(), run, runEnd);
            std::uint64_t bytes = 0;
            for (auto span = run; span != runEnd; ++span) {
                bytes += span->length;
            }
            lineBytes_ += bytes;
            begin = end;
        } catch (const std::bad_alloc&) {
            // Nothing was added; line by line below, the failure comes at its own line.
        }
    }
    for (; begin < end; ++begin) {
        Add(from.ViewOf(from.spans_[begin]));
    }
    if (last >= available) {
        ThrowListIndexOutOfBounds(std::max(first, available));
    }
}

bool LineList::SameLines(int first, const LineList& other, int otherFirst, int count) const {
    if (count <= 0) {
        return true;
    }
    SettleAll();
    other.SettleAll();
    if (block_ && block_ == other.block_) {
        if (SameBlockLines(static_cast<std::size_t>(first), other,
                           static_cast<std::size_t>(otherFirst), static_cast<std::size_t>(count))) {
            return true;
        }
    }
    Materialize();
    other.Materialize();
    const auto mine = spans_.begin() + first;
    const auto theirs = other.spans_.begin() + otherFirst;
    // Lines copied from a shared buffer have the very same spans as their originals.
    if (data_ == other.data_ &&
        std::memcmp(&*mine, &*theirs, static_cast<std::size_t>(count) * sizeof(Span)) == 0) {
        return true;
    }
    for (int i = 0; i < count; ++i) {
        if (ViewOf(mine[i]) != other.ViewOf(theirs[i])) {
            return false;
        }
    }
    return true;
}

// Whether the lines stand for the very same lines of the block, one for one.
bool LineList::SameBlockLines(std::size_t first, const LineList& other, std::size_t otherFirst,
                              std::size_t count) const {
    while (count > 0) {
        const std::size_t mine = BlockLine(first);
        const std::size_t theirs = other.BlockLine(otherFirst);
        if (mine != theirs) {
            return false;
        }
        const std::size_t step = std::min(
            {count, runs_[lastRun_].end - first, other.runs_[other.lastRun_].end - otherFirst});
        first += step;
        otherFirst += step;
        count -= step;
    }
    return true;
}

void LineList::StoreAt(std::size_t position, std::string_view line, std::string_view tail) {
    // The new text goes to the end of the buffer and the old bytes stay behind; replacing
    // lines is rare enough for that not to matter.
    const std::uint32_t oldLength = spans_[position].length;
    const Span span = Store(line, tail);
    spans_[position] = span;
    lineBytes_ = lineBytes_ - oldLength + span.length;
    unordered_ = true;
}

void LineList::Put(int position, std::string_view line) {
    CheckPosition(position);
    Materialize();
    SettleAll();
    StoreAt(static_cast<std::size_t>(position), line, {});
}

void LineList::Extend(int position, std::string_view tail) {
    CheckPosition(position);
    Materialize();
    SettleAll();
    const auto at = static_cast<std::size_t>(position);
    StoreAt(at, ViewOf(spans_[at]), tail);
}

void LineList::Clear() {
    // A buffer shared with another list stays as it is for that list.
    if (buffer_ && buffer_.use_count() == 1) {
        buffer_->clear();
    } else {
        buffer_.reset();
    }
    NoteBuffer();
    ResetRuns();
    spans_.clear();
    recent_.clear();
    recentAt_.clear();
    pending_.clear();
    lineBytes_ = 0;
    unordered_ = false;
}

void LineList::Reserve(std::size_t lines, std::size_t bytes) {
    // An empty list may go on to hold runs, at most one a line: room for both ways, which
    // costs nothing until it is used.
    if (!block_) {
        spans_.reserve(spans_.size() + lines);
    }
    if (Count() == 0 || block_) {
        runs_.reserve(runs_.size() + lines);
    }
    if (bytes > 0) {
        Bytes& own = OwnBytes();
        own.reserve(own.size() + bytes);
        NoteBuffer();
    }
}

std::string LineList::Text() const {
    SettleAll();
    std::string text;
    text.reserve(TextLength());
    for (int i = 0; i < Count(); ++i) {
        text.append(View(i));
        text.append("\r\n");
    }
    return text;
}

void LineList::SetSorted(bool sorted) {
    if (sorted == sorted_) {
        return;
    }
    if (!sorted) {
        SettleAll();
        sorted_ = false;
        return;
    }
    Materialize();
    // Taking every line out and adding it back in order is what switching on means;
    // a stable sort gives that order in one go.
    sorted_ = true;
    if (pending_.empty()) {
        pending_.swap(spans_);
    } else {
        pending_.insert(pending_.begin(), spans_.begin(), spans_.end());
        spans_.clear();
    }
    unordered_ = false;
    SettleAll();
}

// The number of recent lines that stand before position in the whole list.
std::size_t LineList::RecentIndexBefore(std::size_t position) const {
    return static_cast<std::size_t>(std::lower_bound(recentAt_.begin(), recentAt_.end(), position) -
                                    recentAt_.begin());
}

void LineList::Settle() const {
    if (pending_.empty()) {
        return;
    }
    const std::size_t whole = spans_.size() + recent_.size() + pending_.size();
    const auto limit = static_cast<std::size_t>(std::sqrt(static_cast<double>(whole))) + 16;
    if (unordered_ || pending_.size() > limit) {
        SettleAll();
        return;
    }
    const auto less = [this](const Span& a, const Span& b) {
        return EntryLess(ViewOf(a), ViewOf(b));
    };
    // Each line goes after every line that compares equal to it, all of them added earlier.
    for (const Span span : pending_) {
        const auto inSpans = static_cast<std::size_t>(
            std::upper_bound(spans_.begin(), spans_.end(), span, less) - spans_.begin());
        const auto inRecent = static_cast<std::size_t>(
            std::upper_bound(recent_.begin(), recent_.end(), span, less) - recent_.begin());
        recent_.insert(recent_.begin() + static_cast<std::ptrdiff_t>(inRecent), span);
        recentAt_.insert(recentAt_.begin() + static_cast<std::ptrdiff_t>(inRecent),
                         inSpans + inRecent);
        for (std::size_t i = inRecent + 1; i < recentAt_.size(); ++i) {
            ++recentAt_[i];
        }
    }
    pending_.clear();
    if (recent_.size() > limit) {
        MergeRecent();
    }
}

void LineList::MergeRecent() const {
    if (recent_.empty()) {
        return;
    }
    Vector<Span> merged;
    merged.reserve(spans_.size() + recent_.size() + pending_.size());
    std::size_t fromSpans = 0;
    for (std::size_t i = 0; i < recent_.size(); ++i) {
        while (merged.size() < recentAt_[i]) {
            merged.push_back(spans_[fromSpans++]);
        }
        merged.push_back(recent_[i]);
    }
    merged.insert(merged.end(), spans_.begin() + static_cast<std::ptrdiff_t>(fromSpans),
                  spans_.end());
    spans_.swap(merged);
    recent_.clear();
    recentAt_.clear();
}

void LineList::SettleEverything() const {
    MergeRecent();
    if (pending_.empty()) {
        return;
    }
    const auto less = [this](const Span& a, const Span& b) {
        return EntryLess(ViewOf(a), ViewOf(b));
    };
    SortStably(pending_, less);
    if (spans_.empty()) {
        spans_.swap(pending_);
        return;
    }
    Vector<Span> merged;
    merged.reserve(spans_.size() + pending_.size());
    // std::merge takes from the first range on ties: earlier lines stay before later equals.
    std::merge(spans_.begin(), spans_.end(), pending_.begin(), pending_.end(),
               std::back_inserter(merged), less);
    spans_.swap(merged);
    pending_.clear();
}

} // namespace kelvane
