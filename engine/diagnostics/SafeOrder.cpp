#include "SafeOrder.h"

#include "IndexEntry.h"
#include "OrderCheck.h"
#include "Words.h"

#include <algorithm>
#include <numeric>
#include <queue>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace kelvane::diagnostics {
namespace {

class SafeOrderBuilder {
public:
    SafeOrderBuilder(const LineList& source, const std::vector<OrderedUnit>& units,
                     const UnitFacts& facts)
        : source_(source), units_(units), facts_(facts), count_(static_cast<int>(units.size())),
          reach_(units.size()), pinnedUnit_(units.size(), false) {
        std::iota(reach_.begin(), reach_.end(), 0);
    }

    std::vector<int> Run() {
        JoinUnits();
        PinUnits();
        FormPieces();
        KeepUsesOnTheirSide();
        return SmallestFirst();
    }

private:
    void JoinUnits();
    void PinUnits();
    void FormPieces();
    void KeepUsesOnTheirSide();
    std::vector<int> SmallestFirst();
    void EmitFreePieces(int first, int end, std::vector<int>& order) const;

    // The code unit that holds a line: -1 above the first, count_ from the end line on.
    int UnitAt(int line) const {
        if (count_ == 0) {
            return line < 0 ? -1 : 0;
        }
        if (line > units_.back().Last) {
            return count_;
        }
        const auto after =
            std::upper_bound(units_.begin(), units_.end(), line,
                             [](int at, const OrderedUnit& unit) { return at < unit.First; });
        return static_cast<int>(after - units_.begin()) - 1;
    }
    bool InUnit(int unit) const { return unit >= 0 && unit < count_; }
    // Text running from unit first into unit last ties them and all between together; text
    // that runs on outside the code units ties them to their place.
    void Join(int first, int last) {
        const bool anchored = first < 0 || last >= count_;
        first = std::max(first, 0);
        last = std::min(last, count_ - 1);
        if (first > last) {
            return;
        }
        reach_[static_cast<std::size_t>(first)] =
            std::max(reach_[static_cast<std::size_t>(first)], last);
        if (anchored) {
            Pin(first);
            Pin(last);
        }
    }
    void Pin(int unit) {
        if (InUnit(unit)) {
            pinnedUnit_[static_cast<std::size_t>(unit)] = true;
        }
    }
    bool BlankLine(int line) const {
        return line < 0 || line >= source_.Count() || IsBlankLine(source_.View(line));
    }

