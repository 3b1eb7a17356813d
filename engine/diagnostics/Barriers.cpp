#include "HazardsFound.h"
#include "PascalTokens.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string_view>

namespace kelvane::diagnostics {
namespace {

std::string UpperWord(std::string_view text, std::size_t& at) {
    std::string word;
    for (; at < text.size() && ((text[at] >= 'a' && text[at] <= 'z') ||
                                (text[at] >= 'A' && text[at] <= 'Z') || text[at] == '_');
         ++at) {
        word.push_back(text[at] >= 'a' ? static_cast<char>(text[at] - 'a' + 'A') : text[at]);
    }
    return word;
}

void SkipSpaces(std::string_view text, std::size_t& at) {
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
}

// A directive's words, between "{$" or "(*$" and its close, and whether braces hold them.
struct DirectiveWords {
    std::string_view Words;
    bool Braces;
};
DirectiveWords WordsOf(const LineList& source, const UnitFacts::StateDirective& directive) {
    const std::string_view line = source.View(directive.Line);
    const auto column = static_cast<std::size_t>(directive.Column);
    const bool braces = column >= 2 && line[column - 2] == '{';
    const std::string_view words = line.substr(std::min(column, line.size()));
    return {words.substr(0, braces ? words.find('}') : words.find("*)")), braces};
}

// The switches that one code unit's directives set, each with the settings given it.
class SwitchSettings {
public:
    // False for a directive that is more than switches: a define, a mode, an included file.
    bool Add(std::string_view words) {
        std::size_t at = 0;
        for (;;) {
            SkipSpaces(words, at);
            const std::string name = UpperWord(words, at);
            SkipSpaces(words, at);
            const std::size_t settingAt = at;
            const std::string setting = at < words.size() && (words[at] == '+' || words[at] == '-')
                                            ? std::string(1, words[at++])
                                            : UpperWord(words, at);
            const bool on = setting == "+" || setting == "ON";
            if (name.empty() || (!on && setting != "-" && setting != "OFF") || at == settingAt) {
                return false;
            }
            settings_[name] |= on ? 1U : 2U;
            SkipSpaces(words, at);
            if (at == words.size()) {
                return true;
            }
            if (words[at++] != ',') {
                return false;
            }
        }
    }
    // Whether every switch was set both ways: set, and set back.
    bool AllSetBack() const {
        for (const auto& [name, given] : settings_) {
            if (given != 3U) {
                return false;
            }
        }
        return true;
    }

private:
    std::map<std::string, unsigned> settings_;
};

// A code unit that pushes the settings and pops them, or sets a switch and sets it back,
// leaves the code after it as it found it, wherever it stands; so does one whose switches
// only turn the compiler's messages off or on.
bool LeavesTheSettingsAsFound(const LineList& source,
                              const std::vector<UnitFacts::StateDirective>& directives,
                              std::size_t first, std::size_t end) {
    int pushed = 0;
    SwitchSettings switches;
    for (std::size_t i = first; i < end; ++i) {
        const std::string_view words = WordsOf(source, directives[i]).Words;
        std::size_t at = 0;
        const std::string word = UpperWord(words, at);
        if (word == "WARNINGS" || word == "HINTS" || word == "NOTES" || word == "WARN") {
            continue; // what the compiler says, not what it makes
        }
        if (word == "PUSH") {
            ++pushed;
        } else if (word == "POP") {
            if (pushed-- == 0) {
                return false;
            }
        } else if (pushed == 0 && !switches.Add(words)) {
            return false;
        }
    }
    return pushed == 0 && switches.AllSetBack();
}

// For each code unit, the one above it that the sort puts lowest, and the one below it
// that the sort puts highest: a code unit moves across another only if across one of these.
struct FarthestMoved {
    explicit FarthestMoved(const Regions& regions)
        : lowestAbove(static_cast<std::size_t>(regions.Count()), -1),
          highestBelow(static_cast<std::size_t>(regions.Count()), -1) {
        const int count = regions.Count();
        for (int region = 1; region < count; ++region) {
            const int before = lowestAbove[static_cast<std::size_t>(region) - 1];
            lowestAbove[static_cast<std::size_t>(region)] =
                before >= 0 && regions.Rank(before) > regions.Rank(region - 1) ? before
                                                                               : region - 1;
        }
        for (int region = count - 2; region >= 0; --region) {
            const int after = highestBelow[static_cast<std::size_t>(region) + 1];
            highestBelow[static_cast<std::size_t>(region)] =
                after >= 0 && regions.Rank(after) < regions.Rank(region + 1) ? after : region + 1;
        }
    }
    std::vector<int> lowestAbove;  // by code unit; -1 for none
    std::vector<int> highestBelow; // by code unit; -1 for none
};

} // namespace

// The compiler reads a unit from the top: a switch, a define or an included file applies to
// the code after it, so a code unit moved across it is compiled otherwise, and the sorted
// unit may still compile.
std::vector<Diagnostic> FindBarriersCrossed(const LineList& source, const UnitFacts& facts,
                                            const Regions& regions) {
    std::vector<Diagnostic> out;
    const std::vector<UnitFacts::StateDirective>& directives = facts.StateDirectives;
    std::unique_ptr<FarthestMoved> moved;
    for (std::size_t first = 0, end = 0; first < directives.size(); first = end) {
        const int region = regions.At(directives[first].Line);
        for (end = first + 1; end < directives.size() && regions.At(directives[end].Line) == region;
             ++end) {
        }
        if (region < 0 || region >= regions.Count()) {
            continue;
        }
        if (!moved) {
            moved = std::make_unique<FarthestMoved>(regions);
        }
        const int above = moved->lowestAbove[static_cast<std::size_t>(region)];
        const int below = moved->highestBelow[static_cast<std::size_t>(region)];
        const bool downwards = above >= 0 && regions.Rank(above) > regions.Rank(region);
        const bool upwards = below >= 0 && regions.Rank(below) < regions.Rank(region);
        if ((!downwards && !upwards) || LeavesTheSettingsAsFound(source, directives, first, end)) {
            continue;
        }
        const int line = regions.FirstLine(downwards ? above : below);
        const DirectiveWords words = WordsOf(source, directives[first]);
        out.push_back(MakeDiagnostic(
            Severity::Warning, directives[first].Line, regions.SortedLine(directives[first].Line),
            "the directive " + ShownDirective(words.Words, words.Braces) +
                " changes how the code after it compiles, and the sort "
                "moves code units across it: the one at line " +
                LineNumber(line) + " would stand " + (downwards ? "below" : "above") +
                " it, at sorted line " + LineNumber(regions.SortedLine(line))));
    }
    return out;
}

} // namespace kelvane::diagnostics
