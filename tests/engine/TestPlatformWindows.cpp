#include "TestPlatform.h"

#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <random>
#include <share.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace kelvane::test {

// Windows has no mkdtemp: a random name is tried until one is new.
std::filesystem::path CreateTemporaryFolder() {
    std::random_device device;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder = base / ("kelvane-test-" + std::to_string(device()));
        if (std::filesystem::create_directory(folder)) {
            return folder;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

int OpenForWriting(const std::filesystem::path& path) {
    int fd = -1;
    ::_wsopen_s(&fd, path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _SH_DENYNO,
                _S_IREAD | _S_IWRITE);
    return fd;
}

void CloseFile(int fd) {
    ::_close(fd);
}

// An empty value removes the variable.
void SetVariable(const char* name, const char* value) {
    ::_putenv_s(name, value ? value : "");
}

} // namespace kelvane::test
