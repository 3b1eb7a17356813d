#pragma once

#include "LineList.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kelvane::diagnostics {

/// What the compile hazards of a sort depend on, read from a unit's text before it is
/// sorted: the places of the text that a new order of its code units can break. Line
/// numbers are 0-based.
struct UnitFacts {
    /// A name declared below the implementation keyword, outside any routine.
    struct Declaration {
        std::uint64_t Hash;
        int Line;
        int Column; // where the name stands on its line, and its length
        int Length;
    };
    /// A use of such a name, below one of its declarations and not hidden by a parameter,
    /// a local declaration or a member of the same name.
    struct Use {
        std::uint64_t Hash;
        int Line;
    };
    /// A conditional block: its opening directive's words, and its branch lines.
    struct Conditional {
        std::string Directive; // as written, "{$IFDEF X}" or "(*$IFDEF X*)"
        int Open;
        int LastElse; // -1 when it has no {$ELSE} or {$ELSEIF}
        int Close;
    };

    int LineCount = 0;
    int ImplementationKeyword = -1; // the line of the "implementation" keyword, if any
    std::vector<Declaration> Declarations;
    std::vector<Use> Uses;
    std::vector<std::pair<int, int>> Routines; // header and final "end" of each outermost one
    std::vector<std::pair<int, int>> Comments; // comments over more than one line
    std::vector<Conditional> Conditionals;     // closed ones, in the order they close
    std::vector<std::pair<int, std::string>> Sections; // "initialization", "finalization" or
                                                       // "begin" of a main block, lower case
};

/// Reads the facts in one pass over the text, comments and strings skipped, names
/// compared without regard to letter case. Needs no sort, so it can run beside one.
UnitFacts ReadUnitFacts(const LineList& source);

} // namespace kelvane::diagnostics
