#pragma once

#include "LineList.h"
#include "SortJob.h"
#include "UnitFacts.h"

#include <functional>
#include <vector>

namespace kelvane::diagnostics {

/// A code unit as an order sees it: its lines in the input, and its place in the order that
/// counts as sorted (by object, kind and name, ties in input order).
struct OrderedUnit {
    int First = 0;
    int Last = 0;
    int Rank = 0;
    bool Section = false; // an initialization or finalization header opens it
};

/// The order of the code units that keeps what the compiler sees, as close to their ranks
/// as that allows. Units are given in input order and run one after another; the result
/// holds their positions in the order to write them.
/// - Code units joined by a routine, a comment or a missing blank line between them move as
///   one piece.
/// - A piece that holds an initialization, finalization or main block, a directive that
///   changes the compiler's state, a branch line of a conditional block that spans pieces,
///   or the implementation keyword stays where it stands; others sort only between such.
/// - A use of a watched name (ReadOrderFacts) keeps its side of each of its declarations.
/// - Of the pieces free to go next, the one holding the lowest rank goes.
std::vector<int> SafeOrder(const LineList& source, const std::vector<OrderedUnit>& units,
                           const UnitFacts& facts);

/// The safe order for a sort: it waits for the order facts of the source from facts,
/// which may read them there or hand over those read beside the sort.
class SafeIndexOrder : public IndexReorder {
public:
    using FactsOf = std::function<const UnitFacts&(const LineList& source)>;
    explicit SafeIndexOrder(FactsOf facts) : facts_(std::move(facts)) {}
    LineOrder NewOrder(const LineList& source, const LineList& index,
                       const ScanState& state) override;

private:
    FactsOf facts_;
};

} // namespace kelvane::diagnostics
