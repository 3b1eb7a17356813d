#pragma once

#include <cstddef>

namespace kelvane::cli {

/// A one-line progress bar on standard error, drawn only when that is a terminal and
/// there is more than one file.
class Progress {
public:
    explicit Progress(std::size_t total);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    /// Clears the bar so that a message can be printed in its place.
    void Clear();
    void Show(std::size_t done);

private:
    std::size_t total_;
    bool enabled_;
    bool drawn_ = false;
};

} // namespace kelvane::cli