    const LineList& source_;
    const std::vector<OrderedUnit>& units_;
    const UnitFacts& facts_;
    int count_;
    std::vector<int> reach_; // by unit: the last unit joined to it from there on
    std::vector<bool> pinnedUnit_;
    std::vector<int> pieceOf_;            // by unit
    std::vector<int> pieceStart_;         // by piece: its first unit; then count_
    std::vector<bool> pinned_;            // by piece
    std::vector<int> stretchOf_;          // by piece: the first piece of the stretch it sorts in
    std::vector<std::vector<int>> after_; // by piece: the pieces that must follow it
    std::vector<int> waitingFor_;         // by piece: how many must come before it
};

void SafeOrderBuilder::JoinUnits() {
    for (const auto& [header, end] : facts_.Routines) {
        Join(UnitAt(header), UnitAt(end));
    }
    for (const auto& [open, close] : facts_.Comments) {
        Join(UnitAt(open), UnitAt(close));
    }
    // A routine that never ends takes in all that follows it, however it stands.
    if (facts_.OpenRoutine >= 0) {
        Join(UnitAt(facts_.OpenRoutine), count_);
    }
    // Read after other text than it follows now, a code unit would mean something else.
    for (const int header : facts_.HeadersInBlocks) {
        const int unit = UnitAt(header);
        if (InUnit(unit)) {
            Join(UnitAt(units_[static_cast<std::size_t>(unit)].First - 1), unit);
        }
    }
    // A code unit begins after a blank line when its header is found again: one that
    // follows text must keep following it, or a second sort cuts the units elsewhere.
    if (count_ > 0 && !BlankLine(units_.front().First - 1)) {
        Pin(0);
    }
    // A code unit with no lines of its own (a header whose walk went up into the one
    // above) stands with the code unit that holds its header. One that ends on a line that
    // is not blank gave the next its first line only because the walk from the next header
    // found no comment block with a blank line above it: the two stay together, and all that
    // stands above them stays above, or a second sort cuts the text elsewhere.
    for (int unit = 0; unit < count_; ++unit) {
        const OrderedUnit& lines = units_[static_cast<std::size_t>(unit)];
        if (lines.Last < lines.First) {
            Join(unit, unit + 1);
        } else if (!BlankLine(lines.Last)) {
            Join(unit, unit + 1);
            Pin(unit);
        }
    }
}

void SafeOrderBuilder::PinUnits() {
    for (const UnitFacts::StateDirective& directive : facts_.StateDirectives) {
        Pin(UnitAt(directive.Line));
    }
    // Such a section runs to "end.": what follows it in the input is its own text. The
    // text rules know a section by its header, the reader by its keyword.
    for (const auto& section : facts_.Sections) {
        Join(UnitAt(section.first), count_);
    }
    for (int unit = 0; unit < count_; ++unit) {
        if (units_[static_cast<std::size_t>(unit)].Section) {
            Join(unit, count_);
        }
    }
    // Code units above the implementation keyword are the interface's text.
    if (facts_.ImplementationKeyword >= 0) {
        Join(-1, UnitAt(facts_.ImplementationKeyword));
    }
    // Code units may trade places inside one branch of a block, but not across its lines.
    for (const UnitFacts::Conditional& block : facts_.Conditionals) {
        const int open = UnitAt(block.Open);
        const bool spans = UnitAt(block.Close) != open ||
                           std::any_of(block.Elses.begin(), block.Elses.end(),
                                       [&](int line) { return UnitAt(line) != open; });
        if (spans) {
            Pin(open);
            Pin(UnitAt(block.Close));
            for (const int line : block.Elses) {
                Pin(UnitAt(line));
            }
        }
    }
}

void SafeOrderBuilder::FormPieces() {
    pieceOf_.assign(static_cast<std::size_t>(count_), 0);
    for (int unit = 0; unit < count_;) {
        const int piece = static_cast<int>(pieceStart_.size());
        pieceStart_.push_back(unit);
        bool pinned = false;
        for (int last = unit; unit <= last; ++unit) {
            last = std::max(last, reach_[static_cast<std::size_t>(unit)]);
            pieceOf_[static_cast<std::size_t>(unit)] = piece;
            pinned = pinned || pinnedUnit_[static_cast<std::size_t>(unit)];
        }
        pinned_.push_back(pinned);
    }
    pieceStart_.push_back(count_);
    // A pinned piece stands alone; the free pieces between two sort among themselves.
    const std::size_t pieces = pinned_.size();
    stretchOf_.assign(pieces, 0);
    for (std::size_t piece = 0; piece < pieces; ++piece) {
        const bool continues = piece > 0 && !pinned_[piece] && !pinned_[piece - 1];
        stretchOf_[piece] = continues ? stretchOf_[piece - 1] : static_cast<int>(piece);
    }
}

// A use and a declaration in two pieces of one stretch keep the order they have: pieces
// in different stretches keep theirs anyway.
void SafeOrderBuilder::KeepUsesOnTheirSide() {
    std::unordered_map<std::uint64_t, std::vector<int>> declaredIn;
    for (const UnitFacts::Declaration& declaration : facts_.Declarations) {
        const int unit = UnitAt(declaration.Line);
        if (InUnit(unit)) {
            declaredIn[declaration.Hash].push_back(pieceOf_[static_cast<std::size_t>(unit)]);
        }
    }
    after_.assign(pinned_.size(), {});
    waitingFor_.assign(pinned_.size(), 0);
    std::unordered_set<std::uint64_t> kept;
    for (const UnitFacts::Use& use : facts_.Uses) {
        const int unit = UnitAt(use.Line);
        const auto declarations = declaredIn.find(use.Hash);
        if (!InUnit(unit) || declarations == declaredIn.end()) {
            continue;
        }
        const int usedIn = pieceOf_[static_cast<std::size_t>(unit)];
        for (const int declaredAt : declarations->second) {
            const int first = std::min(usedIn, declaredAt);
            const int second = std::max(usedIn, declaredAt);
            if (first == second || stretchOf_[static_cast<std::size_t>(first)] !=
                                       stretchOf_[static_cast<std::size_t>(second)]) {
                continue;
            }
            const auto edge =
                static_cast<std::uint64_t>(first) << 32 | static_cast<std::uint32_t>(second);
            if (kept.insert(edge).second) {
                after_[static_cast<std::size_t>(first)].push_back(second);
                ++waitingFor_[static_cast<std::size_t>(second)];
            }
        }
    }
}

std::vector<int> SafeOrderBuilder::SmallestFirst() {
    std::vector<int> order;
    order.reserve(units_.size());
    const int pieces = static_cast<int>(pinned_.size());
    for (int first = 0; first < pieces;) {
        int end = first + 1;
        while (end < pieces && stretchOf_[static_cast<std::size_t>(end)] == first) {
            ++end;
        }
        EmitFreePieces(first, end, order);
        first = end;
    }
    return order;
}

// Pieces first to end - 1, each after those it must follow, the lowest rank first.
void SafeOrderBuilder::EmitFreePieces(int first, int end, std::vector<int>& order) const {
    using Ready = std::pair<int, int>; // lowest rank, piece
    std::priority_queue<Ready, std::vector<Ready>, std::greater<>> ready;
    std::vector<int> waiting(waitingFor_.begin() + first, waitingFor_.begin() + end);
    const auto lowestRank = [&](int piece) {
        int lowest =
            units_[static_cast<std::size_t>(pieceStart_[static_cast<std::size_t>(piece)])].Rank;
        for (int unit = pieceStart_[static_cast<std::size_t>(piece)];
             unit < pieceStart_[static_cast<std::size_t>(piece) + 1]; ++unit) {
            lowest = std::min(lowest, units_[static_cast<std::size_t>(unit)].Rank);
        }
        return lowest;
    };
    for (int piece = first; piece < end; ++piece) {
        if (waiting[static_cast<std::size_t>(piece - first)] == 0) {
            ready.emplace(lowestRank(piece), piece);
        }
    }
    while (!ready.empty()) {
        const int piece = ready.top().second;
        ready.pop();
        for (int unit = pieceStart_[static_cast<std::size_t>(piece)];
             unit < pieceStart_[static_cast<std::size_t>(piece) + 1]; ++unit) {
            order.push_back(unit);
        }
        for (const int next : after_[static_cast<std::size_t>(piece)]) {
            if (--waiting[static_cast<std::size_t>(next - first)] == 0) {
                ready.emplace(lowestRank(next), next);
            }
        }
    }
}

} // namespace

