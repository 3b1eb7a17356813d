#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace kelvane {

/// The n-th word (1-based) of text, words being separated by the space character only;
/// empty when n < 1 or text has fewer than n words.
std::string GetWord(std::string_view text, int n);

/// GetWord without the copy: the view points into text.
std::string_view GetWordView(std::string_view text, int n);

/// Words n and n + 1 at once, as GetWordView gives them; the byte at alsoSpace, when the
/// text has one there, reads as a space too.
std::pair<std::string_view, std::string_view>
TwoWordsView(std::string_view text, int n, std::size_t alsoSpace = std::string_view::npos);

/// Bits 0 to count - 1.
inline std::uint64_t LowBits(std::size_t count) {
    return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

/// The number of spaces (0x20) text begins with.
inline std::size_t LeadingSpaces(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    return at;
}

/// The letters a to z upper-cased, every other byte as it is.
inline char UpperCase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

/// Whether text begins with prefix, an upper-case text, when text is upper-cased.
inline bool StartsWithUpperCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (UpperCase(text[i]) != prefix[i]) {
            return false;
        }
    }
    return true;
}

/// True when text is empty or holds spaces (0x20) only; a tab is not a space.
inline bool IsBlankLine(std::string_view text) {
    return LeadingSpaces(text) == text.size();
}

} // namespace kelvane
