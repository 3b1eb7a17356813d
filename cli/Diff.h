#pragma once

#include "LineList.h"

#include <string>

namespace kelvane::cli {

/// A unified diff from the input's lines to the sorted lines, labelled with the input's
/// path and its output path.
std::string UnifiedDiff(const std::string& path, const LineList& input, const LineList& sorted);

} // namespace kelvane::cli
