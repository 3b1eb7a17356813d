#include "Words.h"

#include <algorithm>

namespace kelvane {

std::string_view GetWordView(std::string_view text, int n) {
    int counter = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t end = std::min(text.find(' ', i), text.size());
        if (++counter == n) {
            return text.substr(i, end - i);
        }
        i = end;
    }
    return {};
}

std::string GetWord(std::string_view text, int n) {
    return std::string(GetWordView(text, n));
}

bool IsBlankLine(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

} // namespace kelvane
