#pragma once

#include <array>

namespace kelvane::diagnostics {

// Letters, digits and the underscore; as a table, since every byte of a file passes here.
inline constexpr std::array<bool, 256> kNameBytes = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[static_cast<std::size_t>(c)] =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }
    return table;
}();

inline bool IsNameByte(char c) {
    return kNameBytes[static_cast<unsigned char>(c)];
}

inline bool IsNameStart(char c) {
    return IsNameByte(c) && !(c >= '0' && c <= '9');
}

} // namespace kelvane::diagnostics
