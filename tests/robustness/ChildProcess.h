#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvane::robustness {

struct RunOptions {
    /// RLIMIT_FSIZE for the child, in bytes: writes past it fail.
    std::optional<unsigned long long> fileSizeLimit;
    /// RLIMIT_AS for the child, in bytes: allocations past it fail.
    std::optional<unsigned long long> memoryLimit;
    /// Standard descriptors (0 to 2) the child starts with closed, as "2>&-" leaves them.
    std::vector<int> closed;
    /// Standard output goes to this file instead of being captured.
    std::string stdoutPath;
    /// Killed after this long; 0 waits for ever.
    double timeoutSeconds = 0;
    /// Signals the child starts with ignored, as nohup leaves SIGHUP; the others that end
    /// a program (SIGINT, SIGTERM, SIGHUP) it starts with as a shell starts a command.
    std::vector<int> ignoredSignals;
    /// Called with the child's process id once it runs, before its output is read.
    std::function<void(int pid)> meanwhile;
};

inline RunOptions WithFileSizeLimit(unsigned long long bytes) {
    RunOptions options;
    options.fileSizeLimit = bytes;
    return options;
}

inline RunOptions WithStdoutTo(std::string path) {
    RunOptions options;
    options.stdoutPath = std::move(path);
    return options;
}

inline RunOptions WithTimeout(double seconds) {
    RunOptions options;
    options.timeoutSeconds = seconds;
    return options;
}

struct RunResult {
    int exitCode = -1; // -1 when it did not exit normally
    int signal = 0;    // the signal that ended it, if one did
    bool timedOut = false;
    std::string out;
    std::string err;
    long peakKilobytes = 0; // the child's peak resident memory
};

/// Runs a program with these arguments (argv[0] being its path) and waits for it.
RunResult RunProgram(const std::vector<std::string>& argv, const RunOptions& options = {});

/// The kelvane-sort built alongside the tests.
std::string KelvaneSort();

} // namespace kelvane::robustness
