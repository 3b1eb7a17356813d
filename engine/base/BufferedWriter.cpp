/*
 * Gathers pieces in one fixed buffer that goes to WriteAll when it is full and more bytes come, or
 * on Flush. The destructor writes nothing, so the caller must end with Flush.
 */
#include "BufferedWriter.h"

#include "FileWrite.h"

#include <algorithm>
#include <cstring>

namespace kelvane {
namespace {

constexpr std::size_t kBuffer = 256 << 10;

} // namespace

BufferedWriter::BufferedWriter(int fd)
    : fd_(fd), buffer_(std::make_unique_for_overwrite<char[]>(kBuffer)) {}

BufferedWriter::~BufferedWriter() = default;

bool BufferedWriter::Put(const char* data, std::size_t length) {
    while (length > 0 && !failed_) {
        if (used_ == kBuffer && !Flush()) {
            return false;
        }
        const std::size_t take = std::min(length, kBuffer - used_);
        std::memcpy(buffer_.get() + used_, data, take);
        used_ += take;
        data += take;
        length -= take;
    }
    return !failed_;
}

bool BufferedWriter::Flush() {
    // Once a write has failed, the flag stays set and no later call reaches the file.
    failed_ = failed_ || !WriteAll(fd_, buffer_.get(), used_);
    used_ = 0;
    return !failed_;
}

} // namespace kelvane
