#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvane::robustness {

/// A random unit laid out the way the sort expects (code units in column one, separated
/// by blank lines, comments directly above their header after a blank line), together with
/// what a correct Sort must make of it, worked out while it was written.
struct GeneratedUnit {
    std::string bytes;              // the file, with the chosen line ends
    std::vector<std::string> lines; // its lines
    /// One closed index entry (object, kind, name, first line, last line) per code unit,
    /// in file order.
    std::vector<std::string> entries;
    int firstUnitStart = 0; // where the first code unit begins, or the end line
    int endLine = 0;
};

/// The same seed always gives the same unit; codeUnits below 0 leaves their number to the
/// seed too (up to two dozen).
GeneratedUnit GenerateUnit(std::uint32_t seed, int codeUnits = -1);

} // namespace kelvane::robustness
