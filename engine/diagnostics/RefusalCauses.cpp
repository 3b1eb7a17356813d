#include "Diagnostics.h"
#include "EngineError.h"
#include "IndexEntry.h"
#include "LineMarks.h"
#include "UnitBoundaries.h"
#include "Words.h"

#include <algorithm>
#include <string>
#include <string_view>

// The engine's own steps decide what a line is, where a walk stops and what a header's
// fields are, so that the causes named here are the ones the sort met: the line marks
// (LineMarks.h), the boundary walk (UnitBoundaries.h), the header's fields (IndexEntry.h)
// and the list's FirstLineWithNul.
namespace kelvane::diagnostics {
namespace {

// The layout rules of the Help text, as it words them.
constexpr const char* kOneBlankLine = "there is one blank line between units.";
constexpr const char* kEndLineRule =
    "the 'end.' statement is on a line by itself, with one blank line before it.";
constexpr const char* kColumnOne = "The first keyword of a code unit - procedure, function, "
                                   "class, initialization, finalization - starts in column one.";
constexpr const char* kSortsImplementation =
    "Kelvane will sort all code units in the implementation section";

std::string Number(int line) {
    return LineMark(line);
}

std::string Rule(const char* rule) {
    return std::string(" (layout rule: \"") + rule + "\")";
}

std::string Lines(int first, int last) {
    return first == last ? "line " + Number(first)
                         : "lines " + Number(first) + " to " + Number(last);
}

// The same letters, whatever their case (a to z only, as the header test compares them).
bool SameLetters(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        if (c != lower[i]) {
            return false;
        }
    }
    return true;
}

class Explainer {
public:
    /// letterCaseOnly: only the notes on keywords that differ from the rules' in letter case.
    explicit Explainer(const LineList& source, bool letterCaseOnly = false)
        : source_(source), marks_(source), boundaries_(source, marks_),
          letterCaseOnly_(letterCaseOnly) {}

    std::vector<Diagnostic> Run();
    /// After Run: the lines above which an empty line would mend a note's cause.
    /// Nothing for a file with nothing to sort (a program, an include file): a blank line
    /// added there would change a file that no sort puts in order.
    std::vector<int> BlankLinesToAdd() {
        return implementation_ > 0 && headers_ > 0 ? std::move(blankAbove_) : std::vector<int>{};
    }

private:
    void Note(int line, std::string text) {
        if (!letterCaseOnly_) {
            LetterCaseNote(line, std::move(text));
        }
    }
    void LetterCaseNote(int line, std::string text) {
        notes_.push_back(MakeDiagnostic(Severity::Note, line, -1, std::move(text)));
    }
    void Header(int line, int start);
    int TopOfCommentBlock(int header) const;
    void EndLine(int line, int start);
    void NoImplementation(int end);
    void NoEndLine();
    // The first line from from on whose text matches, or -1.
    template <typename Matches> int FirstLine(int from, Matches matches) const {
        for (int line = from; line < source_.Count(); ++line) {
            if (matches(source_.View(line))) {
                return line;
            }
        }
        return -1;
    }
    // The first line of the code unit whose header (or end line) is line; -1 where the walk
    // would ask for the line above line 0.
    int StartOf(int line) {
        try {
            return boundaries_.FindUnitStart(line);
        } catch (const EngineError&) {
            return -1;
        }
    }

