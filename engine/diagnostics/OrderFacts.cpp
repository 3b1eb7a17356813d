#include "NameSet.h"
#include "PascalTokens.h"
#include "UnitFacts.h"
#include "UnitStructure.h"

#include <algorithm>
#include <array>
#include <climits>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

namespace kelvane::diagnostics {
namespace {

// The names whose uses an order must keep on their side of each declaration, by hash and
// by shape, the filter the reader skips other names with.
class WatchedNames {
public:
    void Insert(const LineList& source, const UnitFacts::Declaration& name) {
        hashes_.Insert(name.Hash);
        SetShape(shapes_.data(),
                 NameShape(source.View(name.Line).substr(static_cast<std::size_t>(name.Column),
                                                         static_cast<std::size_t>(name.Length))));
    }
    bool Contains(std::uint64_t hash) const { return hashes_.Contains(hash); }
    void InsertInline(std::uint64_t hash) { inline_.Insert(hash); }
    bool Inline(std::uint64_t hash) const { return inline_.Contains(hash); }
    const std::uint64_t* Shapes() const { return shapes_.data(); }

private:
    NameSet hashes_;
    NameSet inline_;
    std::array<std::uint64_t, kNameShapes / 64> shapes_{};
};

// A name the interface declares as often as the implementation does is the interface's
// own, with its bodies below: its uses reach the same declaration from anywhere. One
// declared more often below (an overload there alone) or not above at all is watched, and
// so is an inline routine, whose calls may compile to its body only below it.
WatchedNames NamesToWatch(const LineList& source, const UnitFacts& facts) {
    std::unordered_map<std::uint64_t, int> balance;
    for (const std::uint64_t hash : facts.InterfaceDeclarations) {
        --balance[hash];
    }
    for (const UnitFacts::Declaration& declaration : facts.Declarations) {
        ++balance[declaration.Hash];
    }
    WatchedNames watched;
    for (const UnitFacts::Declaration& declaration : facts.Declarations) {
        if (balance[declaration.Hash] > 0) {
            watched.Insert(source, declaration);
        }
    }
    for (const UnitFacts::Declaration& routine : facts.InlineRoutines) {
        watched.Insert(source, routine);
        watched.InsertInline(routine.Hash);
    }
    return watched;
}

// Every use of a watched name that no parameter or local declaration hides.
class UseRecorder : public StructureSink {
public:
    enum class InSkippedBranches { Keep, Leave };
    UseRecorder(const WatchedNames& watched, std::vector<UnitFacts::Use>& uses,
                InSkippedBranches skipped)
        : watched_(watched), uses_(uses), skipped_(skipped) {}

    void Used(const Token& name) override {
        const std::uint64_t hash = NameHash(name.Text);
        if (watched_.Contains(hash) &&
            std::find(locals_.begin(), locals_.end(), hash) == locals_.end()) {
            uses_.push_back({hash, name.Line});
        }
    }
    // A watched name in a branch that is not read may be its declaration or a use: kept as
    // both, the code unit stays on its side of the others either way.
    void Skipped(const Token& name) override {
        const std::uint64_t hash = NameHash(name.Text);
        if (skipped_ == InSkippedBranches::Keep && watched_.Contains(hash)) {
            uses_.push_back({hash, name.Line});
            mentions_.push_back({hash, name.Line, name.Column, static_cast<int>(name.Text.size())});
        }
    }
    const std::vector<UnitFacts::Declaration>& Mentions() const { return mentions_; }
    // A call of an inline method is mostly written after an object and a dot.
    void UsedAfterDot(const Token& name) override {
        const std::uint64_t hash = NameHash(name.Text);
        if (watched_.Inline(hash)) {
            uses_.push_back({hash, name.Line});
        }
    }
    void DeclaredLocally(const Token& name) override { locals_.push_back(NameHash(name.Text)); }
    void RoutineEnds(const Token& /*end*/) override { locals_.clear(); }
    void Section(const Token& /*keyword*/) override { locals_.clear(); }
    NameFilter UseFilter() override { return {watched_.Shapes(), nullptr}; }

