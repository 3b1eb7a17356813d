#include "SortEngine.h"
#include "Words.h"

#include <charconv>
#include <iterator>

namespace kelvane {
namespace {

bool StartsWithFolded(std::string_view line, std::string_view upperPrefix) {
    if (line.size() < upperPrefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < upperPrefix.size(); ++i) {
        const char c = line[i];
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (upper != upperPrefix[i]) {
            return false;
        }
    }
    return true;
}

// The header is cut at its first "(", failing that its first ":", failing that its first
// ";"; with none of them nothing is left.
std::string_view CutHeader(std::string_view text) {
    for (const char stop : {'(', ':', ';'}) {
        if (const auto at = text.find(stop); at != std::string_view::npos) {
            return text.substr(0, at);
        }
    }
    return {};
}

int CountWords(std::string_view text) {
    int words = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ' && (i == 0 || text[i - 1] == ' ')) {
            ++words;
        }
    }
    return words;
}

// GetWordView(text, n) of the text in which the byte at split reads as a space.
std::string_view WordWithSpaceAt(std::string_view text, std::size_t split, int n) {
    const std::string_view before = text.substr(0, split);
    const int wordsBefore = CountWords(before);
    return n <= wordsBefore ? GetWordView(before, n)
                            : GetWordView(text.substr(split + 1), n - wordsBefore);
}

} // namespace

void ParseUnitHeader(ScanState& state, std::string_view line) {
    // Initialization and finalization are given the kind "," (it sorts before every
    // routine) as a word of its own in front of the line, and a closing ";" so that the cut
    // keeps their whole line. The fields are taken as views of the line: no copies.
    const bool section =
        StartsWithFolded(line, "INITIALIZATION") || StartsWithFolded(line, "FINALIZATION");
    const int kindWords = section ? 1 : 0;
    const std::string_view kind = section ? std::string_view(",") : GetWordView(line, 1);
    std::string_view cut = CutHeader(line);
    if (section && cut.empty() && line.find_first_of("(:;") == std::string_view::npos) {
        cut = line;
    }
    std::string_view object = ".";
    std::string_view name;
    // The first dot of the cut counts as a space between object and name.
    if (const auto dot = cut.find('.'); dot != std::string_view::npos) {
        object = WordWithSpaceAt(cut, dot, 2 - kindWords);
        name = WordWithSpaceAt(cut, dot, 3 - kindWords);
    } else {
        name = GetWordView(cut, 2 - kindWords);
    }
    state.UnitKind.assign(kind);
    state.ObjectName.assign(object);
    state.UnitName.assign(name);
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), state.UnitStart).ptr;
    std::string& entry = state.PendingEntry;
    entry.clear();
    entry.append(object).append(" ").append(kind).append(" ").append(name).append(" ");
    entry.append(digits, end);
}

} // namespace kelvane
