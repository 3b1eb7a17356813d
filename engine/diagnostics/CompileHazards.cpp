#include "Diagnostics.h"
#include "EngineError.h"
#include "HazardsFound.h"
#include "NameSet.h"
#include "OrderCheck.h"
#include "Regions.h"
#include "SortCommand.h"
#include "SortOutput.h"
#include "UnitFacts.h"
#include "Words.h"

#include <algorithm>
#include <set>
#include <string>
#include <unordered_map>

namespace kelvane::diagnostics {
namespace {

// The sorted file of a layout, sorted again in memory: why that sort would not give the
// same order, or null when it would.
const char* SecondSortFailure(const LineList& source, const SortLayout& layout) {
    LineList sorted;
    sorted.AddLines(source, 0, layout.FirstUnitStart - 1);
    for (const PlacedUnit& unit : layout.Units) {
        sorted.AddLines(source, unit.First, unit.Last);
    }
    sorted.AddLines(source, layout.EndLine, source.Count() - 1);
    LineList index;
    LineList again;
    ScanState state;
    SortReporter quiet;
    CapturedOutput nowhere(false);
    SortJob job{sorted, index, again, state, "", quiet, &nowhere};
    try {
        if (SortCommand(job) != SortOutcome::Written) {
            return "a second sort would refuse the sorted file";
        }
    } catch (const EngineError&) {
        return "a second sort would refuse the sorted file";
    }
    return StandsInOrder(sorted, index, state)
               ? nullptr
               : "a second sort would cut the sorted file into other code units, and --check "
                 "would fail on it";
}

class HazardCheck {
public:
    HazardCheck(const LineList& source, const SortLayout& layout, const UnitFacts& facts,
                const Regions& regions)
        : source_(source), layout_(layout), facts_(facts), regions_(regions) {}

    std::vector<Diagnostic> Run() {
        Names();
        Append(FindCaptures(source_, facts_, regions_));
        Append(FindBarriersCrossed(source_, facts_, regions_));
        Conditionals();
        Routines();
        Comments();
        Sections();
        ImplementationKeyword();
        SecondSort();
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
    void SecondSort();
    int PartedFromTheLineBelow(int line) const;

    std::string Apart(int a, int b) const {
        return "the sort would put this line at sorted line " + LineNumber(regions_.SortedLine(a)) +
               " and line " + LineNumber(b) + " at sorted line " +
               LineNumber(regions_.SortedLine(b));
    }
    void Append(std::vector<Diagnostic> found) {
        out_.insert(out_.end(), std::make_move_iterator(found.begin()),
                    std::make_move_iterator(found.end()));
    }
    void Warn(int line, std::string text) {
        out_.push_back(
            MakeDiagnostic(Severity::Warning, line, regions_.SortedLine(line), std::move(text)));
    }

    const LineList& source_;
    const SortLayout& layout_;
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

// A code unit gives the next its first line only by standing on a blank line; after a line
// that is not blank, the walk of a second sort goes up past it, and may cut the sorted file
// into other code units. Where the sort parts such a line from the one below it, the sorted
// file is sorted again to see: rare, so it costs nothing on most units.
void HazardCheck::SecondSort() {
    int parted = PartedFromTheLineBelow(layout_.FirstUnitStart - 1);
    for (std::size_t unit = 0; unit < layout_.Units.size() && parted < 0; ++unit) {
        const PlacedUnit& lines = layout_.Units[unit];
        if (lines.Last >= lines.First) {
            parted = PartedFromTheLineBelow(lines.Last);
        }
    }
    if (parted < 0) {
        return;
    }
    const char* const failure = SecondSortFailure(source_, layout_);
    if (failure != nullptr) {
        Warn(parted, std::string("no blank line follows this line, and the sort puts line ") +
                         LineNumber(parted + 1) + " away from it, at sorted line " +
                         LineNumber(regions_.SortedLine(parted + 1)) + ": " + failure);
    }
}

int HazardCheck::PartedFromTheLineBelow(int line) const {
    const bool parted = line >= 0 && line + 1 < source_.Count() &&
                        !IsBlankLine(source_.View(line)) &&
                        regions_.SortedLine(line + 1) != regions_.SortedLine(line) + 1;
    return parted ? line : -1;
}

} // namespace

std::vector<Diagnostic> FindCompileHazards(const LineList& source, const SortLayout& layout,
                                           const UnitFacts& facts) {
    const Regions regions(layout, facts.LineCount);
    return HazardCheck(source, layout, facts, regions).Run();
}

std::vector<Diagnostic> FindCompileHazards(const LineList& source, const SortLayout& layout) {
    return FindCompileHazards(source, layout, ReadUnitFacts(source));
}

} // namespace kelvane::diagnostics
