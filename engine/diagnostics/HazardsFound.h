#pragma once

// The hazards of a sort that take more than a look at each fact, each in a file of its own;
// the check in CompileHazards.cpp gathers them with the others.
#include "Diagnostics.h"
#include "Regions.h"
#include "UnitFacts.h"

#include <string>
#include <vector>

namespace kelvane::diagnostics {

/// A line named in a finding's text, as MakeDiagnostic takes it: each front end writes it
/// in its own numbering.
inline std::string LineNumber(int line) {
    return LineMark(line);
}

/// Uses that reach something else today, and that the sort would hand to a declaration of
/// the unit's own, which it puts above them. Reads the text again when a sort can do that.
std::vector<Diagnostic> FindCaptures(const LineList& source, const UnitFacts& facts,
                                     const Regions& regions);

/// Directives that change how the code after them compiles, with code units that the sort
/// moves across them.
std::vector<Diagnostic> FindBarriersCrossed(const LineList& source, const UnitFacts& facts,
                                            const Regions& regions);

} // namespace kelvane::diagnostics
