#pragma once

#include "EditSteps.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelvane::cli {

/// A unified diff from the input's bytes to the bytes a sort writes, lines cut at LF as
/// patch cuts them, labelled with the input's path and its output path, so that patch
/// turns the input into exactly the written text. Empty when the two are the same. moves,
/// when given, says how the written text was made: runs of the input's lines (as patch
/// reads them) in the order written; the diff is then read off them in linear time, or
/// found by a search when they do not fit.
std::string UnifiedDiff(const std::string& path, std::string_view input, std::string_view written,
                        const std::vector<LineRun>& moves = {});

} // namespace kelvane::cli
