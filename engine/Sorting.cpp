/*
 * Runs one sort outside the window, from a path or from text in memory, and gathers what it yields
 * in a SortRun. Both entry points load the source first and return at once with Error set if that
 * fails; otherwise they share one path, which sorts alone or next to the caller's work on the
 * source. An EngineError ends up as text in the result, so callers must look at Outcome before
 * using the rest.
 */
#include "Sorting.h"

#include "EngineError.h"
#include "SortCommand.h"
#include "SortOutput.h"
#include "base/Concurrency.h"

namespace kelvane {
namespace {

class MessageKeeper : public SortReporter {
public:
    explicit MessageKeeper(std::string& message) : message_(message) {}
    void ShowMessage(MessageKind /*kind*/, const std::string& text) override {
        // Each message replaces the one before, so the run keeps the last.
        message_ = WithPlainLineBreaks(text);
    }

private:
    // Refers to the run's Message, so the text outlives this object, even when the sort throws.
    std::string& message_;
};

// The Sort of a source already loaded into run; errors end up in run.
void Sort(SortRun& run, const std::string& name, SortedFileGoes goes, IndexReorder* reorder) {
    MessageKeeper reporter(run.Message);
    CapturedOutput captured(goes == SortedFileGoes::ToMemory, run.Source.WrittenLineBreak());
    SortJob job{run.Source,
                run.Index,
                run.Sorted,
                run.State,
                name,
                reporter,
                goes == SortedFileGoes::ToFile ? nullptr : &captured,
                &run.Placed,
                reorder};
    try {
        run.Outcome = SortCommand(job);
        // Reached only when SortCommand returns: after an error Outcome and SortedText both stay
        // empty.
        run.SortedText = std::move(captured.Text());
    } catch (const EngineError& error) {
        run.Error = error.what();
        run.ErrorFromTheText = error.FromTheText();
    }
}

void Run(SortRun& run, const std::string& name, SortedFileGoes goes, const SortSettings& settings) {
    if (settings.Beside) {
        RunBothHalves([&] { Sort(run, name, goes, settings.Reorder); },
                      [&] { settings.Beside(run.Source); });
    } else {
        Sort(run, name, goes, settings.Reorder);
    }
}

} // namespace

SortRun SortFile(const std::string& path, SortedFileGoes goes, const SortSettings& settings) {
    SortRun run;
    try {
        run.Source.LoadFromFile(path);
    } catch (const EngineError& error) {
        run.Error = error.what();
        return run;
    }
    Run(run, path, goes, settings);
    return run;
}

SortRun SortText(std::string_view text, const std::string& name, SortedFileGoes goes,
                 const SortSettings& settings) {
    SortRun run;
    try {
        run.Source.Load(LoadedText::FromBytes(text));
    } catch (const EngineError& error) {
        run.Error = error.what();
        return run;
    }
    Run(run, name, goes, settings);
    return run;
}

} // namespace kelvane
