#include "Diagnostics.h"
#include "Keywords.h"
#include "NameOrder.h"
#include "PascalTokens.h"
#include "Regions.h"
#include "UnitStructure.h"

#include <algorithm>
#include <string>

namespace kelvane::diagnostics {
namespace {

std::string LineNumber(int line) {
    return std::to_string(line + 1);
}

// A directive as it would be written, shortened to fit a message.
std::string Shown(const Token& token) {
    std::string_view directive = token.Text;
    constexpr std::size_t kLongest = 40;
    while (!directive.empty() && static_cast<unsigned char>(directive.back()) <= ' ') {
        directive.remove_suffix(1);
    }
    const bool braces = token.Symbol == '{';
    std::string shown = (braces ? "{$" : "(*$") + std::string(directive.substr(0, kLongest));
    return shown + (directive.size() > kLongest ? "..." : "") + (braces ? "}" : "*)");
}

std::string Lowered(std::string_view word) {
    std::string lowered(word);
    for (char& c : lowered) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return lowered;
}

class HazardFinder : public StructureSink {
public:
    HazardFinder(const Regions& regions, std::vector<Diagnostic>& out)
        : regions_(regions), names_(regions), out_(out) {}

    void Declared(const Token& name) override { names_.Declared(name); }
    void Member(const Token& name) override { names_.Member(name); }
    void DeclaredLocally(const Token& name) override { names_.DeclaredLocally(name); }
    void Used(const Token& name) override { names_.Used(name); }
    void Directive(const Token& directive) override;
    void Section(const Token& keyword) override;
    void RoutineBegins(const Token& keyword) override { routineStart_ = keyword.Line; }
    void RoutineEnds(const Token& end) override {
        names_.ForgetLocals();
        if (routineStart_ >= 0 && Split(routineStart_, end.Line)) {
            Warn(routineStart_, "the routine that begins here ends at line " +
                                    LineNumber(end.Line) + ", in another code unit; " +
                                    Apart(routineStart_, end.Line));
        }
        routineStart_ = -1;
    }

    void LongComment(int open, int close) {
        if (Split(open, close)) {
            Warn(open, "the comment that opens here closes at line " + LineNumber(close) +
                           ", in another code unit; " + Apart(open, close));
        }
    }
    void Finish() {
        names_.Report(out_);
        std::stable_sort(out_.begin(), out_.end(),
                         [](const Diagnostic& a, const Diagnostic& b) { return a.Line < b.Line; });
    }

private:
    struct OpenBlock {
        int line;
        Token directive;
        int first; // the first and last region its directives stand in
        int last;
        int farLine; // a directive line in a region other than the opening one
    };

    // Whether text from line a to line b would no longer read as one piece after the sort.
    // Text from the fixed lines before the code units to the fixed lines after them holds
    // every code unit whatever their order.
    bool Split(int a, int b) const {
        const int first = regions_.At(a);
        const int last = regions_.At(b);
        return !regions_.KeptTogether(first, last) && !(first < 0 && last >= regions_.Count());
    }
    std::string Apart(int a, int b) const {
        return "the sort would put this line at sorted line " + LineNumber(regions_.SortedLine(a)) +
               " and line " + LineNumber(b) + " at sorted line " +
               LineNumber(regions_.SortedLine(b));
    }
    void Warn(int line, std::string text) {
        out_.push_back(
            Diagnostic{Severity::Warning, line, regions_.SortedLine(line), std::move(text)});
    }

    const Regions& regions_;
    NameOrder names_;
    std::vector<Diagnostic>& out_;
    std::vector<OpenBlock> blocks_;
    int routineStart_ = -1;
};

void HazardFinder::Directive(const Token& directive) {
    const DirectiveKind kind = KindOfDirective(directive.Text);
    const int region = regions_.At(directive.Line);
    if (kind == DirectiveKind::Open) {
        blocks_.push_back(OpenBlock{directive.Line, directive, region, region, directive.Line});
        return;
    }
    if ((kind != DirectiveKind::Else && kind != DirectiveKind::Close) || blocks_.empty()) {
        return;
    }
    OpenBlock& block = blocks_.back();
    if (region != regions_.At(block.line)) {
        block.farLine = directive.Line;
    }
    block.first = std::min(block.first, region);
    block.last = std::max(block.last, region);
    if (kind == DirectiveKind::Close) {
        const OpenBlock closed = block;
        blocks_.pop_back();
        if (closed.first != closed.last && !regions_.KeptTogether(closed.first, closed.last) &&
            !(closed.first < 0 && closed.last >= regions_.Count())) {
            Warn(closed.line, "the conditional block " + Shown(closed.directive) +
                                  " runs on into another code unit, to line " +
                                  LineNumber(closed.farLine) + "; " +
                                  Apart(closed.line, closed.farLine));
        }
    }
}

void HazardFinder::Section(const Token& keyword) {
    const int region = regions_.At(keyword.Line);
    if (region < 0 || region >= regions_.Count() ||
        regions_.KeptTogether(region, regions_.Count())) {
        return;
    }
    const std::string word = Lowered(keyword.Text);
    const std::string what = word == "begin" ? "the unit's main block" : "the " + word + " section";
    Warn(keyword.Line, what + " would no longer be the last part before \"end.\": the sort puts " +
                           "this line at sorted line " +
                           LineNumber(regions_.SortedLine(keyword.Line)) +
                           ", with code units after it");
}

} // namespace

std::vector<Diagnostic> FindCompileHazards(const LineList& source, const SortLayout& layout) {
    std::vector<Diagnostic> found;
    const int end = std::clamp(layout.EndLine, 0, source.Count());
    const Regions regions(layout, source.Count());
    HazardFinder finder(regions, found);
    PascalTokens tokens(source, 0, end);
    ReadUnitStructure(tokens, finder);
    for (const auto& [open, close] : tokens.LongComments()) {
        finder.LongComment(open, close);
    }
    finder.Finish();
    return found;
}

std::string FormatDiagnostic(const std::string& file, const Diagnostic& diagnostic) {
    return file + ":" + LineNumber(diagnostic.Line) +
           (diagnostic.Kind == Severity::Warning ? ": warning: " : ": note: ") + diagnostic.Text;
}

} // namespace kelvane::diagnostics
