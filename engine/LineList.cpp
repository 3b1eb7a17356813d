#include "LineList.h"

#include "Collation.h"
#include "EngineError.h"

#include <algorithm>
#include <climits>

namespace kelvane {

std::string_view LineList::View(int position) const {
    CheckPosition(position);
    Settle();
    return ViewOf(spans_[static_cast<std::size_t>(position)]);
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

void LineList::Put(int position, std::string_view line) {
    CheckPosition(position);
    Settle();
    Span& slot = spans_[static_cast<std::size_t>(position)];
    const std::uint32_t oldLength = slot.length;
    // The old bytes stay behind in the buffer; Put is rare enough for that not to matter.
    const Span span = Store(line);
    spans_[static_cast<std::size_t>(position)] = span;
    lineBytes_ = lineBytes_ - oldLength + span.length;
}

void LineList::Clear() {
    buffer_.clear();
    spans_.clear();
    pending_.clear();
    lineBytes_ = 0;
}

void LineList::Reserve(std::size_t lines, std::size_t bytes) {
    spans_.reserve(spans_.size() + lines);
    buffer_.reserve(buffer_.size() + bytes);
}

std::string LineList::Text() const {
    Settle();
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
        Settle();
        sorted_ = false;
        return;
    }
    // Taking every line out and adding it back in order is what switching on means;
    // a stable sort gives that order in one go.
    sorted_ = true;
    pending_.insert(pending_.begin(), spans_.begin(), spans_.end());
    spans_.clear();
    Settle();
}

void LineList::Settle() const {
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
