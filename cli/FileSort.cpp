#include "FileSort.h"

#include "Diff.h"
#include "Sorting.h"
#include "base/Utf8Path.h"

#include <filesystem>

namespace kelvane::cli {
namespace {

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

SortedFileGoes WhereTheFileGoes(OutputMode mode) {
    switch (mode) {
    case OutputMode::File:
        return SortedFileGoes::ToFile;
    case OutputMode::Stdout:
        return SortedFileGoes::ToMemory;
    default:
        return SortedFileGoes::Nowhere;
    }
}

void Report(const std::string& path, SortRun& run, const FileSortOptions& options,
            FileSortResult& result) {
    const bool passed = run.Outcome == SortOutcome::Written;
    result.status = passed ? FileStatus::Written : FileStatus::CheckFailed;
    if (options.mode == OutputMode::Check || options.mode == OutputMode::Diff) {
        result.wouldChange = !passed || !SameLines(run.Source, run.Sorted);
    }
    switch (options.mode) {
    case OutputMode::File:
        result.message = run.Message;
        break;
    case OutputMode::Stdout:
        result.output = std::move(run.SortedText);
        if (!passed) {
            result.message = run.Message;
        }
        break;
    case OutputMode::Check:
        if (result.wouldChange) {
            result.output = path + "\n";
        }
        break;
    case OutputMode::Diff:
        if (!passed) {
            result.message = path + ": " + run.Message;
        } else if (result.wouldChange) {
            result.output = UnifiedDiff(path, run.Source, run.Sorted);
        }
        break;
    }
}

} // namespace

FileSortResult SortFile(const std::string& path, const FileSortOptions& options) {
    FileSortResult result;
    std::error_code folderError;
    if (std::filesystem::is_directory(PathOfUtf8(path), folderError)) {
        result.message = path + ": No *.pas file was found in this folder";
        return result;
    }
    SortRun run = kelvane::SortFile(path, WhereTheFileGoes(options.mode));
    if (!run.Outcome) {
        result.status = FileStatus::Error;
        result.message = path + ": " + run.Error;
        return result;
    }
    Report(path, run, options, result);
    if (options.printIndex) {
        result.output += IndexListing(run.Index);
    }
    return result;
}

FileSortResult SortStandardInput(const std::string& input) {
    FileSortResult result;
    SortRun run = SortText(input, "-", SortedFileGoes::ToMemory);
    if (run.Outcome == SortOutcome::Written) {
        result.status = FileStatus::Written;
        result.output = std::move(run.SortedText);
        return result;
    }
    result.status = run.Outcome ? FileStatus::CheckFailed : FileStatus::Error;
    result.message = "-: " + (run.Outcome ? run.Message : run.Error);
    // An editor that pipes its buffer through us must get the buffer back untouched.
    result.output = input;
    return result;
}

} // namespace kelvane::cli
