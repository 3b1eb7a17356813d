// Drives the sort's diagnostics from raw bytes: the lines are sorted by the engine, and the
// compile hazards of a written sort, or the causes of a refused one, are found. Aborts when
// an invariant breaks, not only on crashes:
// - every diagnostic stands at a line of the input, and its sorted line, when it has one,
//   is a line of the sorted file;
// - the hazards found from facts read beforehand are those found in one go;
// - the causes of a refusal can be asked for on any text, written or not.
#include "DiagnoseSort.h"
#include "EngineError.h"
#include "UnitFacts.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace kelvane;
using namespace kelvane::diagnostics;

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// The lines as a file load splits them: at CR LF, CR or LF, up to the first NUL.
LineList LinesOf(std::string_view bytes) {
    LineList lines;
    std::size_t at = 0;
    while (at < bytes.size() && bytes[at] != '\0') {
        const std::size_t end = bytes.find_first_of(std::string_view("\r\n\0", 3), at);
        const std::size_t stop = end == std::string_view::npos ? bytes.size() : end;
        lines.Add(bytes.substr(at, stop - at));
        at = stop;
        if (at < bytes.size() && bytes[at] == '\r') {
            ++at;
        }
        if (at < bytes.size() && bytes[at] == '\n') {
            ++at;
        }
    }
    return lines;
}

void RequireLinesExist(const std::vector<Diagnostic>& found, int count) {
    for (const Diagnostic& diagnostic : found) {
        Require(diagnostic.Line >= 0 && diagnostic.Line < count, "a diagnostic's line exists");
        Require(diagnostic.SortedLine >= -1 && diagnostic.SortedLine < count,
                "a diagnostic's sorted line exists");
        Require(!diagnostic.Text.empty(), "a diagnostic says something");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const LineList source = LinesOf(std::string_view(reinterpret_cast<const char*>(data), size));
    LineList index;
    LineList sorted;
    ScanState state;
    SortReporter quiet;
    SortJob job{source, index, sorted, state, "unit.pas", quiet, {}};
    job.WriteOutput = [](const LineList&, const std::string&) {};
    bool written = false;
    try {
        written = SortCommand(job) == SortOutcome::Written;
    } catch (const EngineError&) {
    }
    if (written) {
        const SortLayout layout = LayoutOf(job);
        const std::vector<Diagnostic> hazards = FindCompileHazards(source, layout);
        RequireLinesExist(hazards, source.Count());
        Require(FindCompileHazards(source, layout, ReadUnitFacts(source)) == hazards,
                "facts read beforehand give the same hazards");
    }
    RequireLinesExist(ExplainRefusal(source), source.Count());
    return 0;
}
