#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace kelvane {

/// A sequence kept in blocks of at most a few thousand items, so that an insert in the
/// middle moves one block and not the whole sequence: a sorted list of a hundred thousand
/// lines takes each new line at its place without shifting the others.
template <typename T> class BlockVector {
public:
    using Items = std::vector<T>;

    std::size_t Size() const { return size_; }
    const T& operator[](std::size_t at) const {
        const std::size_t block = BlockOf(at);
        return blocks_[block][at - starts_[block]];
    }
    T& operator[](std::size_t at) {
        const std::size_t block = BlockOf(at);
        return blocks_[block][at - starts_[block]];
    }
    void PushBack(const T& item) {
        if (blocks_.empty() || blocks_.back().size() >= kMost) {
            starts_.push_back(size_);
            blocks_.emplace_back().reserve(kMost);
        }
        blocks_.back().push_back(item);
        ++size_;
    }
    /// Every item, in order, in one plain vector.
    std::vector<T> Flat() const {
        std::vector<T> items;
        items.reserve(size_);
        for (const Items& block : blocks_) {
            items.insert(items.end(), block.begin(), block.end());
        }
        return items;
    }
    /// The item goes before the one at `at`, or at the end when at is Size().
    void Insert(std::size_t at, const T& item) {
        if (at == size_) {
            PushBack(item);
            return;
        }
        const std::size_t block = BlockOf(at);
        Items& items = blocks_[block];
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(at - starts_[block]), item);
        ++size_;
        for (std::size_t b = block + 1; b < starts_.size(); ++b) {
            ++starts_[b];
        }
        if (items.size() > kMost) {
            Split(block);
        }
    }
    void Clear() {
        blocks_.clear();
        starts_.clear();
        size_ = 0;
    }

private:
    static constexpr std::size_t kMost = 4096;

    std::size_t BlockOf(std::size_t at) const {
        if (starts_.size() == 1) {
            return 0;
        }
        return static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), at) -
                                        starts_.begin()) -
               1;
    }
    void Split(std::size_t block) {
        Items& items = blocks_[block];
        const auto half = items.begin() + static_cast<std::ptrdiff_t>(items.size() / 2);
        Items later(std::make_move_iterator(half), std::make_move_iterator(items.end()));
        items.erase(half, items.end());
        const std::size_t laterStart = starts_[block] + items.size();
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(later));
        starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(block) + 1, laterStart);
    }

    std::vector<Items> blocks_;
    std::vector<std::size_t> starts_; // the position of each block's first item
    std::size_t size_ = 0;
};

} // namespace kelvane
