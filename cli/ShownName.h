#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvane::cli {

/// A file name as the program prints it: as it is when it holds no control character,
/// otherwise in double quotes with C escapes, as version control prints such names. No
/// name can then end a line of the output, or begin a forged one.
std::string ShownName(std::string_view name);

/// An engine's message with the first of names that it names after its opening words
/// ("Cannot open file ", "The sorted file" and a line break) shown as ShownName shows it.
std::string WithNameShown(const std::string& message, const std::vector<std::string>& names);

} // namespace kelvane::cli
