#include "Block64.h"
#include "SortEngine.h"
#include "Words.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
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

// The first and the last sizeof(Word) bytes of a text of size bytes, which overlap where
// the text is shorter than two words: two moves of a fixed size, no call.
template <typename Word> void MoveEnds(char* out, const char* from, std::size_t size) {
    Word head;
    Word tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + size - sizeof tail, sizeof tail);
    std::memcpy(out, &head, sizeof head);
    std::memcpy(out + size - sizeof tail, &tail, sizeof tail);
}

// The words of a header are short: up to sixteen bytes go over without a call, and none
// of the moves reads outside the word.
char* Put(char* out, std::string_view text) {
    const char* from = text.data();
    const std::size_t size = text.size();
    if (size >= 8 && size <= 16) {
        MoveEnds<std::uint64_t>(out, from, size);
    } else if (size >= 4 && size < 8) {
        MoveEnds<std::uint32_t>(out, from, size);
    } else if (size < 4) {
        for (std::size_t i = 0; i < size; ++i) {
            out[i] = from[i];
        }
    } else {
        std::memcpy(out, from, size);
    }
    return out + size;
}

bool IsSection(std::string_view line) {
    // Only a line that begins with i or f, in either case, can be one.
    const char first = line.empty() ? '\0' : static_cast<char>(line[0] | 0x20);
    return (first == 'i' && StartsWithFolded(line, "INITIALIZATION")) ||
           (first == 'f' && StartsWithFolded(line, "FINALIZATION"));
}

// Any line, a byte at a time.
UnitHeaderFields FieldsOf(std::string_view line, bool section) {
    const int kindWords = section ? 1 : 0;
    UnitHeaderFields fields;
    fields.Kind = section ? std::string_view(",") : FirstWord(line);
    std::string_view cut = CutHeader(line);
    if (section && cut.empty() && line.find_first_of("(:;") == std::string_view::npos) {
        cut = line;
    }
    // The first dot of the cut counts as a space between object and name.
    if (const auto dot = cut.find('.'); dot != std::string_view::npos) {
        std::tie(fields.Object, fields.Name) = TwoWordsView(cut, 2 - kindWords, dot);
    } else {
        fields.Name = GetWordView(cut, 2 - kindWords);
    }
    return fields;
}

// The same fields from one look at a line of at most 64 bytes: the header of nearly every
// code unit, and every code unit of a file passes here.
UnitHeaderFields ShortFieldsOf(std::string_view line, bool section) {
    const Block64 block = ShortTextBlock(line);
    const std::uint64_t spaces = block.Where(' ');
    std::uint64_t stop = block.Where('(');
    stop = stop != 0 ? stop : block.Where(':');
    stop = stop != 0 ? stop : block.Where(';');
    const std::size_t cutLength = stop != 0 ? static_cast<std::size_t>(std::countr_zero(stop))
                                  : section ? line.size()
                                            : 0;
    const std::uint64_t inCut = LowBits(cutLength);
    const std::uint64_t dots = block.Where('.') & inCut;
    const std::uint64_t firstDot = dots & (~dots + 1);
    const std::uint64_t letters = ~(spaces | firstDot) & inCut;
    const std::string_view cut = line.substr(0, cutLength);
    UnitHeaderFields fields;
    fields.Kind = section ? std::string_view(",")
                          : TwoWordsByMask(line, ~spaces & LowBits(line.size()), 1).first;
    const auto [first, second] = TwoWordsByMask(cut, letters, section ? 1 : 2);
    if (firstDot != 0) {
        fields.Object = first;
        fields.Name = second;
    } else {
        fields.Name = first;
    }
    return fields;
}

} // namespace

UnitHeaderFields ReadUnitHeader(std::string_view line) {
    // Initialization and finalization are given the kind "," (it sorts before every
    // routine) as a word of its own in front of the line, and a closing ";" so that the cut
    // keeps their whole line. The fields are taken as views of the line: no copies.
    const bool section = IsSection(line);
    return line.size() <= 64 ? ShortFieldsOf(line, section) : FieldsOf(line, section);
}

std::string_view JoinEntry(std::string& room, const UnitHeaderFields& fields, int start,
                           std::optional<int> end) {
    // Room for the words, the spaces and two numbers of up to eleven characters; it only
    // grows, and this runs for every code unit of a file.
    const std::size_t most = fields.Object.size() + fields.Kind.size() + fields.Name.size() + 26;
    if (room.size() < most) {
        room.resize(most);
    }
    char* const begin = room.data();
    char* const limit = begin + most;
    char* out = Put(begin, fields.Object);
    *out++ = ' ';
    out = Put(out, fields.Kind);
    *out++ = ' ';
    out = Put(out, fields.Name);
    *out++ = ' ';
    out = std::to_chars(out, limit, start).ptr;
    if (end) {
        *out++ = ' ';
        out = std::to_chars(out, limit, *end).ptr;
    }
    return std::string_view(begin, static_cast<std::size_t>(out - begin));
}

void ParseUnitHeader(ScanState& state, std::string_view line) {
    const UnitHeaderFields fields = ReadUnitHeader(line);
    state.UnitKind.assign(fields.Kind);
    state.ObjectName.assign(fields.Object);
    state.UnitName.assign(fields.Name);
    const std::size_t length =
        JoinEntry(state.PendingEntry, fields, state.UnitStart, std::nullopt).size();
    state.PendingEntry.resize(length);
}

} // namespace kelvane
