#include "Console.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace kelvane::cli {

// A standard stream the caller closed leaves its descriptor free, and the next file opened
// takes it: the messages meant for it would then land in a sorted copy. The null device
// holds each such descriptor instead, opened in order so that each open takes the lowest.
// A write past a file-size limit must fail as a write, not kill the program.
bool PrepareStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF &&
            ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) != fd) {
            return false;
        }
    }
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
}

bool StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO);
}

// The arguments are the bytes of the file names already.
Utf8Arguments::Utf8Arguments(int argc, char** argv) : values_(argv, argv + argc) {}

} // namespace kelvane::cli
