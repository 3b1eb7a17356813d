#include "BlankLineMend.h"

#include "Diagnostics.h"

#include <algorithm>

namespace kelvane::diagnostics {
namespace {

std::vector<int> InputLines(int inputCount, const std::vector<int>& above) {
    std::vector<int> lines;
    lines.reserve(static_cast<std::size_t>(inputCount) + above.size());
    std::size_t next = 0;
    for (int line = 0; line < inputCount; ++line) {
        for (; next < above.size() && above[next] == line; ++next) {
            lines.push_back(-1);
        }
        lines.push_back(line);
    }
    return lines;
}

// The mends a refusal of the mended text names, as input lines; false when none is new,
// as a blank line asked for above an added one, or above a line that has one, mends
// nothing more.
bool TakeNewMends(const LineList& mended, const std::vector<int>& inputLineOf,
                  std::vector<int>& added) {
    bool any = false;
    for (const int line : MendBlankLines(mended)) {
        const int input = inputLineOf[static_cast<std::size_t>(line)];
        const auto at = std::lower_bound(added.begin(), added.end(), input);
        if (input >= 0 && (at == added.end() || *at != input)) {
            added.insert(at, input);
            any = true;
        }
    }
    return any;
}

} // namespace

std::string TextWithBlankLines(const LineList& input, const std::vector<int>& above) {
    const std::string_view lineBreak = input.WrittenLineBreak();
    std::string text;
    text.reserve(input.TextLength() + above.size() * lineBreak.size());
    std::size_t next = 0;
    for (int line = 0; line < input.Count(); ++line) {
        for (; next < above.size() && above[next] == line; ++next) {
            text.append(lineBreak);
        }
        text.append(input.View(line)).append(lineBreak);
    }
    return text;
}

bool HoldsInputAndBlankLines(const LineList& mended, const LineList& input,
                             const std::vector<int>& above) {
    if (mended.Count() != input.Count() + static_cast<int>(above.size())) {
        return false;
    }
    const std::vector<int> inputLineOf = InputLines(input.Count(), above);
    for (int line = 0; line < mended.Count(); ++line) {
        const int from = inputLineOf[static_cast<std::size_t>(line)];
        if (mended.View(line) != (from < 0 ? std::string_view() : input.View(from))) {
            return false;
        }
    }
    return true;
}

MendedSort SortWithBlankLines(const LineList& input, const std::string& name, SortedFileGoes goes,
                              const std::function<SortSettings()>& settings) {
    MendedSort mended;
    const LineList* refused = &input;
    std::vector<int> added;
    std::vector<int> inputLineOf = InputLines(input.Count(), added);
    while (TakeNewMends(*refused, inputLineOf, added)) {
        mended.Run = SortText(TextWithBlankLines(input, added), name, goes, settings());
        // The checks of the sort compare its output with the mended text; this links that
        // text to the input, so that what is written is the input and empty lines alone.
        if (!HoldsInputAndBlankLines(mended.Run.Source, input, added)) {
            return {};
        }
        inputLineOf = InputLines(input.Count(), added);
        const bool refusedForTheText = mended.Run.Outcome
                                           ? *mended.Run.Outcome != SortOutcome::Written
                                           : mended.Run.ErrorFromTheText;
        if (!refusedForTheText) {
            mended.Added = std::move(added);
            mended.InputLineOf = std::move(inputLineOf);
            return mended;
        }
        refused = &mended.Run.Source;
    }
    return {};
}

} // namespace kelvane::diagnostics
