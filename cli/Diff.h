#pragma once

#include "LineList.h"

#include <string>

namespace kelvane::cli {

/// A unified diff from the input to the sorted text, every line ending with the line break
/// the sorted file is written with, labelled with the input's path and its output path.
std::string UnifiedDiff(const std::string& path, const LineList& input, const LineList& sorted);

} // namespace kelvane::cli