    const LineList& source_;
    LineMarks marks_;
    UnitBoundaries boundaries_;
    std::vector<Diagnostic> notes_;
    std::vector<int> blankAbove_;
    bool letterCaseOnly_ = false;
    int implementation_ = 0;
    int headers_ = 0;
    int lastStart_ = -1;  // the first line of the code unit above, or -1 before the first
    int firstStart_ = -1; // the first line of the first code unit
};

// The comment lines right above a header belong with it: a blank line above them, not
// between them and the header, gives the header's code unit its comment and no more.
int Explainer::TopOfCommentBlock(int header) const {
    int top = header;
    while (top > 1 && (marks_[top - 1] & (kCommentStartLine | kBlankLine)) == kCommentStartLine) {
        --top;
    }
    return top;
}

void Explainer::Header(int line, int start) {
    if (start < 0) {
        Note(line, "this header has no blank line above it, and the nearest comment above it "
                   "is on line " +
                       Number(0) +
                       ", the file's first line, so the sort stops with \"List index out of "
                       "bounds (-1)\"" +
                       Rule(kOneBlankLine));
    } else if (lastStart_ >= 0 && start < lastStart_) {
        Note(line, "this header has no blank line above it, so its code unit begins at the "
                   "nearest comment above it that has a blank line over it, on line " +
                       Number(start) + ": " + Lines(start, lastStart_ - 1) +
                       (start < firstStart_ ? " would stand both before the first code unit and "
                                              "in this one"
                                            : " would stand both in the code unit above and in "
                                              "this one") +
                       Rule(kOneBlankLine));
        blankAbove_.push_back(TopOfCommentBlock(line));
    }
    if (ReadUnitHeader(source_.View(line)).Name.empty()) {
        Note(line, "this header has no routine name before a \"(\", \":\" or \";\" on its own "
                   "line, so its index entry lacks a field and the sort stops with \"'...' is "
                   "not a valid integer value\"; write the name and its \"(\", \":\" or \";\" on "
                   "the header line");
    }
    if (start >= 0) {
        lastStart_ = start;
        firstStart_ = firstStart_ < 0 ? start : firstStart_;
    }
    ++headers_;
}

void Explainer::EndLine(int line, int start) {
    if (start < 0) {
        Note(line, std::string(line == 0 ? "\"end.\" stands on the file's first line, so "
                                         : "\"end.\" has no blank line above it, and the "
                                           "nearest comment above it is on line " +
                                               Number(0) + ", the file's first line, so ") +
                       "the sort stops with \"List index out of bounds (-1)\"" +
                       Rule(kEndLineRule));
        return;
    }
    if (start == line) {
        return;
    }
    const int lostFrom = lastStart_ >= start ? lastStart_ : start;
    Note(line, "\"end.\" has no blank line above it, so the end of the unit begins at the "
               "nearest comment above it that has a blank line over it, on line " +
                   Number(start) + ": " + Lines(lostFrom, line - 1) +
                   " would be in no code unit and left out" + Rule(kEndLineRule));
    blankAbove_.push_back(line);
}

// No implementation line above the first "end." line: one may stand below it, where the
// scan never looks, or differ from the keyword in letter case alone.
void Explainer::NoImplementation(int end) {
    const int below = end < 0 ? -1 : FirstLine(end + 1, [](std::string_view text) {
        return GetWordView(text, 1) == "implementation";
    });
    if (below > 0) {
        Note(below, "this \"implementation\" line stands below the first line that begins with "
                    "\"end.\" (line " +
                        Number(end) + "), where the sort stops" + Rule(kEndLineRule));
        return;
    }
    const int cased = FirstLine(1, [](std::string_view text) {
        return SameLetters(GetWordView(text, 1), "implementation");
    });
    if (cased > 0 && (end < 0 || cased < end)) {
        LetterCaseNote(cased,
                       "this line's first word is \"" +
                           std::string(GetWordView(source_.View(cased), 1)) +
                           "\": only \"implementation\", in lower case, begins the implementation "
                           "section" +
                           Rule(kSortsImplementation));
        return;
    }
    Note(0, std::string("no line has \"implementation\" as its first word, so there is no "
                        "implementation section to sort (a program or an include file?)") +
                Rule(kSortsImplementation));
}

void Explainer::NoEndLine() {
    const int cased =
        FirstLine(0, [](std::string_view text) { return SameLetters(text.substr(0, 4), "end."); });
    if (cased >= 0) {
        LetterCaseNote(cased,
                       "this line begins with \"" + std::string(source_.View(cased).substr(0, 4)) +
                           "\": only \"end.\", in lower case, ends the unit" + Rule(kEndLineRule));
        return;
    }
    Note(source_.Count() - 1,
         std::string("no line begins with \"end.\", so the sort cannot tell where the last code "
                     "unit ends") +
             Rule(kEndLineRule));
}

std::vector<Diagnostic> Explainer::Run() {
    const int count = source_.Count();
    if (count == 0) {
        return {}; // no line to point at; the refusal's own message says enough
    }
    int end = -1;
    for (int line = 0; line < count; ++line) {
        const std::uint8_t mark = marks_[line];
        if ((mark & kImplementationLine) != 0 && line > 0 && implementation_ == 0) {
            implementation_ = line;
        }
        if ((mark & kEndLine) != 0) {
            end = line;
            break;
        }
        if (implementation_ > 0 && (mark & kUnitHeaderLine) != 0) {
            Header(line, StartOf(line));
        }
    }
    if (implementation_ == 0) {
        NoImplementation(end);
    } else if (headers_ == 0) {
        Note(implementation_, std::string("the implementation section has no code unit: no line "
                                          "after this one begins in column one with a code "
                                          "unit's keyword and a space") +
                                  Rule(kColumnOne));
    }
    if (end < 0) {
        NoEndLine();
    } else {
        EndLine(end, StartOf(end));
    }
    std::stable_sort(notes_.begin(), notes_.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.Line < b.Line; });
    return std::move(notes_);
}

} // namespace

std::vector<int> MendBlankLines(const LineList& source) {
    if (source.FirstLineWithNul() >= 0) {
        return {};
    }
    Explainer explainer(source);
    explainer.Run();
    return explainer.BlankLinesToAdd();
}

std::vector<Diagnostic> ExplainRefusal(const LineList& source) {
    // The sort refuses such a text before it looks for a layout, and a layout read around
    // the NUL would only tell of lines it happens to stand in.
    if (const int nul = source.FirstLineWithNul(); nul >= 0) {
        return {Diagnostic{Severity::Note, nul, -1,
                           "holds a NUL byte: not a text file Kelvane can sort without losing "
                           "what follows"}};
    }
    return Explainer(source).Run();
}

std::vector<Diagnostic> ExplainNothingSorted(const LineList& source) {
    if (source.FirstLineWithNul() >= 0) {
        return {};
    }
    return Explainer(source, true).Run();
}

} // namespace kelvane::diagnostics
