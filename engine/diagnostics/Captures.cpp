#include "HazardsFound.h"
#include "NameSet.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace kelvane::diagnostics {
namespace {

// The declarations the sort could move above a use that reaches something else today: the
// unit's own name, declared below the implementation keyword more often than above it,
// that some code unit above it in the input follows in the sorted file. Only a name read
// above its declaration can have such a use.
std::vector<UnitFacts::Declaration> CaptureCandidates(const UnitFacts& facts,
                                                      const Regions& regions) {
    if (facts.PerhapsUsedAbove.empty() || regions.Count() == 0) {
        return {};
    }
    NameSet perhaps;
    for (const std::uint64_t hash : facts.PerhapsUsedAbove) {
        perhaps.Insert(hash);
    }
    std::unordered_map<std::uint64_t, int> balance;
    for (const UnitFacts::Declaration& declaration : facts.Declarations) {
        if (perhaps.Contains(declaration.Hash)) {
            ++balance[declaration.Hash];
        }
    }
    for (const std::uint64_t hash : facts.InterfaceDeclarations) {
        if (const auto at = balance.find(hash); at != balance.end()) {
            --at->second;
        }
    }
    // The highest rank of the code units above each one.
    std::vector<int> highestAbove(static_cast<std::size_t>(regions.Count()), -1);
    for (int region = 1; region < regions.Count(); ++region) {
        highestAbove[static_cast<std::size_t>(region)] =
            std::max(highestAbove[static_cast<std::size_t>(region) - 1], regions.Rank(region - 1));
    }
    std::vector<UnitFacts::Declaration> candidates;
    for (const UnitFacts::Declaration& declaration : facts.Declarations) {
        const int region = regions.At(declaration.Line);
        const auto counted = balance.find(declaration.Hash);
        if (counted != balance.end() && counted->second > 0 && region >= 0 &&
            region < regions.Count() &&
            highestAbove[static_cast<std::size_t>(region)] > regions.Rank(region)) {
            candidates.push_back(declaration);
        }
    }
    return candidates;
}

} // namespace

// A use above every declaration of the name in the unit reaches another one today: one
// the unit imports, or the interface's overload. Once the sort puts a declaration of the
// unit's own above it, the compiler may take that one instead, and the unit still compiles.
std::vector<Diagnostic> FindCaptures(const LineList& source, const UnitFacts& facts,
                                     const Regions& regions) {
    const std::vector<UnitFacts::Declaration> candidates = CaptureCandidates(facts, regions);
    if (candidates.empty()) {
        return {};
    }
    std::vector<Diagnostic> out;
    std::unordered_map<std::uint64_t, int> firstDeclared;
    for (const UnitFacts::Declaration& declaration : facts.Declarations) {
        const auto [at, added] = firstDeclared.try_emplace(declaration.Hash, declaration.Line);
        at->second = added ? at->second : std::min(at->second, declaration.Line);
    }
    // Of each name, the candidate the sort puts highest: a use it stays below is below all.
    std::unordered_map<std::uint64_t, const UnitFacts::Declaration*> highest;
    for (const UnitFacts::Declaration& candidate : candidates) {
        const auto [at, added] = highest.try_emplace(candidate.Hash, &candidate);
        if (!added && regions.SortedLine(candidate.Line) < regions.SortedLine(at->second->Line)) {
            at->second = &candidate;
        }
    }
    std::set<std::pair<int, std::uint64_t>> told; // one warning per name and code unit
    for (const UnitFacts::Use& use : ReadUsesOf(source, candidates)) {
        const int region = regions.At(use.Line);
        if (region < 0 || region >= regions.Count() || use.Line > firstDeclared[use.Hash]) {
            continue;
        }
        const UnitFacts::Declaration* const above = highest[use.Hash];
        if (regions.SortedLine(above->Line) > regions.SortedLine(use.Line) ||
            !told.emplace(region, use.Hash).second) {
            continue;
        }
        const std::string name(source.View(above->Line)
                                   .substr(static_cast<std::size_t>(above->Column),
                                           static_cast<std::size_t>(above->Length)));
        out.push_back(MakeDiagnostic(
            Severity::Warning, use.Line, regions.SortedLine(use.Line),
            "\"" + name + "\" here would reach the unit's own \"" + name + "\" (line " +
                LineNumber(above->Line) +
                ") instead of the one it reaches today: the sort puts this line at " +
                "sorted line " + LineNumber(regions.SortedLine(use.Line)) +
                " and that declaration at sorted line " +
                LineNumber(regions.SortedLine(above->Line))));
    }
    return out;
}

} // namespace kelvane::diagnostics
