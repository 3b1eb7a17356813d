#include "SortEngine.h"

#include <string>

namespace kelvane {
namespace {

class BusyWhileInScope {
public:
    explicit BusyWhileInScope(SortReporter& reporter) : reporter_(reporter) {
        reporter_.BeginBusy();
    }
    ~BusyWhileInScope() { reporter_.EndBusy(); }
    BusyWhileInScope(const BusyWhileInScope&) = delete;
    BusyWhileInScope& operator=(const BusyWhileInScope&) = delete;

private:
    SortReporter& reporter_;
};

} // namespace

SortOutcome SortCommand(SortJob& job) {
    BusyWhileInScope busy(job.Reporter);
    // Every run starts clean, so a second Sort of the same file never sees the entry the
    // first one built from the end line.
    job.State = ScanState{};
    job.Boundaries.Reset();
    job.IndexAhead.Reset();
    job.Index.Clear();
    job.Reporter.ListReset(SortedListId::Index);
    job.SortedList.Clear();
    job.Reporter.ListReset(SortedListId::Sorted);

    ScanUnits(job);

    job.Reporter.SelectSourceLine(job.State.ImplementationLine);
    job.Reporter.SelectSourceLine(job.State.FirstUnitStart);
    job.IndexAhead.SetSorted();
    job.Reporter.ListReset(SortedListId::Index);
    job.Reporter.Yield();
    job.Reporter.SetUnitCountText("Unit count - " + std::to_string(job.Index.Count()));

    const SortOutcome outcome = BuildSortedFile(job);

    job.Reporter.ShowInstructionLabels();
    return outcome;
}

} // namespace kelvane
