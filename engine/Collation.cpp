#include "Collation.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace kelvane {
namespace {

bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}
bool IsUpper(int c) {
    return c >= 'A' && c <= 'Z';
}
bool IsLower(int c) {
    return c >= 'a' && c <= 'z';
}

// Weights are handed out group by group, so that every byte of a lower group weighs less
// than every byte of a higher one; lower-case letters share the weight of their capitals.
std::array<std::uint8_t, 256> BuildWeights() {
    std::array<std::uint8_t, 256> weight{};
    int next = 0;
    weight[' '] = static_cast<std::uint8_t>(next++);
    for (int c = 0; c < 0x80; ++c) {
        if (c != ' ' && !IsDigit(c) && !IsUpper(c) && !IsLower(c)) {
            weight[c] = static_cast<std::uint8_t>(next++);
        }
    }
    for (int c = '0'; c <= '9'; ++c) {
        weight[c] = static_cast<std::uint8_t>(next++);
    }
    for (int c = 'A'; c <= 'Z'; ++c) {
        weight[c] = static_cast<std::uint8_t>(next);
        weight[c - 'A' + 'a'] = static_cast<std::uint8_t>(next++);
    }
    for (int c = 0x80; c < 0x100; ++c) {
        weight[c] = static_cast<std::uint8_t>(next++);
    }
    return weight;
}

const std::array<std::uint8_t, 256> kWeight = BuildWeights();

// The position of the first byte at or after from where a and b differ, or common.
std::size_t FirstDifference(const char* a, const char* b, std::size_t from, std::size_t common) {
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

} // namespace

int CompareEntries(std::string_view a, std::string_view b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    // Equal bytes weigh the same, and entries next to each other in order share long
    // beginnings: only the bytes that differ need their weights looked up.
    for (std::size_t i = FirstDifference(a.data(), b.data(), 0, common); i < common;
         i = FirstDifference(a.data(), b.data(), i + 1, common)) {
        const int wa = kWeight[static_cast<unsigned char>(a[i])];
        const int wb = kWeight[static_cast<unsigned char>(b[i])];
        if (wa != wb) {
            return wa - wb;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

} // namespace kelvane
