#pragma once

#include <string_view>

namespace kelvane {

/// Orders index entries the same way on every machine and in every locale: bytes compared
/// one by one after folding a-z to A-Z, the space first, then other ASCII punctuation and
/// control bytes in byte order, then digits, then letters, then bytes 0x80-0xFF; a text
/// that begins a longer one comes first. Returns <0, 0 or >0.
int CompareEntries(std::string_view a, std::string_view b);

inline bool EntryLess(std::string_view a, std::string_view b) {
    return CompareEntries(a, b) < 0;
}

} // namespace kelvane
