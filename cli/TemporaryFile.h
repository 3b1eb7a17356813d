#pragma once

#include <string>

namespace kelvane::cli {

/// A file in the temporary folder holding the given bytes, removed again with the object.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& content);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

} // namespace kelvane::cli
