#pragma once

// The reader behind ReadUnitStructure, shared by the files that hold its parts: the steps
// through blocks (UnitStructure.cpp) and the reading of headers and declarations
// (HeadersAndDeclarations.cpp).
#include "Keywords.h"
#include "UnitStructure.h"

#include <vector>

namespace kelvane::diagnostics {

inline bool IsRoutineKeyword(Keyword keyword) {
    return keyword == Keyword::Procedure || keyword == Keyword::Function ||
           keyword == Keyword::Constructor || keyword == Keyword::Destructor ||
           keyword == Keyword::Operator;
}

inline bool IsInline(std::string_view word) {
    constexpr std::string_view kInline = "inline";
    if (word.size() != kInline.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if ((word[i] | 0x20) != kInline[i]) {
            return false;
        }
    }
    return true;
}

inline bool IsSectionKeyword(Keyword keyword) {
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
    StructureReader(PascalTokens& tokens, StructureSink& sink)
        : tokens_(tokens), sink_(sink), useFilter_(sink.UseFilter()) {}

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
            Token token = InCode() ? tokens_.NextInCode(useFilter_) : tokens_.Next();
            if (token.Kind != TokenKind::Directive) {
                if (skipDepth_ == 0 || token.Kind == TokenKind::End) {
                    return token;
                }
                if (token.Kind == TokenKind::Name) {
                    sink_.Skipped(token);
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
        if (ahead_.size() - aheadAt_ <= k) {
            LookAhead(k);
        }
        return ahead_[aheadAt_ + k];
    }
    // Pulls tokens until k are waiting after the ones already looked at: kept out of line,
    // as most Peeks find their token waiting.
    [[gnu::noinline]] void LookAhead(std::size_t k) {
        while (ahead_.size() - aheadAt_ <= k) {
            ahead_.push_back(Pull());
        }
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
        if (inside_ > 0 && token.Kind == TokenKind::Name && token.Column == 0 &&
            (IsRoutineKeyword(token.Word) || token.Word == Keyword::Class)) {
            sink_.HeaderInBlock(token); // taken up by a header or brackets left open above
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
    Token ReadRoutineName();
    struct RoutineDirectives {
        bool body = true; // neither forward nor external
        bool inlined = false;
    };
    RoutineDirectives ReadRoutineDirectives();
    void ReadParameters();
    void SkipPast(char symbol);
    // Takes tokens up to the bracket that closes the one just taken; every token but the
    // brackets goes to look, with its depth (1 directly inside).
    template <typename Look> void TakeBracketed(Look look) {
        const Inside inside(inside_);
        int depth = 1;
        while (depth > 0) {
            const Token token = Take();
            if (token.Kind == TokenKind::End) {
                return;
            }
            if (token.Is('(') || token.Is('[')) {
                ++depth;
            } else if (token.Is(')') || token.Is(']')) {
                --depth;
            } else {
                look(token, depth);
            }
        }
    }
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
        } else {
            sink_.UsedAfterDot(name);
        }
    }
    // Where a member may follow, "class" before a routine or a field section prefixes that
    // member; in a declaration after "=" it is always a type.
    enum class Members { MayFollow, CannotFollow };
    bool OpensType(Keyword keyword, Members members);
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
    NameFilter useFilter_;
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
    // Counts the headers and brackets being read; a header's keyword taken meanwhile belongs
    // to text that runs on from above.
    struct Inside {
        explicit Inside(int& depth) : depth_(depth) { ++depth_; }
        ~Inside() { --depth_; }
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;
        int& depth_;
    };
    int inside_ = 0;
    bool memberNext_ = false;   // the next name in a record is a member's
    bool methodNext_ = false;   // and that member is a method
    Token method_;              // the method whose directives are being read, if any
    bool propertyNext_ = false; // the member is a property
    Token property_;            // the property whose accessors are being read, if any
    bool accessorNext_ = false; // and the next name is one of them
    std::vector<Token> declarationNames_;
};

} // namespace kelvane::diagnostics
