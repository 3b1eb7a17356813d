/*
 * Finds words by walking the text once from the left and returns views into it, so a view lasts no
 * longer than the text it came from. GetWord is GetWordView plus a copy, for callers that outlive
 * the text. TwoWordsView leaves n of 1 or more to TwoWordsByByte, which picks up both words in a
 * single pass.
 */
#include "Words.h"

#include <algorithm>
#include <cstdint>

namespace kelvane {

std::string_view GetWordView(std::string_view text, int n) {
    int counter = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        // The last word has no space after it, so find gives npos; cut to the text's size, it ends
        // the word there and also ends the loop.
        const std::size_t end = std::min(text.find(' ', i), text.size());
        if (++counter == n) {
            return text.substr(i, end - i);
        }
        i = end;
    }
    return {};
}

namespace {

// Any text: the part before alsoSpace and the part after it are read in turn, since no word
// runs across it.
std::pair<std::string_view, std::string_view> TwoWordsByByte(std::string_view text, int n,
                                                             std::size_t alsoSpace) {
    // With alsoSpace at npos the first part is the whole text and the second is empty; the
    // comparison also keeps npos + 1 from wrapping to 0 and reading the text twice.
    const std::string_view parts[2] = {text.substr(0, std::min(alsoSpace, text.size())),
                                       alsoSpace < text.size() ? text.substr(alsoSpace + 1)
                                                               : std::string_view()};
    std::string_view words[2];
    int counter = 0;
    for (const std::string_view part : parts) {
        const char* at = part.data();
        const char* const end = at + part.size();
        // The count runs on from one part to the next, and once word n + 1 is found the second
        // part is not searched.
        while (counter <= n) {
            while (at != end && *at == ' ') {
                ++at;
            }
            if (at == end) {
                break;
            }
            const char* const word = at;
            while (at != end && *at != ' ') {
                ++at;
            }
            // With "a b;c", n = 2 and alsoSpace = 3, "b" is counted 2 and goes to words[0], "c" is
            // counted 3 and goes to words[1].
            if (++counter >= n) {
                words[counter - n] = std::string_view(word, static_cast<std::size_t>(at - word));
            }
        }
    }
    return {words[0], words[1]};
}

} // namespace

std::pair<std::string_view, std::string_view> TwoWordsView(std::string_view text, int n,
                                                           std::size_t alsoSpace) {
    if (n < 1) {
        return {{}, n == 0 ? GetWordView(text, 1) : std::string_view()};
    }
    return TwoWordsByByte(text, n, alsoSpace);
}

std::string GetWord(std::string_view text, int n) {
    return std::string(GetWordView(text, n));
}

} // namespace kelvane