std::vector<int> SafeOrder(const LineList& source, const std::vector<OrderedUnit>& units,
                           const UnitFacts& facts) {
    return SafeOrderBuilder(source, units, facts).Run();
}

LineOrder SafeIndexOrder::NewOrder(const LineList& source, const LineList& index,
                                   const ScanState& /*state*/) {
    const auto count = static_cast<std::size_t>(index.Count());
    const LineOrder counted = OrderThatCounts(index, 2);
    std::vector<int> rankOf(count);
    for (std::size_t rank = 0; rank < count; ++rank) {
        rankOf[counted[rank]] = static_cast<int>(rank);
    }
    std::vector<IndexEntry::UnitLines> lines(count);
    for (std::size_t at = 0; at < count; ++at) {
        lines[at] = IndexEntry::LinesOf(index.View(static_cast<int>(at)));
    }
    LineOrder inputOrder(count);
    std::iota(inputOrder.begin(), inputOrder.end(), 0U);
    // Code units with no lines of their own share their first line with the one that holds
    // them, and come before it.
    std::sort(inputOrder.begin(), inputOrder.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::tie(lines[a].first, lines[a].last, rankOf[a]) <
               std::tie(lines[b].first, lines[b].last, rankOf[b]);
    });
    std::vector<OrderedUnit> units;
    units.reserve(count);
    for (const std::uint32_t at : inputOrder) {
        units.push_back({lines[at].first, lines[at].last, rankOf[at],
                         IndexEntry::OpensSection(index.View(static_cast<int>(at)))});
    }
    LineOrder order;
    order.reserve(count);
    for (const int unit : SafeOrder(source, units, facts_(source))) {
        order.push_back(inputOrder[static_cast<std::size_t>(unit)]);
    }
    return order;
}

} // namespace kelvane::diagnostics
