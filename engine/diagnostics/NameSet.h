#pragma once

#include <cstdint>
#include <vector>

namespace kelvane::diagnostics {

/// A set of name hashes, open addressing in one flat table: a unit declares tens of
/// thousands of names, and a node per name would cost more than reading them.
class NameSet {
public:
    void Insert(std::uint64_t hash) {
        if (2 * (count_ + 1) > slots_.size()) {
            Grow();
        }
        if (Place(slots_, Key(hash))) {
            ++count_;
        }
    }
    bool Contains(std::uint64_t hash) const {
        if (slots_.empty()) {
            return false;
        }
        const std::uint64_t key = Key(hash);
        for (std::size_t at = key & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
            if (slots_[at] == key) {
                return true;
            }
            if (slots_[at] == 0) {
                return false;
            }
        }
    }

private:
    static std::uint64_t Key(std::uint64_t hash) { return hash == 0 ? 1 : hash; } // 0: empty
    // False when the key was there already.
    static bool Place(std::vector<std::uint64_t>& slots, std::uint64_t key) {
        for (std::size_t at = key & (slots.size() - 1);; at = (at + 1) & (slots.size() - 1)) {
            if (slots[at] == key) {
                return false;
            }
            if (slots[at] == 0) {
                slots[at] = key;
                return true;
            }
        }
    }
    void Grow() {
        std::vector<std::uint64_t> larger(slots_.empty() ? 64 : 2 * slots_.size(), 0);
        for (const std::uint64_t key : slots_) {
            if (key != 0) {
                Place(larger, key);
            }
        }
        slots_.swap(larger);
    }

    std::vector<std::uint64_t> slots_;
    std::size_t count_ = 0;
};

} // namespace kelvane::diagnostics
