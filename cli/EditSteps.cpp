// A sort moves whole code units, so the diff can be read off the moves: no search over the
// lines, which on a unit of a million code units took a minute and more than a gigabyte.
#include "EditSteps.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace kelvane::cli {
namespace {

// Which runs to keep: the increasing run of input positions, in written order, that holds
// the most lines. A Fenwick tree over the runs' ranks by input position answers the best
// chain ending below each rank. Of chains that hold as many lines, the one ending later in
// the written text is kept, so that, as diff shows it, a code unit sorted up is the one
// shown moving.
std::vector<bool> RunsKept(const std::vector<LineRun>& runs) {
    const std::size_t n = runs.size();
    std::vector<std::size_t> byInput(n);
    std::iota(byInput.begin(), byInput.end(), std::size_t{0});
    std::sort(byInput.begin(), byInput.end(),
              [&](std::size_t a, std::size_t b) { return runs[a].first < runs[b].first; });
    std::vector<std::size_t> rank(n);
    for (std::size_t r = 0; r < n; ++r) {
        rank[byInput[r]] = r;
    }
    struct Best {
        std::uint64_t lines = 0;
        std::size_t run = SIZE_MAX; // the run that ends the chain
        bool Beats(const Best& other) const {
            return lines != other.lines
                       ? lines > other.lines
                       : other.run == SIZE_MAX || (run != SIZE_MAX && run > other.run);
        }
    };
    std::vector<Best> tree(n + 1);
    std::vector<std::size_t> before(n, SIZE_MAX);
    Best overall;
    for (std::size_t i = 0; i < n; ++i) {
        Best below;
        for (std::size_t at = rank[i]; at > 0; at &= at - 1) {
            if (tree[at].Beats(below)) {
                below = tree[at];
            }
        }
        before[i] = below.run;
        const Best chain{below.lines + runs[i].count, i};
        for (std::size_t at = rank[i] + 1; at <= n; at += at & (~at + 1)) {
            if (chain.Beats(tree[at])) {
                tree[at] = chain;
            }
        }
        if (chain.Beats(overall)) {
            overall = chain;
        }
    }
    std::vector<bool> kept(n, false);
    for (std::size_t run = overall.run; run != SIZE_MAX; run = before[run]) {
        kept[run] = true;
    }
    return kept;
}

// Whether the runs lie inside the input without overlapping, and make up the written text.
bool Fit(std::vector<LineRun> runs, std::size_t inputLines, std::size_t writtenLines) {
    std::sort(runs.begin(), runs.end(),
              [](const LineRun& a, const LineRun& b) { return a.first < b.first; });
    std::size_t free = 0; // the first input line no run before holds
    std::size_t total = 0;
    for (const LineRun& run : runs) {
        if (run.first < free || run.first > inputLines || run.count > inputLines - run.first) {
            return false;
        }
        free = run.first + run.count;
        total += run.count;
    }
    return total == writtenLines;
}

} // namespace

std::optional<std::vector<Step>> StepsOfMoves(const std::vector<std::string_view>& input,
                                              const std::vector<std::string_view>& written,
                                              const std::vector<LineRun>& runs) {
    if (!Fit(runs, input.size(), written.size())) {
        return std::nullopt;
    }
    const std::vector<bool> kept = RunsKept(runs);
    std::vector<Step> steps;
    steps.reserve(input.size() + written.size());
    std::size_t i = 0; // the input's lines and the written text's lines put in steps so far
    std::size_t j = 0;
    const auto changeUpTo = [&](std::size_t inputEnd, std::size_t writtenEnd) {
        for (; i < inputEnd; ++i) {
            steps.push_back({Edit::Remove, input[i]});
        }
        for (; j < writtenEnd; ++j) {
            steps.push_back({Edit::Add, written[j]});
        }
    };
    std::size_t writtenAt = 0; // where the run begins in the written text
    for (std::size_t r = 0; r < runs.size(); writtenAt += runs[r++].count) {
        if (!kept[r] || runs[r].count == 0) {
            continue;
        }
        changeUpTo(runs[r].first, writtenAt);
        for (std::size_t k = 0; k < runs[r].count; ++k, ++i, ++j) {
            if (input[i] == written[j]) {
                steps.push_back({Edit::Keep, input[i]});
            } else {
                steps.push_back({Edit::Remove, input[i]});
                steps.push_back({Edit::Add, written[j]});
            }
        }
    }
    changeUpTo(input.size(), written.size());
    return steps;
}

} // namespace kelvane::cli
