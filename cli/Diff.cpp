// The diff is made here, so that kelvane-sort starts no other program and works where there
// is no diff(1). dtl finds the shortest edit script; the hunks are cut from it as diff -u
// cuts them (three lines of context, changes at most six unchanged lines apart share a
// hunk, removed lines before added ones), so that patch tools and reviewers read it as any
// other patch.
#include "Diff.h"

#include "SortEngine.h"

#include <dtl/dtl.hpp>

#include <algorithm>
#include <string_view>
#include <vector>

namespace kelvane::cli {
namespace {

constexpr std::size_t kContext = 3;

enum class Edit { Keep, Remove, Add };

struct Step {
    Edit edit;
    std::string_view line;
};

std::vector<std::string_view> ViewsOf(const LineList& list) {
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<std::size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) {
        lines.push_back(list.View(i));
    }
    return lines;
}

std::vector<Step> EditScript(const LineList& before, const LineList& after) {
    dtl::Diff<std::string_view> diff(ViewsOf(before), ViewsOf(after));
    diff.compose();
    std::vector<Step> steps;
    for (const auto& [line, info] : diff.getSes().getSequence()) {
        const Edit edit = info.type == dtl::SES_COMMON   ? Edit::Keep
                          : info.type == dtl::SES_DELETE ? Edit::Remove
                                                         : Edit::Add;
        steps.push_back({edit, line});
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
    out += "\r\n";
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

std::string UnifiedDiff(const std::string& path, const LineList& input, const LineList& sorted) {
    const std::vector<Step> steps = EditScript(input, sorted);
    const std::vector<Hunk> hunks = CutHunks(steps);
    if (hunks.empty()) {
        return {};
    }
    std::string out = "--- " + path + "\n+++ " + SortedFileName(path) + "\n";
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
