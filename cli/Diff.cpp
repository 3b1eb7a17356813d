// The diff is made here, so that kelvane-sort starts no other program and works where there
// is no diff(1). Where the sort's moves of whole code units are known, the edit script is
// read off them (EditSteps.h); otherwise dtl finds the shortest edit script, and its runs of
// changes are slid as diff slides them. The hunks are cut as diff -u cuts them (three lines
// of context, changes at most six unchanged lines apart share a hunk, removed lines before
// added ones), so that patch tools and reviewers read it as any other patch.
#include "Diff.h"

#include "EditSteps.h"
#include "ShownName.h"
#include "SortJob.h"

#include <dtl/dtl.hpp>

#include <algorithm>
#include <string_view>
#include <vector>

namespace kelvane::cli {
namespace {

constexpr std::size_t kContext = 3;

// The text's lines as patch reads them: each up to and with its LF, the last one maybe
// without. A CR alone ends no line here, so that the diff of a unit with CR or mixed line
// breaks applies to it byte for byte.
std::vector<std::string_view> PatchLinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

// One side's lines and which of them the edit script changes. `changed` holds an unchanged
// mark before the first line and after the last, so that a slide stops at either end.
struct Side {
    std::vector<std::string_view> lines;
    std::vector<char> changed;
    explicit Side(std::vector<std::string_view> of)
        : lines(std::move(of)), changed(lines.size() + 2, 0) {}
    char* Marks() { return changed.data() + 1; }
    std::ptrdiff_t Count() const { return static_cast<std::ptrdiff_t>(lines.size()); }
};

// Slides each run of changed lines of `side` over the equal lines around it, as diff does
// before it prints: first up and down to merge with the runs it can reach, then back to
// where it meets a run of the other side, so that a moved code unit reads as one block
// removed and added, not as lines paired across it.
void SlideRuns(Side& side, const char* other) {
    char* changed = side.Marks();
    const auto same = [&](std::ptrdiff_t a, std::ptrdiff_t b) {
        return side.lines[static_cast<std::size_t>(a)] == side.lines[static_cast<std::size_t>(b)];
    };
    const std::ptrdiff_t end = side.Count();
    std::ptrdiff_t i = 0;
    std::ptrdiff_t j = 0; // the point in the other side that corresponds to i
    for (;;) {
        for (; i < end && !changed[i]; ++i) {
            while (other[j++]) {
            }
        }
        if (i == end) {
            return;
        }
        std::ptrdiff_t start = i;
        while (changed[++i]) {
        }
        while (other[j]) {
            ++j;
        }
        std::ptrdiff_t runLength = 0;
        std::ptrdiff_t corresponding = end;
        do {
            runLength = i - start;
            while (start > 0 && same(start - 1, i - 1)) {
                changed[--start] = 1;
                changed[--i] = 0;
                while (changed[start - 1]) {
                    --start;
                }
                while (other[--j]) {
                }
            }
            corresponding = other[j - 1] ? i : end;
            while (i != end && same(start, i)) {
                changed[start++] = 0;
                changed[i++] = 1;
                while (changed[i]) {
                    ++i;
                }
                while (other[++j]) {
                    corresponding = i;
                }
            }
        } while (runLength != i - start);
        while (corresponding < i) {
            changed[--start] = 1;
            changed[--i] = 0;
            while (other[--j]) {
            }
        }
    }
}

std::vector<Step> EditScript(std::vector<std::string_view> input,
                             std::vector<std::string_view> written) {
    Side before(std::move(input));
    Side after(std::move(written));
    dtl::Diff<std::string_view> diff(before.lines, after.lines);
    diff.compose();
    // Marked in the script's order: the line numbers dtl records beside it came out wrong
    // on a long unit (fcl-passrc's pasresolveeval.pas), the order did not.
    std::ptrdiff_t i = 0; // the lines of each side the script has reached
    std::ptrdiff_t j = 0;
    for (const auto& [line, info] : diff.getSes().getSequence()) {
        if (info.type == dtl::SES_DELETE) {
            before.Marks()[i++] = 1;
        } else if (info.type == dtl::SES_ADD) {
            after.Marks()[j++] = 1;
        } else {
            ++i;
            ++j;
        }
    }
    SlideRuns(before, after.Marks());
    SlideRuns(after, before.Marks());

    // Both sides keep as many lines as before the slides, and in the same order.
    std::vector<Step> steps;
    i = 0;
    j = 0;
    while (i < before.Count() || j < after.Count()) {
        if (i < before.Count() && (j == after.Count() || before.Marks()[i])) {
            steps.push_back({Edit::Remove, before.lines[static_cast<std::size_t>(i++)]});
        } else if (j < after.Count() && (i == before.Count() || after.Marks()[j])) {
            steps.push_back({Edit::Add, after.lines[static_cast<std::size_t>(j++)]});
        } else {
            steps.push_back({Edit::Keep, before.lines[static_cast<std::size_t>(i++)]});
            ++j;
        }
    }
    return steps;
}

// Steps [begin, end) of the script, shown as one hunk.
struct Hunk {
    std::size_t begin;
    std::size_t end;
};

std::size_t SkipKept(const std::vector<Step>& steps, std::size_t from) {
    while (from < steps.size() && steps[from].edit == Edit::Keep) {
        ++from;
    }
    return from;
}

std::size_t SkipChanged(const std::vector<Step>& steps, std::size_t from) {
    while (from < steps.size() && steps[from].edit != Edit::Keep) {
        ++from;
    }
    return from;
}

std::vector<Hunk> CutHunks(const std::vector<Step>& steps) {
    std::vector<Hunk> hunks;
    for (std::size_t change = SkipKept(steps, 0); change < steps.size();) {
        std::size_t changeEnd = SkipChanged(steps, change);
        for (std::size_t next = SkipKept(steps, changeEnd);
             next < steps.size() && next - changeEnd <= 2 * kContext;
             next = SkipKept(steps, changeEnd)) {
            changeEnd = SkipChanged(steps, next);
        }
        hunks.push_back(
            {change - std::min(change, kContext), std::min(steps.size(), changeEnd + kContext)});
        change = SkipKept(steps, changeEnd);
    }
    return hunks;
}

// diff -u's form of a range of lines: "first,count", the first alone for one line, and for
// no lines the line before them with ",0".
std::string Range(std::size_t first, std::size_t count) {
    if (count == 1) {
        return std::to_string(first + 1);
    }
    if (count == 0) {
        return std::to_string(first) + ",0";
    }
    return std::to_string(first + 1) + "," + std::to_string(count);
}

void AppendLine(std::string& out, char mark, std::string_view line) {
    out += mark;
    out += line;
    if (!line.ends_with('\n')) {
        out += "\n\\ No newline at end of file\n";
    }
}

// The hunk's lines: kept ones as they come, each run of changes as its removed lines and
// then its added ones.
void AppendHunkLines(std::string& out, const std::vector<Step>& steps, Hunk hunk) {
    for (std::size_t i = hunk.begin; i < hunk.end;) {
        if (steps[i].edit == Edit::Keep) {
            AppendLine(out, ' ', steps[i++].line);
            continue;
        }
        const std::size_t runEnd = std::min(SkipChanged(steps, i), hunk.end);
        for (const Edit edit : {Edit::Remove, Edit::Add}) {
            for (std::size_t j = i; j < runEnd; ++j) {
                if (steps[j].edit == edit) {
                    AppendLine(out, edit == Edit::Remove ? '-' : '+', steps[j].line);
                }
            }
        }
        i = runEnd;
    }
}

} // namespace

std::string UnifiedDiff(const std::string& path, std::string_view input, std::string_view written,
                        const std::vector<LineRun>& moves) {
    std::vector<std::string_view> before = PatchLinesOf(input);
    std::vector<std::string_view> after = PatchLinesOf(written);
    std::optional<std::vector<Step>> fromMoves;
    if (!moves.empty()) {
        fromMoves = StepsOfMoves(before, after, moves);
    }
    const std::vector<Step> steps =
        fromMoves ? std::move(*fromMoves) : EditScript(std::move(before), std::move(after));
    const std::vector<Hunk> hunks = CutHunks(steps);
    if (hunks.empty()) {
        return {};
    }
    std::string out = "--- " + ShownName(path) + "\n+++ " + ShownName(SortedFileName(path)) + "\n";
    out.reserve(input.size() + written.size()); // about a diff that moves most lines
    std::size_t step = 0;
    std::size_t beforeLine = 0; // lines of each side before `step`
    std::size_t afterLine = 0;
    for (const Hunk& hunk : hunks) {
        for (; step < hunk.begin; ++step) {
            beforeLine += steps[step].edit != Edit::Add ? 1 : 0;
            afterLine += steps[step].edit != Edit::Remove ? 1 : 0;
        }
        const auto count = [&](Edit skipped) {
            return static_cast<std::size_t>(
                std::count_if(steps.begin() + static_cast<std::ptrdiff_t>(hunk.begin),
                              steps.begin() + static_cast<std::ptrdiff_t>(hunk.end),
                              [&](const Step& s) { return s.edit != skipped; }));
        };
        out += "@@ -" + Range(beforeLine, count(Edit::Add)) + " +" +
               Range(afterLine, count(Edit::Remove)) + " @@\n";
        AppendHunkLines(out, steps, hunk);
    }
    return out;
}

} // namespace kelvane::cli
