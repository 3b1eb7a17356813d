#pragma once

// Checks shared by the fuzz target, the robustness tests and the real-units run. They are
// written apart from LineList on purpose: a fault in the engine's own splitting or writing
// must not be able to hide itself by being used to check its own output.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::check {

/// The lines a file holds: CR LF, a lone CR and a lone LF each end one line; a last line
/// without a break still counts; a final break adds no empty line; a NUL byte is part of
/// its line.
inline std::vector<std::string_view> SplitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = std::min(bytes.find_first_of("\r\n", at), bytes.size());
        lines.push_back(bytes.substr(at, end - at));
        at = end;
        if (at < bytes.size() && bytes[at] == '\r') {
            ++at;
        }
        if (at < bytes.size() && bytes[at] == '\n') {
            ++at;
        }
    }
    return lines;
}

/// The line break a written file ends its lines with: the one the input uses between all its
/// lines (CR LF, LF or CR), or CR LF when it mixes them or has none.
inline std::string_view WrittenBreak(std::string_view input) {
    bool crLf = false;
    bool lf = false;
    bool cr = false;
    for (std::size_t at = input.find_first_of("\r\n"); at != std::string_view::npos;
         at = input.find_first_of("\r\n", at + 1)) {
        if (input[at] == '\r' && at + 1 < input.size() && input[at + 1] == '\n') {
            crLf = true;
            ++at;
        } else {
            (input[at] == '\r' ? cr : lf) = true;
        }
    }
    if (crLf + lf + cr != 1) {
        return "\r\n";
    }
    return crLf ? "\r\n" : lf ? "\n" : "\r";
}

/// The lines of a written file, which must be each line followed by lineBreak and nothing
/// else (no NUL byte either: a file holding one is never written); nullopt when it is not
/// laid out that way.
inline std::optional<std::vector<std::string_view>> SplitLinesEndedBy(std::string_view bytes,
                                                                      std::string_view lineBreak) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find_first_of(std::string_view("\r\n\0", 3), at);
        if (end == std::string_view::npos || bytes.substr(end, lineBreak.size()) != lineBreak) {
            return std::nullopt;
        }
        lines.push_back(bytes.substr(at, end - at));
        at = end + lineBreak.size();
    }
    return lines;
}

/// Empty when `output` is exactly the lines of `input` rearranged, each followed by the
/// input's WrittenBreak; otherwise what is wrong with it.
inline std::string RearrangementProblem(std::string_view input, std::string_view output) {
    std::vector<std::string_view> in = SplitLines(input);
    std::optional<std::vector<std::string_view>> out =
        SplitLinesEndedBy(output, WrittenBreak(input));
    if (!out) {
        return "the output is not lines each followed by the input's line break";
    }
    if (in.size() != out->size()) {
        return "the output has " + std::to_string(out->size()) + " lines, the input " +
               std::to_string(in.size());
    }
    std::sort(in.begin(), in.end());
    std::sort(out->begin(), out->end());
    const auto [a, b] = std::mismatch(in.begin(), in.end(), out->begin());
    if (a != in.end()) {
        return "the line \"" + std::string(*a) + "\" of the input is not matched by the output";
    }
    return {};
}

/// The input's lines each followed by lineBreak.
inline std::string LinesEndedBy(std::string_view input, std::string_view lineBreak) {
    std::string text;
    for (const std::string_view line : SplitLines(input)) {
        text.append(line).append(lineBreak);
    }
    return text;
}

/// The text form of the input's lines, as the size check measures it.
inline std::string CrLfText(std::string_view input) {
    return LinesEndedBy(input, "\r\n");
}

/// What an unchanged sort writes: the input's lines, each followed by its WrittenBreak.
inline std::string WrittenText(std::string_view input) {
    return LinesEndedBy(input, WrittenBreak(input));
}

inline bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

inline bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

/// True when `message` is one of the engine's failure texts, with the file names it can
/// carry being `input` (for opening) and `output` (for creating).
inline bool IsEngineFailure(std::string_view message, std::string_view input,
                            std::string_view output) {
    if (StartsWith(message, "List index out of bounds (") && EndsWith(message, ")")) {
        const std::string_view number = message.substr(26, message.size() - 27);
        const std::string_view digits = StartsWith(number, "-") ? number.substr(1) : number;
        return !digits.empty() && digits.size() < 12 &&
               digits.find_first_not_of("0123456789") == std::string_view::npos;
    }
    if (StartsWith(message, "'") && EndsWith(message, "' is not a valid integer value")) {
        return message.size() >= 31;
    }
    return message == "Cannot open file " + std::string(input) ||
           message == "Cannot create file " + std::string(output) ||
           message == "Stream write error" || message == "Unable to insert a line" ||
           message == "No line beginning with \"end.\" was found";
}

/// The failure's kind without the parts that vary from file to file, for tallies.
inline std::string FailureKind(std::string_view message) {
    for (const std::string_view kind : {"Cannot open file", "Cannot create file"}) {
        if (StartsWith(message, kind)) {
            return std::string(kind) + " ...";
        }
    }
    if (EndsWith(message, "' is not a valid integer value")) {
        return message == "'' is not a valid integer value" ? std::string(message)
                                                            : "'...' is not a valid integer value";
    }
    return std::string(message);
}

} // namespace kelvane::check
