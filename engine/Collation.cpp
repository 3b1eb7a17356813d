#include "Collation.h"

#include <array>
#include <cstdint>

namespace kelvane {
namespace {

constexpr bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}
constexpr bool IsUpper(int c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool IsLower(int c) {
    return c >= 'a' && c <= 'z';
}

// Weights are handed out group by group, so that every byte of a lower group weighs less
// than every byte of a higher one; lower-case letters share the weight of their capitals.
constexpr std::array<std::uint8_t, 256> BuildWeights() {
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

} // namespace

namespace detail {
constinit const std::array<std::uint8_t, 256> kCollationWeight = BuildWeights();
} // namespace detail

} // namespace kelvane
