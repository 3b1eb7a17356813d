#pragma once

#include <string>

namespace kelvane::cli {

enum class FileStatus { Written = 0, CheckFailed = 1, Error = 2 };

struct FileSortOptions {
    bool toStdout = false;
    bool printIndex = false;
};

/// What sorting one file produced: the outcome message and anything meant for stdout.
struct FileSortResult {
    FileStatus status = FileStatus::Error;
    std::string message; // for standard error, line breaks as "\n"
    std::string output;  // for standard output
};

/// Sorts one file as the desktop Sort command does, without a window.
FileSortResult SortFile(const std::string& path, const FileSortOptions& options);

} // namespace kelvane::cli
