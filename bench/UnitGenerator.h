#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvane::bench {

struct UnitOptions {
    /// The unit comes out within a few lines of this size.
    std::size_t Lines = 10000;
    /// The same seed gives the same bytes on every machine.
    std::uint64_t Seed = 1;
    std::string_view LineEnd = "\r\n";
};

/// A synthetic but well-formed Object Pascal unit: methods of a few classes, class methods,
/// constructors, plain routines, comments above some code units, nested routines, and
/// initialization and finalization sections, laid out so that a Sort passes its checks.
/// Lines average about 21 bytes with CR LF.
std::string GenerateUnit(const UnitOptions& options);

/// GenerateUnit written to path; false when the file cannot be written.
bool WriteUnitFile(const std::string& path, const UnitOptions& options);

} // namespace kelvane::bench
