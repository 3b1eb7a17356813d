#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace kelvane::cli {

enum class Edit { Keep, Remove, Add };

/// One line of an edit script: kept, removed from the input, or added in the written text.
struct Step {
    Edit edit;
    std::string_view line;
};

/// A run of the input's lines that the written text holds whole.
struct LineRun {
    std::size_t first;
    std::size_t count;
};

/// The edit script of a written text made of runs of the input's lines, the runs in the
/// order written: of the runs that stand in input order, those that hold the most lines
/// are kept, the others removed where they stood and added where they go. A kept line that
/// differs from its input line (a last line that gains its line break) is removed and
/// added. Nothing when the runs do not make up the written text's line count or reach past
/// the input. Linear in the lines, n log n in the runs.
std::optional<std::vector<Step>> StepsOfMoves(const std::vector<std::string_view>& input,
                                              const std::vector<std::string_view>& written,
                                              const std::vector<LineRun>& runs);

} // namespace kelvane::cli
