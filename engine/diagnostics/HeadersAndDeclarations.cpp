#include "StructureReader.h"

namespace kelvane::diagnostics {

// The names before the ":" or "=" of one declaration, or every name of a label section.
void StructureReader::ReadDeclaration(const Token& first) {
    // One list for every declaration: most name one or two, and each would allocate its own.
    std::vector<Token>& names = declarationNames_;
    names.assign(1, first);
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
    bool valueNext = true;
    TakeBracketed([&](const Token& token, int depth) {
        if (depth == 1 && token.Is(',')) {
            valueNext = true;
            return;
        }
        if (token.Kind == TokenKind::Name) {
            if (valueNext && depth == 1) {
                Declare(token);
            } else {
                Use(token);
            }
        }
        valueNext = false;
    });
}

bool StructureReader::OpensType(Keyword keyword, Members members) {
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
    // An interface type's body may begin with a method at once; only "class" also prefixes
    // members.
    if (at > 0 || keyword != Keyword::Class) {
        return true;
    }
    if (nextKeyword == Keyword::Of) {
        return false;
    }
    return members == Members::CannotFollow ||
           !(IsRoutineKeyword(nextKeyword) || nextKeyword == Keyword::Var ||
             nextKeyword == Keyword::Property || nextKeyword == Keyword::ThreadVar);
}

// A routine header from its keyword through its directives. A routine with a body counts
// as open until the body's end.
void StructureReader::ReadHeader(const Token& keyword) {
    const Inside inside(inside_);
    const bool operatorHeader = keyword.Word == Keyword::Operator;
    Token name;
    if (Peek(0).Kind == TokenKind::Name && !operatorHeader) {
        name = ReadRoutineName();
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
    const RoutineDirectives directives = ReadRoutineDirectives();
    if (directives.inlined && name.Kind == TokenKind::Name && routines_ == 0) {
        sink_.InlineRoutine(name);
    }
    section_ = Keyword::None;
    midDeclaration_ = false;
    if (directives.body && !interface_) {
        if (++routines_ == 1) {
            sink_.RoutineBegins(keyword);
        }
    }
}

// A plain routine's name is declared; in "TFoo.Bar" the class name is a use. The plain
// name, or an End token for a method's.
Token StructureReader::ReadRoutineName() {
    Token name = Take();
    bool dotted = false;
    while (Peek(0).Is('.') && Peek(1).Kind == TokenKind::Name) {
        Use(name);
        Take();
        name = Take();
        dotted = true;
    }
    if (dotted) {
        if (routines_ == 0 && !interface_) {
            sink_.MethodBody(name);
        }
        return Token{};
    }
    if (routines_ > 0) {
        sink_.DeclaredLocally(name);
    } else {
        sink_.RoutineDeclared(name);
    }
    return name;
}

// The directives after a header's ";", attributes in brackets among them.
StructureReader::RoutineDirectives StructureReader::ReadRoutineDirectives() {
    RoutineDirectives directives;
    for (;;) {
        const Token& next = Peek(0);
        const Keyword word = next.Kind == TokenKind::Name ? next.Word : Keyword::None;
        if (word == Keyword::Forward || word == Keyword::External) {
            directives.body = false;
        } else if (word == Keyword::Directive) {
            directives.inlined = directives.inlined || IsInline(next.Text);
        } else if (!next.Is('[')) {
            return directives;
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
}

// A parameter list: the names before each ":" are the routine's own, the rest are uses.
void StructureReader::ReadParameters() {
    Take();
    bool names = true;
    TakeBracketed([&](const Token& token, int depth) {
        if (depth == 1 && token.Is(';')) {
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
    });
}

// Takes tokens up to and including symbol, at the nesting of brackets where it starts.
void StructureReader::SkipPast(char symbol) {
    const Inside inside(inside_);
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

} // namespace kelvane::diagnostics
