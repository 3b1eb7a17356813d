#include "UnitStructure.h"

#include "Keywords.h"

#include <vector>

namespace kelvane::diagnostics {
namespace {

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsRoutineKeyword(Keyword keyword) {
    return keyword == Keyword::Procedure || keyword == Keyword::Function ||
           keyword == Keyword::Constructor || keyword == Keyword::Destructor ||
           keyword == Keyword::Operator;
}

bool IsSectionKeyword(Keyword keyword) {
    return keyword == Keyword::Type || keyword == Keyword::Const || keyword == Keyword::Var ||
           keyword == Keyword::ThreadVar || keyword == Keyword::ResourceString ||
           keyword == Keyword::Label;
}

enum class Block : std::uint8_t {
    Body,    // a routine's begin
    AsmBody, // a routine's asm
    Code,    // begin, case or try inside code
    Asm,     // asm inside code
    Record,  // record, class, object or interface type
    Section, // initialization, finalization or a main block, up to "end."
};

class StructureReader {
public:
    StructureReader(PascalTokens& tokens, StructureSink& sink) : tokens_(tokens), sink_(sink) {}

    void Run() {
        for (Token token = Take(); token.Kind != TokenKind::End; token = Take()) {
            Step(token);
        }
    }

private:
    // The token after the ones already looked ahead at; directives go to the sink here,
    // and the tokens of a conditional's later branches are passed over.
    Token Pull() {
        for (;;) {
            Token token = InCode() ? tokens_.NextInCode(sink_.UseFilter()) : tokens_.Next();
            if (token.Kind != TokenKind::Directive) {
                if (skipDepth_ == 0 || token.Kind == TokenKind::End) {
                    return token;
                }
                continue;
            }
            sink_.Directive(token);
            switch (KindOfDirective(token.Text)) {
            case DirectiveKind::Open:
                openDepth_.push_back(skipDepth_ > 0);
                if (skipDepth_ > 0) {
                    ++skipDepth_;
                }
                break;
            case DirectiveKind::Else:
                if (skipDepth_ == 0 && !openDepth_.empty()) {
                    skipDepth_ = 1;
                }
                break;
            case DirectiveKind::Close:
                if (!openDepth_.empty()) {
                    openDepth_.pop_back();
                }
                if (skipDepth_ > 0) {
                    --skipDepth_;
                }
                break;
            default:
                break;
            }
        }
    }
    bool InCode() const { return !stack_.empty() && stack_.back() != Block::Record; }
    // The token k places ahead; valid until the next Peek or Take.
    const Token& Peek(std::size_t k) {
        while (ahead_.size() - aheadAt_ <= k) {
            ahead_.push_back(Pull());
        }
        return ahead_[aheadAt_ + k];
    }
    Token Take() {
        Token token;
        if (aheadAt_ == ahead_.size()) {
            token = Pull();
        } else {
            token = ahead_[aheadAt_++];
            if (aheadAt_ == ahead_.size()) {
                ahead_.clear();
                aheadAt_ = 0;
            }
        }
        afterDot_ = token.AfterDot || previous_.Is('.');
        previousKeyword_ = previous_.Kind == TokenKind::Name ? previous_.Word : Keyword::None;
        previous_ = token;
        return token;
    }

    void Step(const Token& token);
    void CodeStep(const Token& token, Keyword keyword);
    void RecordStep(const Token& token, Keyword keyword);
    void DeclarationStep(const Token& token, Keyword keyword);
    void SymbolStep(const Token& token);
    void ReadHeader(const Token& keyword);
    void ReadParameters();
    void SkipPast(char symbol);
    void ReadDeclaration(const Token& first);
    void ReadEnumeration();
    void Declare(const Token& name) {
        if (routines_ > 0) {
            sink_.DeclaredLocally(name);
        } else {
            sink_.Declared(name);
        }
    }
    void Use(const Token& name) {
        if (!afterDot_) {
            sink_.Used(name);
        }
    }
    bool OpensType(Keyword keyword);
    void Push(Block block) { stack_.push_back(block); }
    void Pop(const Token& end);
    void StartSection(const Token& keyword) {
        stack_.assign(1, Block::Section);
        routines_ = 0;
        section_ = Keyword::None;
        midDeclaration_ = false;
        sink_.Section(keyword);
    }

    PascalTokens& tokens_;
    StructureSink& sink_;
    std::vector<Token> ahead_; // looked at before their turn, from aheadAt_ on
    std::size_t aheadAt_ = 0;
    Token previous_;
    Keyword previousKeyword_ = Keyword::None;
    bool afterDot_ = false;
    std::vector<bool> openDepth_;
    int skipDepth_ = 0;

