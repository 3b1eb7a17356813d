#include "UnitScan.h"

#include "EngineError.h"
#include "LineMarks.h"
#include "UnitBoundaries.h"

namespace kelvane {

void ScanUnits(SortJob& job, SortAhead& index) {
    ScanState& state = job.State;
    const LineMarks marks(job.Source);
    UnitRecording recording{job, UnitBoundaries(job.Source, marks), index};
    constexpr std::uint8_t kWanted = kImplementationLine | kEndLine | kUnitHeaderLine;
    for (int line = marks.Next(0, kWanted); line < marks.Count();
         line = marks.Next(line + 1, kWanted)) {
        if ((marks[line] & kImplementationLine) != 0) {
            state.ImplementationLine = line;
        }
        if ((marks[line] & kEndLine) != 0) {
            state.EndLine = line;
            RecordUnit(recording, state.EndLine); // the closing call
            return;
        }
        if ((marks[line] & kUnitHeaderLine) != 0 && state.ImplementationLine > 0) {
            RecordUnit(recording, line);
        }
    }
    // Without an end line there is nothing to close the last unit against; a value left
    // from another file would cut this one at a meaningless line.
    ThrowNoEndLine();
}

} // namespace kelvane
