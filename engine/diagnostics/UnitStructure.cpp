/*
 * Reads Pascal tokens by keyword and nesting alone and tells a StructureSink what they declare,
 * use, open and close. Step takes one token and picks a handler by the innermost open block:
 * DeclarationStep when none is open, RecordStep inside a type, CodeStep inside statements. The
 * handlers share stack_, the open blocks, and routines_, which Pop counts down as routine bodies
 * close. Flags such as midDeclaration_ and memberNext_ carry meaning from one token to the next
 * until a name or a ";" settles them. KindOfDirective stands apart and sorts a directive by its
 * text.
 */
#include "UnitStructure.h"

#include "StructureReader.h"

#include <string>

namespace kelvane::diagnostics {
namespace {

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// "read" or "write" before a property's accessor, in any letter case.
bool IsAccessorWord(std::string_view word) {
    if (word.size() != 4 && word.size() != 5) {
        return false;
    }
    std::string upper(word);
    for (char& c : upper) {
        c = Upper(c);
    }
    return upper == "READ" || upper == "WRITE";
}

} // namespace

void StructureReader::Step(const Token& token) {
    if (token.Kind == TokenKind::Symbol) {
        SymbolStep(token);
        return;
    }
    if (token.Kind != TokenKind::Name) {
        return;
    }
    const Keyword keyword = token.Word;
    // Told before the token is handled, as CodeStep may clear the open blocks for this same token.
    // An empty stack with routines_ above zero still counts as inside: a header has been read and
    // its body has not opened yet.
    if (token.Column == 0 && (IsRoutineKeyword(keyword) || keyword == Keyword::Class) &&
        (!stack_.empty() || routines_ > 0)) {
        sink_.HeaderInBlock(token);
    }
    if (stack_.empty()) {
        DeclarationStep(token, keyword);
        return;
    }
    switch (stack_.back()) {
    case Block::Asm:
    case Block::AsmBody:
        // No word opens a block within asm text, so the first "end" is the one that closes it.
        if (keyword == Keyword::End) {
            Pop(token);
        }
        break;
    case Block::Record:
        RecordStep(token, keyword);
        break;
    default:
        CodeStep(token, keyword);
        break;
    }
}

void StructureReader::SymbolStep(const Token& token) {
    // A ";" that fails this test has a block open, so back() below is never called on an empty
    // stack. Inside a type, method_ outlives the ";" on purpose: in "procedure Draw; inline;" the
    // directive comes after it.
    if (token.Is(';') && stack_.empty()) {
        midDeclaration_ = false;
    } else if (token.Is(';') && stack_.back() == Block::Record) {
        memberNext_ = false;
        property_ = Token{};
        accessorNext_ = false;
    }
}

void StructureReader::CodeStep(const Token& token, Keyword keyword) {
    switch (keyword) {
    case Keyword::Begin:
    case Keyword::Case:
    case Keyword::Try:
        // Each of these words has its own "end". As Code rather than Body, the block closes
        // without ending a routine: in a routine's "begin try ... end; end" only the last "end"
        // lowers routines_.
        Push(Block::Code);
        break;
    case Keyword::Asm:
        Push(Block::Asm);
        break;
    case Keyword::End:
        Pop(token);
        break;
    case Keyword::Initialization:
    case Keyword::Finalization:
        StartSection(token);
        break;
    case Keyword::Procedure:
    case Keyword::Function:
    case Keyword::Constructor:
    case Keyword::Destructor:
        // No statement begins with these words: a header in column one means the blocks
        // were misread, and reading goes on from this header.
        if (token.Column == 0) {
            // Both go together: a count left above zero would keep Pop from reporting RoutineEnds
            // at the end of the routine that starts here.
            stack_.clear();
            routines_ = 0;
            ReadHeader(token);
        }
        break;
    default:
        Use(token);
        break;
    }
}

void StructureReader::RecordStep(const Token& token, Keyword keyword) {
    if (keyword == Keyword::End) {
        Pop(token);
    } else if (OpensType(keyword, Members::MayFollow)) {
        // A nested type gets its own block, so that its "end" does not close the outer one.
        Push(Block::Record);
    } else if (IsRoutineKeyword(keyword) || keyword == Keyword::Property) {
        memberNext_ = true;
        methodNext_ = keyword != Keyword::Property;
        propertyNext_ = keyword == Keyword::Property;
        // Forgotten here, so that a later "inline" is not credited to the method before.
        method_ = Token{};
    } else if (keyword == Keyword::Directive && method_.Kind == TokenKind::Name &&
               IsInline(token.Text)) {
        sink_.InlineRoutine(method_);
    } else if (property_.Kind == TokenKind::Name && IsAccessorWord(token.Text)) {
        // In "property Count: Integer read GetCount write SetCount;" Count is property_, "read"
        // sets this flag, and GetCount is then reported as accessor and as use; "write" does the
        // same for SetCount.
        accessorNext_ = true;
    } else if (keyword == Keyword::None || keyword == Keyword::Directive) {
        const Token& next = Peek(0);
        // In "X, Y: Integer;" the "," and ":" mark X and Y as members, while Integer, before ";",
        // is a use. After a routine or property keyword the first name counts whatever follows it.
        if (memberNext_ || next.Is(':') || next.Is(',')) {
            sink_.Member(token);
            if (methodNext_ && memberNext_) {
                method_ = token; // its parameters are read as members after it
            } else if (propertyNext_ && memberNext_) {
                property_ = token;
            }
            memberNext_ = false;
            methodNext_ = false;
            propertyNext_ = false;
        } else {
            if (accessorNext_) {
                sink_.PropertyAccessor(property_, token);
                accessorNext_ = false;
            }
            Use(token);
        }
    }
}

void StructureReader::DeclarationStep(const Token& token, Keyword keyword) {
    // Until the ";" that ends the declaration, names are uses, even those that would otherwise
    // start a new one.
    if (midDeclaration_) {
        if (OpensType(keyword, Members::CannotFollow)) {
            Push(Block::Record);
        } else if (keyword == Keyword::None || keyword == Keyword::Directive) {
            Use(token);
        }
        return;
    }
    if (interface_ && !interfaceBody_ &&
        (IsSectionKeyword(keyword) || IsRoutineKeyword(keyword) || keyword == Keyword::Uses)) {
        interfaceBody_ = true;
        sink_.InterfaceBody();
    }
    if (IsSectionKeyword(keyword)) {
        section_ = keyword;
    } else if (IsRoutineKeyword(keyword)) {
        ReadHeader(token);
    } else if (keyword == Keyword::Class) {
        if (IsRoutineKeyword(Peek(0).Word)) {
            // Takes the routine keyword after "class", so that the header is read from the same
            // place as without it.
            ReadHeader(Take());
        }
    } else if (keyword == Keyword::Begin || keyword == Keyword::Asm) {
        // A "begin" with no routine waiting for its body opens the unit's main block.
        if (routines_ > 0) {
            Push(keyword == Keyword::Asm ? Block::AsmBody : Block::Body);
        } else {
            StartSection(token);
        }
    } else if (keyword == Keyword::Initialization || keyword == Keyword::Finalization) {
        StartSection(token);
    } else if (keyword == Keyword::Interface || keyword == Keyword::Implementation) {
        interface_ = keyword == Keyword::Interface;
        if (!interface_) {
            sink_.Implementation(token);
        }
        section_ = Keyword::None;
    } else if (keyword == Keyword::Uses || keyword == Keyword::Exports ||
               keyword == Keyword::Unit || keyword == Keyword::Program ||
               keyword == Keyword::Library) {
        section_ = Keyword::None;
        // Sends the names that follow, as in "uses A, B;", to Use until the ";".
        midDeclaration_ = true;
    } else if (keyword == Keyword::None || keyword == Keyword::Directive) {
        if (section_ != Keyword::None) {
            ReadDeclaration(token);
        } else {
            Use(token);
        }
    }
}

void StructureReader::Pop(const Token& end) {
    if (stack_.empty()) {
        return;
    }
    const Block block = stack_.back();
    stack_.pop_back();
    // With a routine nested in another, routines_ goes from 2 to 1 at the inner "end" and nothing
    // is reported; the outer "end" brings it to 0 and RoutineEnds is told.
    if ((block == Block::Body || block == Block::AsmBody) && routines_ > 0) {
        --routines_;
        if (routines_ == 0) {
            sink_.RoutineEnds(end);
        }
        section_ = Keyword::None;
        midDeclaration_ = false;
    }
}

DirectiveKind KindOfDirective(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size() && ((text[length] >= 'a' && text[length] <= 'z') ||
                                    (text[length] >= 'A' && text[length] <= 'Z'))) {
        ++length;
    }
    std::string word;
    for (std::size_t i = 0; i < length; ++i) {
        word.push_back(Upper(text[i]));
    }
    if (word == "IF" || word == "IFDEF" || word == "IFNDEF" || word == "IFOPT") {
        return DirectiveKind::Open;
    }
    if (word == "ELSE" || word == "ELSEIF") {
        return DirectiveKind::Else;
    }
    if (word == "ENDIF" || word == "IFEND") {
        return DirectiveKind::Close;
    }
    const bool switchOnly = length < text.size() && (text[length] == '+' || text[length] == '-');
    if ((word == "I" && !switchOnly) || word == "INCLUDE") {
        return DirectiveKind::Include;
    }
    // {$R *.res} binds a resource and {$L file.o} links an object file, wherever they stand;
    // {$R-} and {$L+} are switches.
    const bool fileNamed = (word == "R" || word == "L") && length < text.size() && !switchOnly;
    if (fileNamed || word == "REGION" || word == "ENDREGION" || word == "MESSAGE" ||
        word == "NOTE" || word == "HINT" || word == "WARNING" || word == "ERROR" ||
        word == "FATAL" || word == "LINKLIB") {
        return DirectiveKind::Inert;
    }
    return DirectiveKind::Other;
}

void ReadUnitStructure(PascalTokens& tokens, StructureSink& sink) {
    StructureReader(tokens, sink).Run();
}

} // namespace kelvane::diagnostics
