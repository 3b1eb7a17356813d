/*
 * Writes the whole content to a newly created file on construction and unlinks that file on
 * destruction.
 */
#include "TemporaryFile.h"

#include "EngineError.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace kelvane::cli {

TemporaryFile::TemporaryFile(const std::string& content) {
    std::error_code error;
    path_ = (std::filesystem::temp_directory_path(error) / "kelvane-XXXXXX").string();
    // mkstemp puts the name it chose over the X's in path_ itself, which Path and the destructor
    // then use.
    const int fd = ::mkstemp(path_.data());
    if (fd < 0) {
        ThrowCannotCreateFile(path_);
    }
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t wrote = ::write(fd, data, left);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        // No destructor runs for an object whose constructor throws, so the file is removed here.
        if (wrote <= 0) {
            ::close(fd);
            ::unlink(path_.c_str());
            ThrowStreamWriteError();
        }
        data += wrote;
        left -= static_cast<std::size_t>(wrote);
    }
    ::close(fd);
}

TemporaryFile::~TemporaryFile() {
    ::unlink(path_.c_str());
}

} // namespace kelvane::cli
