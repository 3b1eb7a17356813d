#include "SortEngine.h"
#include "Words.h"

#include <algorithm>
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

// The words first and first + 1 (1-based) of text, in which the byte at alsoSpace reads
// as a space: words are runs of bytes other than the space, as GetWordView takes them.
std::pair<std::string_view, std::string_view> TwoWords(std::string_view text, std::size_t alsoSpace,
                                                       int first) {
    // No word runs across alsoSpace: the text before it and the text after it are read in
    // turn, each with the space as the only separator.
    const std::string_view parts[2] = {text.substr(0, std::min(alsoSpace, text.size())),
                                       alsoSpace < text.size() ? text.substr(alsoSpace + 1)
                                                               : std::string_view()};
    std::string_view words[2];
    int counter = 0;
    for (const std::string_view part : parts) {
        const char* at = part.data();
        const char* const end = at + part.size();
        while (counter <= first) {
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
            if (++counter >= first) {
                words[counter - first] =
                    std::string_view(word, static_cast<std::size_t>(at - word));
            }
        }
    }
    return {words[0], words[1]};
}

std::string_view FirstWord(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && text[begin] == ' ') {
        ++begin;
    }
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
        std::tie(object, name) = TwoWords(cut, dot, 2 - kindWords);
    } else {
        name = TwoWords(cut, std::string_view::npos, 2 - kindWords).first;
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
