/*
 * Makes file names fit for one line of output. A name without control characters passes through
 * unchanged; otherwise the whole name is quoted and escaped byte by byte. In an engine's message,
 * the text after a known opening is compared with the given names, and only a matching name is
 * rewritten.
 */
#include "ShownName.h"

#include <algorithm>
#include <array>

namespace kelvane::cli {
namespace {

// Bytes from 0x80 up do not count, so UTF-8 letters alone never cause quoting.
bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

void AppendEscaped(std::string& out, unsigned char c) {
    static constexpr std::array<std::pair<char, char>, 9> kNamed = {{{'\a', 'a'},
                                                                     {'\b', 'b'},
                                                                     {'\t', 't'},
                                                                     {'\n', 'n'},
                                                                     {'\v', 'v'},
                                                                     {'\f', 'f'},
                                                                     {'\r', 'r'},
                                                                     {'"', '"'},
                                                                     {'\\', '\\'}}};
    const auto named = std::find_if(kNamed.begin(), kNamed.end(),
                                    [c](const auto& pair) { return pair.first == char(c); });
    // The quote and the backslash are matched here though they are no control characters: left
    // bare between the quotes, they would make the shown name ambiguous.
    if (named != kNamed.end()) {
        out += '\\';
        out += named->second;
    } else if (IsControl(c)) {
        out += '\\';
        // Always three octal digits, so 0x1b becomes \033 and a digit that follows in the name is
        // not read as part of the escape.
        out += char('0' + (c >> 6));
        out += char('0' + ((c >> 3) & 7));
        out += char('0' + (c & 7));
    } else {
        out += char(c);
    }
}

} // namespace

std::string ShownName(std::string_view name) {
    if (std::none_of(name.begin(), name.end(), [](char c) { return IsControl(c); })) {
        return std::string(name);
    }
    std::string shown = "\"";
    for (const char c : name) {
        AppendEscaped(shown, static_cast<unsigned char>(c));
    }
    return shown + '"';
}

// The engine names a file only right after the opening words of its message, so that a
// name is replaced there and nowhere else: the message's own line breaks stay.
std::string WithNameShown(const std::string& message, const std::vector<std::string>& names) {
    for (const std::string_view opening :
         {"Cannot open file ", "Cannot create file ", "The sorted file\n"}) {
        if (!message.starts_with(opening)) {
            continue;
        }
        for (const std::string& name : names) {
            // The comparison stops at the message's end, so a message shorter than the name does
            // not match.
            if (message.compare(opening.size(), name.size(), name) == 0) {
                return std::string(opening) + ShownName(name) +
                       message.substr(opening.size() + name.size());
            }
        }
    }
    return message;
}

} // namespace kelvane::cli
