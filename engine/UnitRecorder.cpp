#include "UnitRecorder.h"

#include <optional>
#include <string>

namespace kelvane {

void UnitRecorder::Record(int line) {
    ScanState& state = job_.State;
    // The unit that begins here closes the one before: one answer serves both.
    const int unitStart = job_.Boundaries.FindUnitStart(line);
    if (headerRead_ || !state.PendingEntry.empty()) {
        const int unitEnd = unitStart - 1;
        state.UnitEnd = unitEnd;
        if (headerRead_) {
            job_.IndexAhead.Add(JoinEntry(room_, fields_, state.UnitStart, unitEnd));
        } else {
            // An entry left in the state before this recorder started is closed as it stands.
            job_.IndexAhead.Add(state.PendingEntry + " " + std::to_string(unitEnd));
            state.PendingEntry.clear();
        }
        job_.Reporter.EntryAdded(job_.Index.Count() - 3);
        job_.Reporter.Yield();
        headerRead_ = false;
    }
    state.UnitStart = unitStart;
    if (state.FirstUnitStart == 0) {
        state.FirstUnitStart = state.UnitStart;
    }
    fields_ = ReadUnitHeader(job_.Source.View(line));
    headerRead_ = true;
}

void UnitRecorder::Finish() {
    if (!headerRead_) {
        return;
    }
    ScanState& state = job_.State;
    state.UnitKind.assign(fields_.Kind);
    state.ObjectName.assign(fields_.Object);
    state.UnitName.assign(fields_.Name);
    const std::size_t length = JoinEntry(room_, fields_, state.UnitStart, std::nullopt).size();
    state.PendingEntry.assign(room_, 0, length);
}

void RecordUnit(SortJob& job, int line) {
    UnitRecorder::Recording(job, [line](UnitRecorder& recorder) { recorder.Record(line); });
}

} // namespace kelvane
