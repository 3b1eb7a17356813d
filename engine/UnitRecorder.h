#pragma once

#include "SortEngine.h"

#include <string>

namespace kelvane {

/// Records the code units of one scan, as RecordUnit does one at a time: each header closes
/// the pending entry into the index and becomes the pending one. While the scan runs, the
/// pending unit is kept as views of its header line, and the scan state's strings are
/// written once, by Finish, so that a unit costs no copies beyond its index entry.
class UnitRecorder {
public:
    explicit UnitRecorder(SortJob& job) : job_(job) {}
    UnitRecorder(const UnitRecorder&) = delete;
    UnitRecorder& operator=(const UnitRecorder&) = delete;

    /// The scan state afterwards is that of RecordUnit(job, line), once Finish has run;
    /// so it is after an exception, which leaves the pending unit as it was.
    void Record(int line);
    /// Writes the pending unit's strings to the scan state. Call it on every way out, the
    /// exceptional ones included, before the state is looked at.
    void Finish();
    /// Calls record with a recorder for the job, then Finish, however record ends.
    template <typename Record> static void Recording(SortJob& job, Record record) {
        UnitRecorder recorder(job);
        try {
            record(recorder);
        } catch (...) {
            recorder.Finish();
            throw;
        }
        recorder.Finish();
    }

private:
    SortJob& job_;
    bool headerRead_ = false; // the pending unit is fields_, not the state's own entry
    UnitHeaderFields fields_;
    std::string room_; // the closed entry is joined here before it is added
};

} // namespace kelvane
