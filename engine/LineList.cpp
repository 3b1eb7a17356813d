#include "LineList.h"

#include "Collation.h"
#include "EngineError.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace kelvane {

std::string_view LineList::SettledView(int position) const {
    CheckPosition(position);
    Settle();
    const auto at = static_cast<std::size_t>(position);
    if (recent_.empty()) {
        return ViewOf(spans_[at]);
    }
    const std::size_t before = RecentIndexBefore(at);
    if (before < recentAt_.size() && recentAt_[before] == at) {
        return ViewOf(recent_[before]);
    }
    return ViewOf(spans_[at - before]);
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

LineList::Span LineList::Store(std::string_view line) {
    if (Count() == INT_MAX) {
        ThrowUnableToInsertLine();
    }
    try {
        Bytes& bytes = OwnBytes();
        if (line.size() > UINT32_MAX - bytes.size()) {
            ThrowUnableToInsertLine();
        }
        const Span span{static_cast<std::uint32_t>(bytes.size()),
                        static_cast<std::uint32_t>(line.size())};
        // The line may be one of this list's own, which a growing buffer moves.
        const char* from = line.data();
        const auto inside =
            reinterpret_cast<std::uintptr_t>(from) - reinterpret_cast<std::uintptr_t>(data_);
        const bool own = !line.empty() && data_ != nullptr && inside < bytes.size();
        bytes.resize(span.offset + line.size());
        NoteBuffer();
        if (own) {
            from = data_ + inside;
        }
        if (!line.empty()) {
            std::memcpy(bytes.data() + span.offset, from, line.size());
        }
        return span;
    } catch (const std::bad_alloc&) {
        ThrowUnableToInsertLine();
    } catch (const std::length_error&) {
        ThrowUnableToInsertLine();
    }
}

void LineList::Add(std::string_view line) {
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

void LineList::Put(int position, std::string_view line) {
    CheckPosition(position);
    SettleAll();
    Span& slot = spans_[static_cast<std::size_t>(position)];
    const std::uint32_t oldLength = slot.length;
    // The old bytes stay behind in the buffer; Put is rare enough for that not to matter.
    const Span span = Store(line);
    spans_[static_cast<std::size_t>(position)] = span;
    lineBytes_ = lineBytes_ - oldLength + span.length;
    unordered_ = true;
}

void LineList::Clear() {
    // A buffer shared with another list stays as it is for that list.
    if (buffer_ && buffer_.use_count() == 1) {
        buffer_->clear();
    } else {
        buffer_.reset();
    }
    NoteBuffer();
    spans_.clear();
    recent_.clear();
    recentAt_.clear();
    pending_.clear();
    lineBytes_ = 0;
    unordered_ = false;
}

void LineList::Reserve(std::size_t lines, std::size_t bytes) {
    spans_.reserve(spans_.size() + lines);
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
    for (const Span span : spans_) {
        text.append(ViewOf(span));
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

void LineList::SettleAll() const {
    MergeRecent();
    if (pending_.empty()) {
        return;
    }
    const auto less = [this](const Span& a, const Span& b) {
        return EntryLess(ViewOf(a), ViewOf(b));
    };
    std::stable_sort(pending_.begin(), pending_.end(), less);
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
