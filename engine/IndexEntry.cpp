#include "IndexEntry.h"

#include "EngineError.h"
#include "Words.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <tuple>
#include <utility>

namespace kelvane {
namespace {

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

bool IsSection(std::string_view line) {
    // Only a line that begins with i or f, in either case, can be one.
    const char first = line.empty() ? '\0' : static_cast<char>(line[0] | 0x20);
    return (first == 'i' && StartsWithUpperCase(line, "INITIALIZATION")) ||
           (first == 'f' && StartsWithUpperCase(line, "FINALIZATION"));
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

} // namespace

UnitHeaderFields ReadUnitHeader(std::string_view line) {
    // Initialization and finalization are given the kind "," (it sorts before every
    // routine) as a word of its own in front of the line, and a closing ";" so that the cut
    // keeps their whole line. The fields are taken as views of the line: no copies.
    const bool section = IsSection(line);
    return FieldsOf(line, section);
}

void ParseUnitHeader(ScanState& state, std::string_view line) {
    const UnitHeaderFields fields = ReadUnitHeader(line);
    state.UnitKind.assign(fields.Kind);
    state.ObjectName.assign(fields.Object);
    state.UnitName.assign(fields.Name);
    IndexEntry::JoinPending(state.PendingEntry, fields, state.UnitStart);
}

int ParseInteger(std::string_view text) {
    int value = 0;
    const char* const end = text.data() + text.size();
    const char* digits = text.data();
    if (digits != end && *digits == '+') {
        ++digits;
    }
    const auto [stop, error] = std::from_chars(digits, end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        ThrowNotAnInteger(std::string(text));
    }
    return value;
}

namespace {

// Writes the texts one after another, with a space between each, into out: one resize and
// a copy apiece, as this runs twice for every code unit of a file.
void JoinWords(std::string& out, std::initializer_list<std::string_view> words) {
    std::size_t size = words.size() - 1;
    for (const std::string_view word : words) {
        size += word.size();
    }
    out.resize(size);
    char* at = out.data();
    for (const std::string_view word : words) {
        if (at != out.data()) {
            *at++ = ' ';
        }
        at = std::copy(word.begin(), word.end(), at);
    }
}

std::string_view Digits(char (&room)[16], int number) {
    const auto end = std::to_chars(room, std::end(room), number).ptr;
    return {room, static_cast<std::size_t>(end - room)};
}

} // namespace

void IndexEntry::JoinPending(std::string& out, const UnitHeaderFields& fields, int first) {
    char digits[16];
    JoinWords(out, {fields.Object, fields.Kind, fields.Name, Digits(digits, first)});
}

std::string_view IndexEntry::Close(std::string& room, std::string_view entry, int number) {
    char digits[16];
    JoinWords(room, {entry, Digits(digits, number)});
    return room;
}

int IndexEntry::NumberField(std::string_view entry, int n) {
    return ParseInteger(GetWordView(entry, n));
}

bool IndexEntry::OpensSection(std::string_view entry) {
    return GetWordView(entry, 2) == ",";
}

IndexEntry::UnitLines IndexEntry::LinesOf(std::string_view entry) {
    const auto [first, last] = TwoWordsView(entry, 4);
    const int firstLine = ParseInteger(first);
    return {firstLine, ParseInteger(last)};
}

IndexEntry::PlacedLines IndexEntry::PlacedLinesOf(std::string_view entry) {
    const auto [first, last] = TwoWordsView(entry, 4);
    const int firstLine = ParseInteger(first);
    const int lastLine = ParseInteger(last);
    // The sixth word is the first after the fifth, which is a number by now.
    const auto after = static_cast<std::size_t>(last.data() + last.size() - entry.data());
    return {firstLine, lastLine, ParseInteger(GetWordView(entry.substr(after), 1))};
}

} // namespace kelvane
