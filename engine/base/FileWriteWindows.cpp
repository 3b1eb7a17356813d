#include "FileWrite.h"

#include <algorithm>
#include <io.h>
#include <windows.h>

namespace kelvane {

// Straight to the file's handle: the C library's write would turn LF into CR LF in a file
// opened in text mode, and the bytes must land as they are.
bool WriteAll(int fd, const char* data, std::size_t length) {
    const auto file = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    while (length > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(length, 1U << 30));
        DWORD wrote = 0;
        if (!::WriteFile(file, data, chunk, &wrote, nullptr) || wrote == 0) {
            return false;
        }
        data += wrote;
        length -= wrote;
    }
    return true;
}

} // namespace kelvane
