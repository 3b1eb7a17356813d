#include "Diagnostics.h"
#include "NameSet.h"
#include "Regions.h"
#include "UnitFacts.h"

#include <algorithm>
#include <set>
#include <string>
#include <unordered_map>

namespace kelvane::diagnostics {
namespace {

std::string LineNumber(int line) {
    return std::to_string(line + 1);
}

class HazardCheck {
public:
    HazardCheck(const LineList& source, const UnitFacts& facts, const Regions& regions)
        : source_(source), facts_(facts), regions_(regions) {}

    std::vector<Diagnostic> Run() {
        Names();
        Conditionals();
        Routines();
        Comments();
        Sections();
        ImplementationKeyword();
        std::stable_sort(out_.begin(), out_.end(),
                         [](const Diagnostic& a, const Diagnostic& b) { return a.Line < b.Line; });
        return std::move(out_);
    }

private:
    void Names();
    void Conditionals();
    void Routines();
    void Comments();
    void Sections();
    void ImplementationKeyword();

    std::string Apart(int a, int b) const {
        return "the sort would put this line at sorted line " + LineNumber(regions_.SortedLine(a)) +
               " and line " + LineNumber(b) + " at sorted line " +
               LineNumber(regions_.SortedLine(b));
    }
    void Warn(int line, std::string text) {
        out_.push_back(
            Diagnostic{Severity::Warning, line, regions_.SortedLine(line), std::move(text)});
    }

    const LineList& source_;
    const UnitFacts& facts_;
    const Regions& regions_;
    std::vector<Diagnostic> out_;
};

// A name used in a code unit that the sort puts above every code unit declaring it. A
// declaration in the lines before the first code unit stays above every use.
void HazardCheck::Names() {
    struct Placed {
        int rank;
        int line;
        const UnitFacts::Declaration* declaration;
    };
    // Most declared names are never used where a sort could move a use above them: only
    // the used ones are placed.
    NameSet used;
    for (const UnitFacts::Use& use : facts_.Uses) {
        used.Insert(use.Hash);
    }
    std::unordered_map<std::uint64_t, Placed> earliest;
    std::unordered_map<std::uint64_t, int> firstInInput; // a use above it reaches another
    for (const UnitFacts::Declaration& declaration : facts_.Declarations) {
        if (!used.Contains(declaration.Hash)) {
            continue;
        }
        int& first = firstInInput.try_emplace(declaration.Hash, declaration.Line).first->second;
        first = std::min(first, declaration.Line);
        const int region = regions_.At(declaration.Line);
        if (region >= regions_.Count()) {
            continue;
        }
        const int rank = regions_.Rank(region);
        auto [at, added] =
            earliest.try_emplace(declaration.Hash, Placed{rank, declaration.Line, &declaration});
        if (!added && rank < at->second.rank) {
            at->second = Placed{rank, declaration.Line, &declaration};
        }
    }
    std::set<std::pair<int, std::uint64_t>> told; // one warning per name and code unit
    for (const UnitFacts::Use& use : facts_.Uses) {
        const int region = regions_.At(use.Line);
        const auto declaration = earliest.find(use.Hash);
        if (region < 0 || region >= regions_.Count() || declaration == earliest.end() ||
            use.Line <= firstInInput[use.Hash] ||
            regions_.Rank(region) >= declaration->second.rank ||
            !told.emplace(region, use.Hash).second) {
            continue;
        }
        const Placed& placed = declaration->second;
        const std::string name(source_.View(placed.line)
                                   .substr(static_cast<std::size_t>(placed.declaration->Column),
                                           static_cast<std::size_t>(placed.declaration->Length)));
        Warn(use.Line, "\"" + name + "\" would be used before it is declared: the sort " +
                           "puts this line at sorted line " +
                           LineNumber(regions_.SortedLine(use.Line)) +
                           " and its declaration (line " + LineNumber(placed.line) +
                           ") at sorted line " + LineNumber(regions_.SortedLine(placed.line)));
    }
}

// Code units that trade places inside one branch of a block leave its meaning alone; a
// branch line between them does not.
void HazardCheck::Conditionals() {
    for (const UnitFacts::Conditional& block : facts_.Conditionals) {
        bool enclosed = true;
        for (std::size_t branch = 0; branch <= block.Elses.size() && enclosed; ++branch) {
            const int from = branch == 0 ? block.Open : block.Elses[branch - 1];
            const int to = branch < block.Elses.size() ? block.Elses[branch] : block.Close;
            enclosed = regions_.Encloses(regions_.At(from), regions_.At(to));
        }
        if (enclosed) {
            continue;
        }
        const int far = regions_.At(block.Close) != regions_.At(block.Open) || block.Elses.empty()
                            ? block.Close
                            : block.Elses.back();
        Warn(block.Open, "the conditional block " + block.Directive +
                             " runs on into another code unit, to line " + LineNumber(far) + "; " +
                             Apart(block.Open, far));
    }
}

void HazardCheck::Routines() {
    for (const auto& [header, end] : facts_.Routines) {
        if (!regions_.KeptTogether(regions_.At(header), regions_.At(end))) {
            Warn(header, "the routine that begins here ends at line " + LineNumber(end) +
                             ", in another code unit; " + Apart(header, end));
        }
    }
}

void HazardCheck::Comments() {
    for (const auto& [open, close] : facts_.Comments) {
        if (!regions_.Encloses(regions_.At(open), regions_.At(close))) {
            Warn(open, "the comment that opens here closes at line " + LineNumber(close) +
                           ", in another code unit; " + Apart(open, close));
        }
    }
}

// Such a section runs to "end.": everything after it in the input must stay after it.
void HazardCheck::Sections() {
    for (const auto& [line, word] : facts_.Sections) {
        const int region = regions_.At(line);
        if (region < 0 || region >= regions_.Count() ||
            regions_.KeptTogether(region, regions_.Count())) {
            continue;
        }
        const std::string what =
            word == "begin" ? "the unit's main block" : "the " + word + " section";
        Warn(line, what + " would no longer be the last part before \"end.\": the sort puts " +
                       "this line at sorted line " + LineNumber(regions_.SortedLine(line)) +
                       ", with code units after it");
    }
}

// A code unit whose comment walk went up past the implementation keyword carries the end of
// the interface section and the keyword itself wherever the sort puts it.
void HazardCheck::ImplementationKeyword() {
    const int line = facts_.ImplementationKeyword;
    const int region = line < 0 ? -1 : regions_.At(line);
    if (region < 0 || region >= regions_.Count() || regions_.KeptTogether(-1, region)) {
        return;
    }
    const int first = regions_.FirstLine(region);
    Warn(first, "the code unit that begins here, above the \"implementation\" line (line " +
                    LineNumber(line) + "), takes the end of the interface section with it; " +
                    Apart(first, line));
}

} // namespace

std::vector<Diagnostic> FindCompileHazards(const LineList& source, const SortLayout& layout,
                                           const UnitFacts& facts) {
    const Regions regions(layout, facts.LineCount);
    return HazardCheck(source, facts, regions).Run();
}

std::vector<Diagnostic> FindCompileHazards(const LineList& source, const SortLayout& layout) {
    return FindCompileHazards(source, layout, ReadUnitFacts(source));
}

std::string FormatDiagnostic(const std::string& file, const Diagnostic& diagnostic) {
    return file + ":" + LineNumber(diagnostic.Line) +
           (diagnostic.Kind == Severity::Warning ? ": warning: " : ": note: ") + diagnostic.Text;
}

} // namespace kelvane::diagnostics
