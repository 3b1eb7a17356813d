/*
 * Repeats the system's write, moving past what each call took, until nothing is left.
 */
#include "FileWrite.h"

#include <cerrno>
#include <unistd.h>

namespace kelvane {

bool WriteAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t wrote = ::write(fd, data, length);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        // A write of 0 bytes counts as failure, since retrying it could loop forever.
        if (wrote <= 0) {
            return false;
        }
        data += wrote;
        length -= static_cast<std::size_t>(wrote);
    }
    return true;
}

} // namespace kelvane
