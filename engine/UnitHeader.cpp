#include "SortEngine.h"
#include "Words.h"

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

} // namespace

void ParseUnitHeader(ScanState& state, std::string_view line) {
    std::string text;
    // Initialization and finalization are given a kind that sorts before every routine
    // and a closing ";" so that the cut keeps their whole line.
    if (StartsWithFolded(line, "INITIALIZATION") || StartsWithFolded(line, "FINALIZATION")) {
        text.reserve(line.size() + 3);
        text.append(", ").append(line).append(";");
    } else {
        text.assign(line);
    }
    state.UnitKind = GetWord(text, 1);
    std::string cut(CutHeader(text));
    if (const auto dot = cut.find('.'); dot != std::string::npos) {
        cut[dot] = ' ';
        state.ObjectName = GetWord(cut, 2);
        state.UnitName = GetWord(cut, 3);
    } else {
        state.ObjectName = ".";
        state.UnitName = GetWord(cut, 2);
    }
    state.PendingEntry = state.ObjectName + " " + state.UnitKind + " " + state.UnitName + " " +
                         std::to_string(state.UnitStart);
}

} // namespace kelvane
