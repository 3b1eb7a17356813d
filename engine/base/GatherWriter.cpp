/*
 * Queues pieces as address and length pairs and hands them to writev together, in the order they
 * were put. Short pieces are copied into one chunk, long ones are only pointed to, and Flush
 * empties both the list and the chunk. A failure is not remembered, so the caller must heed each
 * false result.
 */
#include "GatherWriter.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/uio.h>
#include <unistd.h>

namespace kelvane {
namespace {

constexpr std::size_t kDirect = 16 << 10; // pieces this long are not copied
constexpr std::size_t kChunk = 256 << 10; // room for the copied ones
constexpr std::size_t kPieces = 1024;     // pieces to a write

// Writes every byte of the pieces, however few of them each call takes.
bool WritePieces(int fd, iovec* pieces, std::size_t count) {
    while (count > 0) {
        // writev refuses more than IOV_MAX pieces in one call, so a longer list takes several
        // rounds.
        const ssize_t wrote =
            ::writev(fd, pieces, static_cast<int>(std::min<std::size_t>(count, IOV_MAX)));
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        auto left = static_cast<std::size_t>(wrote);
        // After 150 bytes of pieces of 100 and 200, the first is dropped and the second starts 50
        // bytes in with 150 to go.
        while (count > 0 && left >= pieces->iov_len) {
            left -= pieces->iov_len;
            ++pieces;
            --count;
        }
        if (count > 0) {
            pieces->iov_base = static_cast<char*>(pieces->iov_base) + left;
            pieces->iov_len -= left;
        }
    }
    return true;
}

} // namespace

GatherWriter::GatherWriter(int fd) : fd_(fd) {}

GatherWriter::~GatherWriter() = default;

bool GatherWriter::Put(const char* data, std::size_t length) {
    if (length == 0) {
        return true;
    }
    if (length >= kDirect) {
        if (pieces_.size() == kPieces && !Flush()) {
            return false;
        }
        pieces_.push_back(iovec{const_cast<char*>(data), length});
        return true;
    }
    // The chunk is reused only after a flush, because queued pieces still point into it.
    if ((used_ + length > kChunk || pieces_.size() == kPieces) && !Flush()) {
        return false;
    }
    if (!chunk_) {
        chunk_ = std::make_unique_for_overwrite<char[]>(kChunk);
    }
    char* const at = chunk_.get() + used_;
    std::memcpy(at, data, length);
    used_ += length;
    // Short pieces put one after another lie side by side in the chunk and share one entry: 300
    // and then 200 bytes make one of 500. A long piece between them starts a new entry, which
    // keeps the order.
    if (!pieces_.empty() &&
        static_cast<char*>(pieces_.back().iov_base) + pieces_.back().iov_len == at) {
        pieces_.back().iov_len += length;
    } else {
        pieces_.push_back(iovec{at, length});
    }
    return true;
}

bool GatherWriter::Flush() {
    const bool written = WritePieces(fd_, pieces_.data(), pieces_.size());
    pieces_.clear();
    used_ = 0;
    return written;
}

} // namespace kelvane
