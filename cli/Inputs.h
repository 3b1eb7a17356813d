#pragma once

#include <string>
#include <vector>

namespace kelvane::cli {

/// The files named by the command line, in the order given: a folder stands for every
/// *.pas file below it and each folder below it that cannot be read (in path order), or
/// for itself when it has none; "-" for standard input; anything else for itself.
std::vector<std::string> ExpandPaths(const std::vector<std::string>& paths);

} // namespace kelvane::cli
