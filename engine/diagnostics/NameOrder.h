#pragma once

#include "Diagnostics.h"
#include "PascalTokens.h"
#include "Regions.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kelvane::diagnostics {

/// Finds names that a sort would move below a use of them: declared in a code unit and
/// used in another that the sort puts above every declaration of the name.
class NameOrder {
public:
    explicit NameOrder(const Regions& regions) : regions_(regions) {}

    void Declared(const Token& name);
    void Member(const Token& name) { members_.insert(name.Hash); }
    void DeclaredLocally(const Token& name) { locals_.push_back(name.Hash); }
    /// The routine whose parameters and locals hide names has ended.
    void ForgetLocals() { locals_.clear(); }
    void Used(const Token& name) {
        // Most names are never declared in a code unit; one bit tells so at once.
        if ((filter_[(name.Hash >> 6) % kFilterWords] >> (name.Hash & 63) & 1) != 0) {
            MaybeTooEarly(name);
        }
    }
    /// One warning per name and using code unit, once every declaration is known.
    void Report(std::vector<Diagnostic>& out) const;

private:
    static constexpr std::size_t kFilterWords = 1024;

    struct Declaration {
        std::string name;
        int line = 0;
        int rank = 0; // the sorted place of the earliest-placed code unit declaring it
    };
    struct Use {
        std::uint64_t hash;
        int line;
        int region;
    };
    void MaybeTooEarly(const Token& name);

    const Regions& regions_;
    std::array<std::uint64_t, kFilterWords> filter_{};
    std::unordered_map<std::uint64_t, Declaration> declared_;
    std::unordered_set<std::uint64_t> fixed_; // declared where a sort moves nothing
    std::unordered_set<std::uint64_t> members_;
    std::vector<std::uint64_t> locals_;
    std::vector<Use> uses_;
};

} // namespace kelvane::diagnostics
