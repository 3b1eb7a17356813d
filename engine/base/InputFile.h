#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kelvane {

/// A file opened for reading, closed when this goes.
class InputFile {
public:
    /// Nothing when path names no regular file that can be opened for reading.
    static std::optional<InputFile> Open(const std::string& path);
    ~InputFile();
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&&) = delete;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    std::size_t Size() const { return size_; }
    /// Reads length bytes from offset into at; how many it got, fewer when the file ended
    /// before (it may have shrunk), nothing on an error.
    std::optional<std::size_t> ReadAt(char* at, std::size_t length, std::size_t offset) const;

private:
    InputFile(int fd, std::size_t size) : fd_(fd), size_(size) {}
    int fd_;
    std::size_t size_;
};

} // namespace kelvane
