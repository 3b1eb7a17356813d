#include "LineList.h"

#include "Collation.h"
#include "EngineError.h"

#include <algorithm>
#include <climits>
#include <cmath>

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

LineList::Span LineList::Store(std::string_view line) {
    if (line.size() > UINT32_MAX || Count() == INT_MAX) {
        ThrowUnableToInsertLine();
    }
    try {
        const Span span{buffer_.size(), static_cast<std::uint32_t>(line.size())};
        buffer_.append(line);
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
    const auto end = static_cast<std::size_t>(std::min(last, available - 1)) + 1;
    if (!sorted_ && &from != this) {
        // Lines that stand one after the other in the other buffer, apart from their line
        // breaks, are copied in one piece with those breaks; writing them out then often
        // needs no copy at all.
        while (begin < end) {
            std::size_t stop = begin + 1;
            while (stop < end && from.spans_[stop].offset >= from.spans_[stop - 1].offset &&
                   from.spans_[stop].offset - from.spans_[stop - 1].offset -
                           from.spans_[stop - 1].length <=
                       2) {
                ++stop;
            }
            if (!AppendRun(from, begin, stop)) {
                break;
            }
            begin = stop;
        }
    }
    for (; begin < end; ++begin) {
        Add(from.ViewOf(from.spans_[begin]));
    }
    if (last >= available) {
        ThrowListIndexOutOfBounds(std::max(first, available));
    }
}

// Copies lines [first, end) of from, which stand in one block of its buffer, with the
// bytes between them and up to two bytes that follow the last one. False when the run is
// better left to Add line by line (for its errors to come at the right line).
bool LineList::AppendRun(const LineList& from, std::size_t first, std::size_t end) {
    if (static_cast<std::size_t>(Count()) + (end - first) > static_cast<std::size_t>(INT_MAX)) {
        return false;
    }
    const Span head = from.spans_[first];
    const Span tail = from.spans_[end - 1];
    std::size_t blockEnd = tail.offset + tail.length;
    const std::size_t limit =
        end < from.spans_.size() && from.spans_[end].offset >= blockEnd
            ? std::min(std::size_t{from.spans_[end].offset}, from.buffer_.size())
            : from.buffer_.size();
    blockEnd = std::min(blockEnd + 2, std::max(limit, blockEnd));
    const std::size_t shift = buffer_.size();
    try {
        spans_.reserve(spans_.size() + (end - first));
        buffer_.append(from.buffer_, head.offset, blockEnd - head.offset);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    for (std::size_t i = first; i < end; ++i) {
        const Span span = from.spans_[i];
        spans_.push_back(Span{span.offset - head.offset + shift, span.length});
        lineBytes_ += span.length;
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
    buffer_.clear();
    spans_.clear();
    recent_.clear();
    recentAt_.clear();
    pending_.clear();
    lineBytes_ = 0;
    unordered_ = false;
}

void LineList::Reserve(std::size_t lines, std::size_t bytes) {
    spans_.reserve(spans_.size() + lines);
    buffer_.reserve(buffer_.size() + bytes);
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
    pending_.insert(pending_.begin(), spans_.begin(), spans_.end());
    spans_.clear();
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
    std::vector<Span> merged;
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
    std::vector<Span> merged;
    merged.reserve(spans_.size() + pending_.size());
    // std::merge takes from the first range on ties: earlier lines stay before later equals.
    std::merge(spans_.begin(), spans_.end(), pending_.begin(), pending_.end(),
               std::back_inserter(merged), less);
    spans_.swap(merged);
    pending_.clear();
}

} // namespace kelvane
