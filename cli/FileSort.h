#pragma once

#include <string>
#include <string_view>

namespace kelvane::cli {

enum class FileStatus { Written = 0, CheckFailed = 1, Error = 2 };

enum class OutputMode {
    File,   // write "FILE - sorted"
    Stdout, // the sorted text to standard output instead of the file
    Check,  // write nothing; say whether sorting would change the file
    Diff,   // write nothing; a unified diff from the input to its sorted text
};

struct FileSortOptions {
    OutputMode mode = OutputMode::File;
    bool printIndex = false;
    /// A unit whose sorted copy may not compile is not written, as if a check had failed.
    bool strict = false;
    /// The code units are written in the order that keeps what the compiler sees, and
    /// --check asks about that order.
    bool safe = false;
    /// File: the sorted text replaces the input itself rather than going to "FILE - sorted".
    bool inPlace = false;
    /// A unit refused for a missing blank line gets the empty lines its notes ask for, and
    /// is sorted again.
    bool addBlankLines = false;
    /// A processor is free beside each sort: the text is read for the analysis there while
    /// the sort runs, rather than after it.
    bool spareProcessor = false;
};

/// What sorting one file produced. Nothing is printed while sorting, so that files sorted
/// side by side can still be reported in the order they were given.
struct FileSortResult {
    FileStatus status = FileStatus::Error;
    bool wouldChange = false; // Check and Diff: the sorted text differs, or a check failed
    std::string message;      // for standard error, line breaks as "\n": the outcome, then
                              // the warnings or notes in the compilers' FILE:LINE form
    std::string output;       // for standard output
};

/// Sorts one file as the desktop Sort command does, without a window.
FileSortResult SortFile(const std::string& path, const FileSortOptions& options);

/// Sorts a unit read from standard input: the sorted text, or on any failure the input as
/// it came, goes to output. Of the options, strict, safe and addBlankLines count.
FileSortResult SortStandardInput(std::string_view input, const FileSortOptions& options);

} // namespace kelvane::cli
