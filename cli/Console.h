#pragma once

#include <string>
#include <vector>

namespace kelvane::cli {

/// Readies the standard streams for sorting, once, before anything is opened, read or
/// written: each of them open (on the null device when the caller closed it), bytes in and
/// out as they are, and a failed write reported as a failed write. False when a closed one
/// cannot be stood in for.
bool PrepareStandardStreams();

/// Whether standard error is a terminal that can draw the progress bar.
bool StandardErrorIsTerminal();

/// The program's arguments in UTF-8, the form file names travel in through the program.
class Utf8Arguments {
public:
    Utf8Arguments(int argc, char** argv);
    Utf8Arguments(const Utf8Arguments&) = delete;
    Utf8Arguments& operator=(const Utf8Arguments&) = delete;

    int Count() const { return static_cast<int>(values_.size()); }
    const char* const* Values() const { return values_.data(); }

private:
    std::vector<std::string> converted_;
    std::vector<const char*> values_;
};

} // namespace kelvane::cli