    std::vector<Block> stack_;
    int routines_ = 0; // routines whose body has not ended, nested ones included
    bool interface_ = false;
    bool interfaceBody_ = false;      // the interface's uses clause or declarations have begun
    Keyword section_ = Keyword::None; // the declaration section being read
    bool midDeclaration_ = false;     // inside one declaration, before its ";"
    bool memberNext_ = false;         // the next name in a record is a member's
};

void StructureReader::Step(const Token& token) {
    if (token.Kind == TokenKind::Symbol) {
        SymbolStep(token);
        return;
    }
    if (token.Kind != TokenKind::Name) {
        return;
    }
    const Keyword keyword = token.Word;
    if (stack_.empty()) {
        DeclarationStep(token, keyword);
        return;
    }
    switch (stack_.back()) {
    case Block::Asm:
    case Block::AsmBody:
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
    if (token.Is(';') && stack_.empty()) {
        midDeclaration_ = false;
    } else if (token.Is(';') && stack_.back() == Block::Record) {
        memberNext_ = false;
    }
}

void StructureReader::CodeStep(const Token& token, Keyword keyword) {
    switch (keyword) {
    case Keyword::Begin:
    case Keyword::Case:
    case Keyword::Try:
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
    } else if (OpensType(keyword)) {
        Push(Block::Record);
    } else if (IsRoutineKeyword(keyword) || keyword == Keyword::Property) {
        memberNext_ = true;
    } else if (keyword == Keyword::None || keyword == Keyword::Directive) {
        const Token& next = Peek(0);
        if (memberNext_ || next.Is(':') || next.Is(',')) {
            sink_.Member(token);
            memberNext_ = false;
        } else {
            Use(token);
        }
    }
}

void StructureReader::DeclarationStep(const Token& token, Keyword keyword) {
    if (midDeclaration_) {
        if (OpensType(keyword)) {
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
            ReadHeader(Take());
        }
    } else if (keyword == Keyword::Begin || keyword == Keyword::Asm) {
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
        midDeclaration_ = true;
    } else if (keyword == Keyword::None || keyword == Keyword::Directive) {
        if (section_ != Keyword::None) {
            ReadDeclaration(token);
        } else {
            Use(token);
        }
    }
}

// The names before the ":" or "=" of one declaration, or every name of a label section.
void StructureReader::ReadDeclaration(const Token& first) {
    std::vector<Token> names{first};
    while (Peek(0).Is(',') && Peek(1).Kind == TokenKind::Name) {
        Take();
        names.push_back(Take());
    }
    const Token& next = Peek(0);
    if (section_ == Keyword::Label || next.Is(':') || next.Is('=') || next.Is('<')) {
        for (const Token& name : names) {
            Declare(name);
        }
        midDeclaration_ = section_ != Keyword::Label;
        if (section_ == Keyword::Type && Peek(0).Is('=') && Peek(1).Is('(')) {
            ReadEnumeration();
        }
    } else {
        for (const Token& name : names) {
            Use(name);
        }
    }
}

// "= (A, B = 2, C)": an enumerated type declares its values too.
void StructureReader::ReadEnumeration() {
    Take();
    Take();
    int depth = 1;
    bool valueNext = true;
    while (depth > 0) {
        const Token token = Take();
        if (token.Kind == TokenKind::End) {
            return;
        }
        if (token.Is('(') || token.Is('[')) {
            ++depth;
        } else if (token.Is(')') || token.Is(']')) {
            --depth;
        } else if (depth == 1 && token.Is(',')) {
            valueNext = true;
        } else if (token.Kind == TokenKind::Name) {
            if (valueNext && depth == 1) {
                Declare(token);
            } else {
                Use(token);
            }
            valueNext = false;
        } else {
            valueNext = false;
        }
    }
}

bool StructureReader::OpensType(Keyword keyword) {
    switch (keyword) {
    case Keyword::Record:
        return true;
    case Keyword::Object:
        return previousKeyword_ != Keyword::Of;
    case Keyword::Class:
    case Keyword::Interface:
    case Keyword::DispInterface:
        break;
    default:
        return false;
    }
    // "class;" and "class(TBase);" only name a class declared further on; "class of" is a
    // class reference, and "class function" inside a class a class method.
    std::size_t at = 0;
    if (Peek(0).Is('(')) {
        int depth = 0;
        for (;; ++at) {
            const Token& token = Peek(at);
            if (token.Kind == TokenKind::End) {
                return false;
            }
            depth += token.Is('(') ? 1 : token.Is(')') ? -1 : 0;
            if (depth == 0) {
                break;
            }
        }
        ++at;
    }
    const Token& next = Peek(at);
    if (next.Is(';')) {
        return false;
    }
    const Keyword nextKeyword = next.Kind == TokenKind::Name ? next.Word : Keyword::None;
    return at > 0 || !(nextKeyword == Keyword::Of || IsRoutineKeyword(nextKeyword) ||
                       nextKeyword == Keyword::Var || nextKeyword == Keyword::Property ||
                       nextKeyword == Keyword::ThreadVar);
}

void StructureReader::Pop(const Token& end) {
    if (stack_.empty()) {
        return;
    }
    const Block block = stack_.back();
    stack_.pop_back();
    if ((block == Block::Body || block == Block::AsmBody) && routines_ > 0) {
        --routines_;
        if (routines_ == 0) {
            sink_.RoutineEnds(end);
        }
        section_ = Keyword::None;
        midDeclaration_ = false;
    }
}

// A routine header from its keyword through its directives. A plain routine's name is
// declared; in "TFoo.Bar" the class name is a use. A routine with a body counts as open
// until the body's end.
void StructureReader::ReadHeader(const Token& keyword) {
    const bool operatorHeader = keyword.Word == Keyword::Operator;
    if (Peek(0).Kind == TokenKind::Name && !operatorHeader) {
        Token name = Take();
        bool dotted = false;
        while (Peek(0).Is('.') && Peek(1).Kind == TokenKind::Name) {
            Use(name);
            Take();
            name = Take();
            dotted = true;
        }
        if (dotted) {
        } else if (routines_ > 0) {
            sink_.DeclaredLocally(name);
        } else {
            sink_.RoutineDeclared(name);
        }
    }
    if (!operatorHeader && Peek(0).Is('<')) {
        Take();
        SkipPast('>');
    }
    while (!Peek(0).Is('(') && !Peek(0).Is(':') && !Peek(0).Is(';') &&
           Peek(0).Kind != TokenKind::End) {
        Take(); // an operator's symbol or name
    }
    if (Peek(0).Is('(')) {
        ReadParameters();
    }
    while (Peek(0).Kind != TokenKind::End && !Peek(0).Is(';')) {
        const Token token = Take();
        if (token.Kind == TokenKind::Name) {
            Use(token); // the result type
        }
    }
    Take();
    bool body = !interface_;
    for (;;) {
        const Token& next = Peek(0);
        const Keyword word = next.Kind == TokenKind::Name ? next.Word : Keyword::None;
        if (word == Keyword::Forward || word == Keyword::External) {
            body = false;
        } else if (word != Keyword::Directive && !next.Is('[')) {
            break;
        }
        if (next.Is('[')) {
            Take();
            SkipPast(']');
        } else {
            SkipPast(';');
        }
        if (Peek(0).Is(';')) {
            Take();
        }
    }
    section_ = Keyword::None;
    midDeclaration_ = false;
    if (body) {
        if (++routines_ == 1) {
            sink_.RoutineBegins(keyword);
        }
    }
}

// A parameter list: the names before each ":" are the routine's own, the rest are uses.
void StructureReader::ReadParameters() {
    Take();
    int depth = 1;
    bool names = true;
    while (depth > 0) {
        const Token token = Take();
        if (token.Kind == TokenKind::End) {
            return;
        }
        if (token.Is('(') || token.Is('[')) {
            ++depth;
        } else if (token.Is(')') || token.Is(']')) {
            --depth;
        } else if (depth == 1 && token.Is(';')) {
            names = true;
        } else if (depth == 1 && (token.Is(':') || token.Is('='))) {
            names = false;
        } else if (token.Kind == TokenKind::Name) {
            const Keyword word = token.Word;
            if (names && depth == 1 && word != Keyword::Var && word != Keyword::Const &&
                word != Keyword::Out && word != Keyword::ConstRef) {
                sink_.DeclaredLocally(token);
            } else if (!names) {
                Use(token);
            }
        }
    }
}

// Takes tokens up to and including symbol, at the nesting of brackets where it starts.
void StructureReader::SkipPast(char symbol) {
    int depth = 0;
    for (;;) {
        const Token token = Take();
        if (token.Kind == TokenKind::End) {
            return;
        }
        if (depth == 0 && token.Is(symbol)) {
            return;
        }
        if (token.Is('(') || token.Is('[') || (symbol == '>' && token.Is('<'))) {
            ++depth;
        } else if (token.Is(')') || token.Is(']') || (symbol == '>' && token.Is('>'))) {
            depth -= depth > 0 ? 1 : 0;
        }
    }
}

} // namespace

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
    return DirectiveKind::Other;
}

void ReadUnitStructure(PascalTokens& tokens, StructureSink& sink) {
    StructureReader(tokens, sink).Run();
}

} // namespace kelvane::diagnostics
