#pragma once

#include "LineList.h"

#include <string>

namespace kelvane::cli {

/// A unified diff from the input's text form to the sorted text (both with CR LF line
/// ends, as the sorted file is written), labelled with the input's path and its output path.
std::string UnifiedDiff(const std::string& path, const LineList& input, const LineList& sorted);

} // namespace kelvane::cli
