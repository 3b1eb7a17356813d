#pragma once

#include <string>
#include <string_view>

namespace kelvane::cli {

/// A unified diff from the input's bytes to the bytes a sort writes, lines cut at LF as
/// patch cuts them, labelled with the input's path and its output path, so that patch
/// turns the input into exactly the written text. Empty when the two are the same.
std::string UnifiedDiff(const std::string& path, std::string_view input, std::string_view written);

} // namespace kelvane::cli
