#include "InputFile.h"

#include "Utf8Path.h"

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace kelvane {

// The name comes as UTF-8 and is opened by its wide form, so that any file name the
// command line or the window can give can be read.
std::optional<InputFile> InputFile::Open(const std::string& path) {
    const int fd = ::_wopen(PathOfUtf8(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        return std::nullopt;
    }
    struct _stat64 info {};
    if (::_fstat64(fd, &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
        ::_close(fd);
        return std::nullopt;
    }
    return InputFile(fd, static_cast<std::size_t>(info.st_size));
}

InputFile::~InputFile() {
    if (fd_ >= 0) {
        ::_close(fd_);
    }
}

InputFile::InputFile(InputFile&& other) noexcept : fd_(other.fd_), size_(other.size_) {
    other.fd_ = -1;
}

// Each read names its own offset, as pread does, so that two threads can read one file.
std::optional<std::size_t> InputFile::ReadAt(char* at, std::size_t length,
                                             std::size_t offset) const {
    const auto file = reinterpret_cast<HANDLE>(::_get_osfhandle(fd_));
    std::size_t done = 0;
    while (done < length) {
        const std::uint64_t from = offset + done;
        OVERLAPPED position{};
        position.Offset = static_cast<DWORD>(from);
        position.OffsetHigh = static_cast<DWORD>(from >> 32);
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(length - done, 1U << 30));
        DWORD got = 0;
        if (!::ReadFile(file, at + done, chunk, &got, &position)) {
            if (::GetLastError() == ERROR_HANDLE_EOF) {
                break;
            }
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    return done;
}

} // namespace kelvane
