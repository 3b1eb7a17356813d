#pragma once

#include "LineList.h"
#include "Sorting.h"

#include <functional>
#include <string>
#include <vector>

namespace kelvane::diagnostics {

/// A sort of a text mended with empty lines, and where those lines went.
struct MendedSort {
    SortRun Run;                  // the sort of the mended text; its Source is that text
    std::vector<int> Added;       // input lines, ascending, each with one empty line added above
    std::vector<int> InputLineOf; // for each line of the mended text: its input line, or -1
};

/// The input's lines with one empty line above each line of above (ascending), every line
/// followed by the input's own line break.
std::string TextWithBlankLines(const LineList& input, const std::vector<int>& above);

/// Whether mended holds exactly the input's lines with one empty line above each line of
/// above, and nothing else.
bool HoldsInputAndBlankLines(const LineList& mended, const LineList& input,
                             const std::vector<int>& above);

/// After a sort of input was refused: adds the empty lines that MendBlankLines names and
/// sorts again, as long as a refusal names more, until a sort is written or ends in an
/// error that is no fault of the text. Added is empty when no mend came to that; the run
/// is then of no use. settings gives each sort its own settings.
MendedSort SortWithBlankLines(const LineList& input, const std::string& name, SortedFileGoes goes,
                              const std::function<SortSettings()>& settings);

} // namespace kelvane::diagnostics
