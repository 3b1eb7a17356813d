/*
 * Makes the tests' system calls through POSIX, leaving it to the caller to check a descriptor for
 * failure.
 */
#include "TestPlatform.h"

#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace kelvane::test {

std::filesystem::path CreateTemporaryFolder() {
    // mkdtemp writes the unique name over the X's, so it needs a writable string, which then holds
    // the folder's path.
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvane-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    return pattern;
}

int OpenForWriting(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
}

void CloseFile(int fd) {
    ::close(fd);
}

void SetVariable(const char* name, const char* value) {
    if (value) {
        ::setenv(name, value, 1);
    } else {
        ::unsetenv(name);
    }
}

} // namespace kelvane::test