    void Declared(const Token& /*name*/) override {}
    void RoutineDeclared(const Token& /*name*/) override {}
    void Member(const Token& /*name*/) override {}
    void Directive(const Token& /*directive*/) override {}
    void RoutineBegins(const Token& /*keyword*/) override {}
    void Implementation(const Token& /*keyword*/) override {}

private:
    const WatchedNames& watched_;
    std::vector<UnitFacts::Use>& uses_;
    InSkippedBranches skipped_;
    std::vector<UnitFacts::Declaration> mentions_;
    std::vector<std::uint64_t> locals_;
};

// The first reading records the uses below a declaration of each name declared below the
// implementation keyword and not above it, that no member shares. They are all the uses an
// order must keep when no name was read above its declaration, none was hidden from it, no
// routine is inline or perhaps declared by a file the interface includes, and no name the
// interface declares has more declarations below it than there (an overload there alone).
bool FirstReadingFoundEveryUse(const UnitFacts& facts) {
    if (facts.UsesLeftOut || !facts.PerhapsUsedAbove.empty() || !facts.InlineRoutines.empty() ||
        !facts.RoutinesPerhapsInInterface.empty()) {
        return false;
    }
    std::unordered_map<std::uint64_t, int> balance;
    for (const std::uint64_t hash : facts.InterfaceDeclarations) {
        --balance[hash];
    }
    for (const UnitFacts::Declaration& declaration : facts.Declarations) {
        if (const auto at = balance.find(declaration.Hash);
            at != balance.end() && ++at->second > 0) {
            return false;
        }
    }
    return true;
}

// The inline routines each inline routine's bodies call, and each property's inline accessors,
// by name.
std::unordered_map<std::uint64_t, std::vector<std::uint64_t>>
InlineCallsOfBodies(const WatchedNames& watched, const UnitFacts& facts) {
    std::vector<std::pair<int, int>> routines = facts.Routines;
    std::sort(routines.begin(), routines.end());
    std::vector<std::pair<std::uint64_t, std::pair<int, int>>> bodies; // name, lines
    for (const UnitFacts::Declaration& declaration : facts.Declarations) {
        const auto after = std::upper_bound(routines.begin(), routines.end(),
                                            std::pair{declaration.Line, INT_MAX});
        if (watched.Inline(declaration.Hash) && after != routines.begin() &&
            std::prev(after)->second >= declaration.Line) {
            bodies.push_back({declaration.Hash, *std::prev(after)});
        }
    }
    std::vector<std::pair<int, std::uint64_t>> inlineUses; // line, name
    for (const UnitFacts::Use& use : facts.Uses) {
        if (watched.Inline(use.Hash)) {
            inlineUses.emplace_back(use.Line, use.Hash);
        }
    }
    std::sort(inlineUses.begin(), inlineUses.end());
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> calls;
    // A property read or written with an inline method is a call of it.
    for (const UnitFacts::Accessor& accessor : facts.PropertyAccessors) {
        if (watched.Inline(accessor.Method)) {
            calls[accessor.Property.Hash].push_back(accessor.Method);
        }
    }
    for (const auto& [name, lines] : bodies) {
        for (auto use = std::lower_bound(inlineUses.begin(), inlineUses.end(),
                                         std::pair{lines.first, std::uint64_t{0}});
             use != inlineUses.end() && use->first <= lines.second; ++use) {
            if (use->second != name) {
                calls[name].push_back(use->second);
            }
        }
    }
    return calls;
}

// The compiler copies an inline routine's body into each call of it, with the calls of
// inline routines that body makes, which it may copy there in turn: each call of it counts
// as a call of those too, as far as they go.
void AddCallsInlinedWithABody(const WatchedNames& watched, UnitFacts& facts) {
    const auto calls = InlineCallsOfBodies(watched, facts);
    if (calls.empty()) {
        return;
    }
    const std::size_t direct = facts.Uses.size();
    for (std::size_t at = 0; at < direct; ++at) {
        const UnitFacts::Use use = facts.Uses[at];
        if (!calls.contains(use.Hash)) {
            continue;
        }
        std::vector<std::uint64_t> pending{use.Hash};
        std::unordered_set<std::uint64_t> reached{use.Hash};
        while (!pending.empty()) {
            const auto inner = calls.find(pending.back());
            pending.pop_back();
            if (inner == calls.end()) {
                continue;
            }
            for (const std::uint64_t name : inner->second) {
                if (reached.insert(name).second) {
                    facts.Uses.push_back({name, use.Line});
                    pending.push_back(name);
                }
            }
        }
    }
}

// The facts of the first reading, with the uses an order must keep from a second.
UnitFacts WithEveryUse(const LineList& source, UnitFacts facts) {
    // Whether the interface declares them or not, keeping their uses in place is safe.
    facts.Declarations.insert(facts.Declarations.end(), facts.RoutinesPerhapsInInterface.begin(),
                              facts.RoutinesPerhapsInInterface.end());
    WatchedNames watched = NamesToWatch(source, facts);
    for (const UnitFacts::Accessor& accessor : facts.PropertyAccessors) {
        if (watched.Inline(accessor.Method)) {
            watched.Insert(source, accessor.Property);
            watched.InsertInline(accessor.Property.Hash);
        }
    }
    // An inline method's body is where its calls may take its code from.
    for (const UnitFacts::Declaration& body : facts.MethodBodies) {
        if (watched.Inline(body.Hash)) {
            facts.Declarations.push_back(body);
        }
    }
    facts.Uses.clear();
    UseRecorder recorder(watched, facts.Uses, UseRecorder::InSkippedBranches::Keep);
    PascalTokens tokens(source, 0, source.Count());
    ReadUnitStructure(tokens, recorder);
    facts.Declarations.insert(facts.Declarations.end(), recorder.Mentions().begin(),
                              recorder.Mentions().end());
    AddCallsInlinedWithABody(watched, facts);
    return facts;
}

} // namespace

UnitFacts ReadOrderFacts(const LineList& source) {
    UnitFacts facts = ReadUnitFacts(source);
    return FirstReadingFoundEveryUse(facts) ? facts : WithEveryUse(source, std::move(facts));
}

UnitFacts ReadOrderFactsTwice(const LineList& source) {
    return WithEveryUse(source, ReadUnitFacts(source));
}

std::vector<UnitFacts::Use> ReadUsesOf(const LineList& source,
                                       const std::vector<UnitFacts::Declaration>& names) {
    WatchedNames watched;
    for (const UnitFacts::Declaration& name : names) {
        watched.Insert(source, name);
    }
    std::vector<UnitFacts::Use> uses;
    UseRecorder recorder(watched, uses, UseRecorder::InSkippedBranches::Leave);
    PascalTokens tokens(source, 0, source.Count());
    ReadUnitStructure(tokens, recorder);
    return uses;
}

} // namespace kelvane::diagnostics
