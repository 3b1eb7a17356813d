#include "SortEngine.h"
#include "Words.h"

#include <charconv>
#include <cstring>
#include <iterator>
#include <tuple>
#include <utility>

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

// GetWordView(text, 1) without the search for later words.
std::string_view FirstWord(std::string_view text) {
    const std::size_t begin = LeadingSpaces(text);
    std::size_t end = begin;
    while (end < text.size() && text[end] != ' ') {
        ++end;
    }
    return text.substr(begin, end - begin);
}

char* Put(char* out, std::string_view text) {
    if (!text.empty()) {
        std::memcpy(out, text.data(), text.size());
    }
    return out + text.size();
}

} // namespace

void ParseUnitHeader(ScanState& state, std::string_view line) {
    // Initialization and finalization are given the kind "," (it sorts before every
    // routine) as a word of its own in front of the line, and a closing ";" so that the cut
    // keeps their whole line. The fields are taken as views of the line: no copies.
    const bool section =
        StartsWithFolded(line, "INITIALIZATION") || StartsWithFolded(line, "FINALIZATION");
    const int kindWords = section ? 1 : 0;
    const std::string_view kind = section ? std::string_view(",") : FirstWord(line);
    std::string_view cut = CutHeader(line);
    if (section && cut.empty() && line.find_first_of("(:;") == std::string_view::npos) {
        cut = line;
    }
    std::string_view object = ".";
    std::string_view name;
    // The first dot of the cut counts as a space between object and name.
    if (const auto dot = cut.find('.'); dot != std::string_view::npos) {
        std::tie(object, name) = TwoWordsView(cut, 2 - kindWords, dot);
    } else {
        name = GetWordView(cut, 2 - kindWords);
    }
    state.UnitKind.assign(kind);
    state.ObjectName.assign(object);
    state.UnitName.assign(name);
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), state.UnitStart).ptr;
    const std::string_view start(digits, static_cast<std::size_t>(end - digits));
    // Built in one go: this runs for every code unit of the file.
    std::string& entry = state.PendingEntry;
    entry.resize(object.size() + kind.size() + name.size() + start.size() + 3);
    char* out = Put(entry.data(), object);
    *out++ = ' ';
    out = Put(out, kind);
    *out++ = ' ';
    out = Put(out, name);
    *out++ = ' ';
    Put(out, start);
}

} // namespace kelvane
