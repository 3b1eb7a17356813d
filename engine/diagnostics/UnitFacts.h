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
        int OpenColumn;         // of the opening directive's words
        std::vector<int> Elses; // the lines of its {$ELSE} and {$ELSEIF} directives
        int Close;
    };

    int LineCount = 0;
    int ImplementationKeyword = -1; // the line of the "implementation" keyword, if any
    std::vector<Declaration> Declarations;
    std::vector<Use> Uses;
    std::vector<std::pair<int, int>> Routines; // header and final "end" of each outermost one
    int OpenRoutine = -1;                      // the header of one whose "end" never came, if any
    std::vector<std::pair<int, int>> Comments; // comments over more than one line
    std::vector<Conditional> Conditionals;     // closed ones, in the order they close
    std::vector<std::pair<int, std::string>> Sections; // "initialization", "finalization" or
                                                       // "begin" of a main block, lower case
    /// A directive whose effect reaches the text after it: a switch, define, mode or
    /// included file, or a conditional block that never closes.
    struct StateDirective {
        int Line;
        int Column; // of its words, after "{$" or "(*$"
    };
    std::vector<StateDirective> StateDirectives; // in line order
    /// Routines declared below the implementation keyword that a file included into the
    /// interface may declare too: not in Declarations.
    std::vector<Declaration> RoutinesPerhapsInInterface;
    /// The names of methods whose bodies begin below the implementation keyword.
    std::vector<Declaration> MethodBodies;
    /// Headers in column one read inside a routine or type that began above them.
    std::vector<int> HeadersInBlocks;
    /// The names of routines declared "inline", wherever: calls to them may compile to
    /// their body.
    std::vector<Declaration> InlineRoutines;
    /// A property read or written with a method: the property's name, and the method's.
    struct Accessor {
        Declaration Property;
        std::uint64_t Method;
    };
    std::vector<Accessor> PropertyAccessors;
    /// Names declared above the implementation keyword outside conditional blocks, once
    /// for each declaration.
    std::vector<std::uint64_t> InterfaceDeclarations;
    /// Names of Declarations that some name of the same ReadShape was read above, and that
    /// no record or class has as a member: only these can have a use above a declaration.
    std::vector<std::uint64_t> PerhapsUsedAbove;
    /// Whether Uses may lack uses of a declared name that an order must keep: one in a
    /// conditional branch that is not read, or one that a member of the same name hid.
    bool UsesLeftOut = false;
};

/// Reads the facts in one pass over the text, comments and strings skipped, names
/// compared without regard to letter case. Needs no sort, so it can run beside one.
UnitFacts ReadUnitFacts(const LineList& source);

/// The facts that an order of the code units must keep: those of ReadUnitFacts, but with
/// Uses holding every use of a name whose meaning depends on where the code units stand,
/// above its declarations too: a name declared only below the implementation keyword (or
/// given more declarations there than above it, as overloads), or an inline routine. A
/// member of the same name does not hide such a use. Reads the text twice, unless the first
/// reading found every such use already.
UnitFacts ReadOrderFacts(const LineList& source);
/// The same, always reading the text twice: the twin that ReadOrderFacts is tested against.
UnitFacts ReadOrderFactsTwice(const LineList& source);

/// Every use of the names of these declarations, above them too, that no parameter or local
/// declaration hides; names in conditional branches that are not read are left out. Reads
/// the text once more, passing over other names.
std::vector<UnitFacts::Use> ReadUsesOf(const LineList& source,
                                       const std::vector<UnitFacts::Declaration>& names);

} // namespace kelvane::diagnostics
