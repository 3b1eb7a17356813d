#pragma once

#include "PascalTokens.h"

namespace kelvane::diagnostics {

/// What the reading of a unit's structure finds, in file order.
class StructureSink {
public:
    virtual ~StructureSink() = default;
    /// A name declared outside any routine: a type, constant, variable, label, resource
    /// string or enumeration value.
    virtual void Declared(const Token& name) = 0;
    /// The name of a routine outside any other, from its header.
    virtual void RoutineDeclared(const Token& name) = 0;
    /// A name of a class, record or object: a field, method or property.
    virtual void Member(const Token& name) = 0;
    /// A parameter, local declaration or nested routine of the routine being read.
    virtual void DeclaredLocally(const Token& name) = 0;
    /// A name that may refer to a declaration; never one written after a ".".
    virtual void Used(const Token& name) = 0;
    /// A name written after a ".": a member, or a routine of a unit named before it.
    virtual void UsedAfterDot(const Token& /*name*/) {}
    /// The name of a method whose body begins here, from "TFoo.Bar".
    virtual void MethodBody(const Token& /*name*/) {}
    /// A name in a conditional branch that is not read: what it declares or uses is unknown,
    /// but the branch may be the one compiled.
    virtual void Skipped(const Token& /*name*/) {}
    /// A compiler directive, also one in a conditional branch that is not read.
    virtual void Directive(const Token& directive) = 0;
    /// "initialization", "finalization", or the "begin" of a unit's main block.
    virtual void Section(const Token& keyword) = 0;
    /// A header's keyword in column one, met inside a routine or a type that began above
    /// it: what the lines above leave open decides how its text is read.
    virtual void HeaderInBlock(const Token& /*keyword*/) {}
    /// A routine outside any other, or a method, by name, whose header has the "inline"
    /// directive.
    virtual void InlineRoutine(const Token& /*name*/) {}
    /// A property's name, and a method it reads or writes it with.
    virtual void PropertyAccessor(const Token& /*property*/, const Token& /*accessor*/) {}
    /// A routine outside any other begins at its keyword, or ends at its final "end".
    virtual void RoutineBegins(const Token& keyword) = 0;
    virtual void RoutineEnds(const Token& end) = 0;
    /// The names Used may be told of, and where those passed over inside statements are
    /// noted (PascalTokens.h); by default every name. Asked once, before reading begins:
    /// the bits may be set as it goes on.
    virtual NameFilter UseFilter() { return {}; }
    /// The interface's uses clause or first declaration: a file included from here on may
    /// declare anything the interface can.
    virtual void InterfaceBody() {}
    /// The "implementation" keyword: the declarations above it are the interface's.
    virtual void Implementation(const Token& keyword) = 0;
};

/// Other directives change the compiler's state for the text after them (switches,
/// defines, modes); Inert ones do not: messages, regions, and files linked or bound in.
enum class DirectiveKind { Other, Open, Else, Close, Include, Inert };
/// The kind of a directive from its words after "$".
DirectiveKind KindOfDirective(std::string_view text);

/// Reads the tokens as a unit's declarations, routines and blocks, by keywords and
/// nesting, without checking the grammar; only the first branch of a conditional block is
/// read, so that both branches do not open a routine twice. Never fails: text that fits no
/// rule is passed over.
void ReadUnitStructure(PascalTokens& tokens, StructureSink& sink);

} // namespace kelvane::diagnostics
