#include "SortCommand.h"

#include "IndexOrder.h"
#include "SortOutput.h"
#include "SortedFile.h"
#include "UnitScan.h"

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

// Past a NUL byte the text is no longer one Kelvane can read line by line; sorting what
// stands before it would lose the rest.
std::string NulMessage() {
    return "The input file holds a NUL byte,\r\nthe output file will not be written out.";
}

} // namespace

SortOutcome SortCommand(SortJob& job) {
    BusyWhileInScope busy(job.Reporter);
    // Every run starts clean, so a second Sort of the same file never sees the entry the
    // first one built from the end line.
    job.State = ScanState{};
    job.Index.Clear();
    job.Reporter.ListReset(SortedListId::Index);
    job.SortedList.Clear();
    job.Reporter.ListReset(SortedListId::Sorted);
    if (job.Source.FirstLineWithNul() >= 0) {
        job.Reporter.ShowMessage(MessageKind::Error, NulMessage());
        return SortOutcome::CheckFailed;
    }

    {
        // Room for the index up front, generously, so that it is not copied over and over as
        // it grows: an entry for every eighth line, at most half the text, twice over as
        // assembly adds a longer copy of each. Room never filled is never touched.
        const auto lines = static_cast<std::size_t>(job.Source.Count());
        job.Index.Reserve(0, static_cast<std::size_t>(job.Source.TextLength() / 2));
        SortAhead index(job.Index, lines / 8);
        ScanUnits(job, index);
        job.Reporter.SelectSourceLine(job.State.ImplementationLine);
        job.Reporter.SelectSourceLine(job.State.FirstUnitStart);
        index.SetSorted();
    }
    if (job.Reorder != nullptr) {
        job.Index.Rearrange(job.Reorder->NewOrder(job.Source, job.Index, job.State));
    }
    job.Reporter.ListReset(SortedListId::Index);
    job.Reporter.Yield();
    job.Reporter.SetUnitCountText("Unit count - " + std::to_string(job.Index.Count()));

    std::unique_ptr<SortOutput> toFile;
    if (job.Output == nullptr) {
        toFile = OutputToFile(job.Source, SortedFileName(job.SourceFileName), job.SourceFileName);
    }
    const SortOutcome outcome = BuildSortedFile(job, job.Output ? *job.Output : *toFile);

    job.Reporter.ShowInstructionLabels();
    return outcome;
}

} // namespace kelvane
