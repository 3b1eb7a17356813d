#pragma once

#include <cstddef>
#include <memory>
#include <vector>

struct iovec;

namespace kelvane {

/// Writes pieces of bytes to an open file, a thousand at a time: long pieces go out from
/// where they stand, short ones are first copied together into a chunk. A write costs for
/// every piece about as much as copying a few kilobytes, and the code units of a sorted
/// file come as pieces of a few hundred bytes each.
class GatherWriter {
public:
    explicit GatherWriter(int fd);
    ~GatherWriter();
    GatherWriter(const GatherWriter&) = delete;
    GatherWriter& operator=(const GatherWriter&) = delete;

    /// Queues the bytes, which must stay where they are until the next Flush; false when a
    /// write failed.
    bool Put(const char* data, std::size_t length);
    /// Writes everything queued; false when a write failed.
    bool Flush();

private:
    int fd_;
    std::vector<iovec> pieces_;
    std::unique_ptr<char[]> chunk_;
    std::size_t used_ = 0;
};

} // namespace kelvane
