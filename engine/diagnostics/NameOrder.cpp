/*
 * Finds names whose use would end up above their declaration once the code units are sorted.
 * Declared and MaybeTooEarly gather declarations and doubtful uses as the source is read
 * downwards, and Report tests those uses again when all declarations are in. Both tests compare
 * ranks, the sorted places of code units.
 */
#include "NameOrder.h"

#include <algorithm>
#include <set>
#include <utility>

namespace kelvane::diagnostics {

void NameOrder::Declared(const Token& name) {
    const int region = regions_.At(name.Line);
    if (region < 0) {
        fixed_.insert(name.Hash);
        return;
    }
    if (region >= regions_.Count()) {
        return;
    }
    const int rank = regions_.Rank(region);
    auto [at, added] = declared_.try_emplace(name.Hash);
    // The lowest rank wins, since one declaration at or above the use is enough: with declarations
    // at ranks 5 and 2, rank 2 is kept and a use at rank 3 is not reported.
    if (added || rank < at->second.rank) {
        at->second = Declaration{std::string(name.Text), name.Line, rank};
    }
    filter_[(name.Hash >> 6) % kFilterWords] |= std::uint64_t{1} << (name.Hash & 63);
}

void NameOrder::MaybeTooEarly(const Token& name) {
    const int region = regions_.At(name.Line);
    if (region < 0 || region >= regions_.Count()) {
        return;
    }
    // Only a use below a declaration in the input can be the name declared there: one
    // above it refers to something else that the unit sees.
    const auto declaration = declared_.find(name.Hash);
    if (declaration == declared_.end() || regions_.Rank(region) >= declaration->second.rank ||
        fixed_.contains(name.Hash) || members_.contains(name.Hash) ||
        std::find(locals_.begin(), locals_.end(), name.Hash) != locals_.end()) {
        return;
    }
    // Only a candidate, as a later declaration may still lower the rank or make the name fixed.
    // Locals have to be tested now, because they are forgotten when their routine ends.
    uses_.push_back(Use{name.Hash, name.Line, region});
}

void NameOrder::Report(std::vector<Diagnostic>& out) const {
    std::set<std::pair<int, std::uint64_t>> told;
    for (const Use& use : uses_) {
        const Declaration& declaration = declared_.at(use.hash);
        if (regions_.Rank(use.region) >= declaration.rank || fixed_.contains(use.hash) ||
            !told.emplace(use.region, use.hash).second) {
            continue;
        }
        const int sortedUse = regions_.SortedLine(use.line);
        const int sortedDeclaration = regions_.SortedLine(declaration.line);
        out.push_back(Diagnostic{
            Severity::Warning, use.line, sortedUse,
            "\"" + declaration.name + "\" would be used before it is declared: the sort puts " +
                "this line at sorted line " + std::to_string(sortedUse + 1) +
                " and its declaration (line " + std::to_string(declaration.line + 1) +
                ") at sorted line " + std::to_string(sortedDeclaration + 1)});
    }
}

} // namespace kelvane::diagnostics
