#pragma once

#include <cstddef>
#include <memory>

namespace kelvane {

/// Writes bytes to an open file through a buffer of a few hundred kilobytes, as the code
/// units of a sorted file come as pieces of a few hundred bytes each and a write costs far
/// more than copying them.
class BufferedWriter {
public:
    explicit BufferedWriter(int fd);
    ~BufferedWriter();
    BufferedWriter(const BufferedWriter&) = delete;
    BufferedWriter& operator=(const BufferedWriter&) = delete;

    /// false when a write failed; everything after it is dropped.
    bool Put(const char* data, std::size_t length);
    /// Writes what the buffer holds; false when a write failed, now or before.
    bool Flush();

private:
    int fd_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

} // namespace kelvane
