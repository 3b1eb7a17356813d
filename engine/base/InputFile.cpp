/*
 * Opens a regular file, notes its size at that moment and reads it by offset. The object owns the
 * descriptor, which passes on with a move and is closed by the last holder.
 */
#include "InputFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane {

std::optional<InputFile> InputFile::Open(const std::string& path) {
    // Without O_NONBLOCK the open of a named pipe would wait for a writer; a regular file
    // reads the same either way.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    // Asking the open descriptor rather than the path makes sure the file checked is the one that
    // will be read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return InputFile(fd, static_cast<std::size_t>(info.st_size));
}

InputFile::~InputFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

InputFile::InputFile(InputFile&& other) noexcept : fd_(other.fd_), size_(other.size_) {
    // The destructor skips a negative descriptor; without this both objects would close the same
    // one.
    other.fd_ = -1;
}

std::optional<std::size_t> InputFile::ReadAt(char* at, std::size_t length,
                                             std::size_t offset) const {
    std::size_t done = 0;
    while (done < length) {
        // pread leaves the file's own position alone, so reads do not depend on each other's
        // order.
        const ssize_t got =
            ::pread(fd_, at + done, length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

} // namespace kelvane
