#include "UnitFacts.h"

#include "PascalTokens.h"
#include "UnitStructure.h"

#include "NameSet.h"

#include <algorithm>
#include <array>

namespace kelvane::diagnostics {
namespace {

std::string Lowered(std::string_view word) {
    std::string lowered(word);
    for (char& c : lowered) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return lowered;
}

class FactsRecorder : public StructureSink {
public:
    explicit FactsRecorder(UnitFacts& facts) : facts_(facts) {}

    void Declared(const Token& name) override {
        const std::uint64_t hash = NameHash(name.Text);
        if (!implementation_) {
            // A declaration inside a conditional block may not be there when the unit is
            // compiled: the one below the implementation keyword may be the only one.
            if (open_.empty()) {
                interface_.Insert(hash);
                facts_.InterfaceDeclarations.push_back(hash);
            }
            return;
        }
        facts_.Declarations.push_back(
            {hash, name.Line, name.Column, static_cast<int>(name.Text.size())});
        if (HasShape(passed_.data(), ReadShape(name.Text))) {
            facts_.PerhapsUsedAbove.push_back(hash);
        }
        SetShape(shapes_.data(), NameShape(name.Text));
        declared_.Insert(hash);
    }
    void RoutineDeclared(const Token& name) override {
        // A file included into the interface may declare any routine of the unit; only a
        // type, constant or variable cannot be declared there too. An order must still
        // keep such a routine's uses on their side: it may be the implementation's own.
        if (!interfaceIncludes_) {
            Declared(name);
        } else if (implementation_) {
            facts_.RoutinesPerhapsInInterface.push_back(
                {NameHash(name.Text), name.Line, name.Column, static_cast<int>(name.Text.size())});
        }
    }
    void Member(const Token& name) override { members_.Insert(NameHash(name.Text)); }
    void DeclaredLocally(const Token& name) override { locals_.push_back(NameHash(name.Text)); }
    void Used(const Token& name) override {
        SetShape(passed_.data(), ReadShape(name.Text));
        // Most names are never declared below the implementation keyword; their length and
        // first letter mostly tell so at once, before any hashing.
        if (HasShape(shapes_.data(), NameShape(name.Text))) {
            MaybeRecordUse(name);
        }
    }
    void Directive(const Token& directive) override;
    void MethodBody(const Token& name) override {
        facts_.MethodBodies.push_back(
            {NameHash(name.Text), name.Line, name.Column, static_cast<int>(name.Text.size())});
    }
    void HeaderInBlock(const Token& keyword) override {
        facts_.HeadersInBlocks.push_back(keyword.Line);
    }
    void InlineRoutine(const Token& name) override {
        facts_.InlineRoutines.push_back(
            {NameHash(name.Text), name.Line, name.Column, static_cast<int>(name.Text.size())});
    }
    void PropertyAccessor(const Token& property, const Token& accessor) override {
        facts_.PropertyAccessors.push_back(
            {{NameHash(property.Text), property.Line, property.Column,
              static_cast<int>(property.Text.size())},
             NameHash(accessor.Text)});
    }
    void Section(const Token& keyword) override {
        facts_.Sections.emplace_back(keyword.Line, Lowered(keyword.Text));
        locals_.clear();
    }
    void RoutineBegins(const Token& keyword) override { routineStart_ = keyword.Line; }
    void RoutineEnds(const Token& end) override {
        if (routineStart_ >= 0) {
            facts_.Routines.emplace_back(routineStart_, end.Line);
        }
        routineStart_ = -1;
        locals_.clear();
    }
    void Implementation(const Token& keyword) override {
        if (!implementation_) {
            facts_.ImplementationKeyword = keyword.Line;
        }
        implementation_ = true;
    }
    void InterfaceBody() override { interfaceBody_ = true; }
    NameFilter UseFilter() override { return {shapes_.data(), passed_.data()}; }
    void Finish() {
        facts_.OpenRoutine = routineStart_;
        // A block still open at the end stops the compile, or takes in what follows it.
        for (const UnitFacts::Conditional& block : open_) {
            facts_.StateDirectives.push_back({block.Open, block.OpenColumn});
        }
        if (!open_.empty()) {
            std::stable_sort(facts_.StateDirectives.begin(), facts_.StateDirectives.end(),
                             [](const UnitFacts::StateDirective& a,
                                const UnitFacts::StateDirective& b) { return a.Line < b.Line; });
        }
        // A member's name used inside its methods means the member wherever the unit's own
        // declaration stands.
        const std::size_t perhaps = facts_.PerhapsUsedAbove.size();
        std::erase_if(facts_.PerhapsUsedAbove,
                      [this](std::uint64_t hash) { return members_.Contains(hash); });
        facts_.UsesLeftOut = skipped_ || perhaps != facts_.PerhapsUsedAbove.size() ||
                             std::any_of(facts_.Declarations.begin(), facts_.Declarations.end(),
                                         [this](const UnitFacts::Declaration& declaration) {
                                             return members_.Contains(declaration.Hash);
                                         });
    }
    void Skipped(const Token& /*name*/) override { skipped_ = true; }

private:
    void MaybeRecordUse(const Token& name) {
        const std::uint64_t hash = NameHash(name.Text);
        if (declared_.Contains(hash) && !interface_.Contains(hash) && !members_.Contains(hash) &&
            std::find(locals_.begin(), locals_.end(), hash) == locals_.end()) {
            facts_.Uses.push_back({hash, name.Line});
        }
    }

    UnitFacts& facts_;
    bool implementation_ = false;
    bool interfaceIncludes_ = false; // the interface includes another file
    bool interfaceBody_ = false;
    bool skipped_ = false; // a name in a conditional branch that is not read
    std::array<std::uint64_t, kNameShapes / 64> shapes_{}; // NameShape of each declared name
    std::array<std::uint64_t, kReadShapes / 64> passed_{}; // ReadShape of each name read so far
    NameSet declared_;
    NameSet interface_;
    NameSet members_;
    std::vector<std::uint64_t> locals_; // of the outermost routine being read
    std::vector<UnitFacts::Conditional> open_;
    int routineStart_ = -1;
};

void FactsRecorder::Directive(const Token& directive) {
    switch (KindOfDirective(directive.Text)) {
    case DirectiveKind::Other:
        facts_.StateDirectives.push_back({directive.Line, directive.Column});
        break;
    case DirectiveKind::Include:
        interfaceIncludes_ = interfaceIncludes_ || (interfaceBody_ && !implementation_);
        facts_.StateDirectives.push_back({directive.Line, directive.Column});
        break;
    case DirectiveKind::Open:
        open_.push_back({ShownDirective(directive.Text, directive.Symbol == '{'),
                         directive.Line,
                         directive.Column,
                         {},
                         -1});
        break;
    case DirectiveKind::Else:
        if (!open_.empty()) {
            open_.back().Elses.push_back(directive.Line);
        }
        break;
    case DirectiveKind::Close:
        if (!open_.empty()) {
            open_.back().Close = directive.Line;
            facts_.Conditionals.push_back(std::move(open_.back()));
            open_.pop_back();
        }
        break;
    default:
        break;
    }
}

} // namespace

UnitFacts ReadUnitFacts(const LineList& source) {
    UnitFacts facts;
    facts.LineCount = source.Count();
    FactsRecorder recorder(facts);
    PascalTokens tokens(source, 0, source.Count());
    ReadUnitStructure(tokens, recorder);
    recorder.Finish();
    facts.Comments = tokens.LongComments();
    return facts;
}

} // namespace kelvane::diagnostics
