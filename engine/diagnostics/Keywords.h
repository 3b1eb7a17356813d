#pragma once

#include <cstdint>
#include <string_view>

namespace kelvane::diagnostics {

/// The words that shape a unit's structure, and the routine directives.
enum class Keyword : std::uint8_t {
    None,
    Begin,
    End,
    Asm,
    Case,
    Try,
    Record,
    Object,
    Class,
    Interface,
    DispInterface,
    Implementation,
    Procedure,
    Function,
    Constructor,
    Destructor,
    Operator,
    Property,
    Type,
    Const,
    Var,
    ThreadVar,
    ResourceString,
    Label,
    Uses,
    Exports,
    Unit,
    Program,
    Library,
    Initialization,
    Finalization,
    Of,
    Out,
    ConstRef,
    Generic,
    Forward,
    External,
    Directive, // any other routine directive: overload, inline, cdecl, ...
};

/// The keyword a name stands for, in any letter case, or None; name is not empty.
Keyword KeywordOf(std::string_view name);

} // namespace kelvane::diagnostics
