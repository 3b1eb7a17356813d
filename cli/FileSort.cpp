#include "FileSort.h"

#include "Diff.h"
#include "EngineError.h"
#include "LineList.h"
#include "SortEngine.h"
#include "TemporaryFile.h"

#include <filesystem>

namespace kelvane::cli {
namespace {

std::string WithNewlines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

class MessageKeeper : public SortReporter {
public:
    void ShowMessage(MessageKind /*kind*/, const std::string& text) override { message = text; }
    std::string message;
};

std::string IndexListing(const LineList& index) {
    std::string listing;
    for (int i = 0; i < index.Count(); ++i) {
        listing.append(index.View(i)).push_back('\n');
    }
    return listing;
}

bool SameLines(const LineList& a, const LineList& b) {
    return a.Count() == b.Count() && a.SameLines(0, b, 0, a.Count());
}

// One file's lists and the run of the Sort command over them.
struct SortRun {
    LineList source;
    LineList index;
    LineList sorted;
    ScanState state;
    MessageKeeper reporter;
    std::string capturedText;

    SortOutcome Run(const std::string& path, OutputMode mode) {
        SortJob job{source, index, sorted, state, path, reporter, {}};
        if (mode == OutputMode::Stdout) {
            job.WriteOutput = [this](const LineList& lines, const std::string&) {
                capturedText = lines.Text();
            };
        } else if (mode != OutputMode::File) {
            job.WriteOutput = [](const LineList&, const std::string&) {};
        }
        return SortCommand(job);
    }
};

} // namespace

FileSortResult SortFile(const std::string& path, const FileSortOptions& options) {
    FileSortResult result;
    std::error_code folderError;
    if (std::filesystem::is_directory(path, folderError)) {
        result.message = path + ": No *.pas file was found in this folder";
        return result;
    }
    SortRun run;
    try {
        run.source.LoadFromFile(path);
        const SortOutcome outcome = run.Run(path, options.mode);
        const bool passed = outcome == SortOutcome::Written;
        result.status = passed ? FileStatus::Written : FileStatus::CheckFailed;
        if (options.mode == OutputMode::Check || options.mode == OutputMode::Diff) {
            result.wouldChange = !passed || !SameLines(run.source, run.sorted);
        }
        switch (options.mode) {
        case OutputMode::File:
            result.message = WithNewlines(run.reporter.message);
            break;
        case OutputMode::Stdout:
            result.output = std::move(run.capturedText);
            if (!passed) {
                result.message = WithNewlines(run.reporter.message);
            }
            break;
        case OutputMode::Check:
            if (result.wouldChange) {
                result.output = path + "\n";
            }
            break;
        case OutputMode::Diff:
            if (!passed) {
                result.message = path + ": " + WithNewlines(run.reporter.message);
            } else if (result.wouldChange) {
                result.output = UnifiedDiff(path, run.source, run.sorted);
            }
            break;
        }
        if (options.printIndex) {
            result.output += IndexListing(run.index);
        }
    } catch (const EngineError& error) {
        result.status = FileStatus::Error;
        result.message = path + ": " + error.what();
    }
    return result;
}

FileSortResult SortStandardInput(const std::string& input) {
    FileSortResult result;
    SortRun run;
    try {
        const TemporaryFile copy(input);
        run.source.LoadFromFile(copy.Path());
        const SortOutcome outcome = run.Run("-", OutputMode::Stdout);
        result.status =
            outcome == SortOutcome::Written ? FileStatus::Written : FileStatus::CheckFailed;
        if (outcome == SortOutcome::Written) {
            result.output = std::move(run.capturedText);
            return result;
        }
        result.message = "-: " + WithNewlines(run.reporter.message);
    } catch (const EngineError& error) {
        result.status = FileStatus::Error;
        result.message = std::string("-: ") + error.what();
    }
    // An editor that pipes its buffer through us must get the buffer back untouched.
    result.output = input;
    return result;
}

} // namespace kelvane::cli
