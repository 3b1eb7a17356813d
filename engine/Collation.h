#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kelvane {

namespace detail {

extern const std::array<std::uint8_t, 256> kCollationWeight;

// The position of the first byte at or after from where a and b differ, or common.
inline std::size_t FirstDifference(const char* a, const char* b, std::size_t from,
                                   std::size_t common) {
    std::size_t i = from;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= common; i += 8) {
            std::uint64_t left;
            std::uint64_t right;
            std::memcpy(&left, a + i, sizeof left);
            std::memcpy(&right, b + i, sizeof right);
            if (left != right) {
                return i + static_cast<std::size_t>(std::countr_zero(left ^ right) >> 3);
            }
        }
    }
    while (i < common && a[i] == b[i]) {
        ++i;
    }
    return i;
}

} // namespace detail

/// Orders index entries the same way on every machine and in every locale: bytes compared
/// one by one after folding a-z to A-Z, the space first, then other ASCII punctuation and
/// control bytes in byte order, then digits, then letters, then bytes 0x80-0xFF; a text
/// that begins a longer one comes first. Returns <0, 0 or >0.
/// Inline, as sorting the index calls it a million times.
inline int CompareEntries(std::string_view a, std::string_view b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    // Equal bytes weigh the same, and entries next to each other in order share long
    // beginnings: only the bytes that differ need their weights looked up.
    for (std::size_t i = detail::FirstDifference(a.data(), b.data(), 0, common); i < common;
         i = detail::FirstDifference(a.data(), b.data(), i + 1, common)) {
        const int wa = detail::kCollationWeight[static_cast<unsigned char>(a[i])];
        const int wb = detail::kCollationWeight[static_cast<unsigned char>(b[i])];
        if (wa != wb) {
            return wa - wb;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

inline bool EntryLess(std::string_view a, std::string_view b) {
    return CompareEntries(a, b) < 0;
}

} // namespace kelvane
