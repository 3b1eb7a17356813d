#pragma once

#include <string>
#include <string_view>

namespace kelvane {

/// The n-th word (1-based) of text, words being separated by the space character only;
/// empty when n < 1 or text has fewer than n words.
std::string GetWord(std::string_view text, int n);

/// GetWord without the copy: the view points into text.
std::string_view GetWordView(std::string_view text, int n);

/// True when text is empty or holds spaces (0x20) only; a tab is not a space.
bool IsBlankLine(std::string_view text);

} // namespace kelvane
