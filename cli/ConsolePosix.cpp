#include "Console.h"

#include <csignal>
#include <unistd.h>

namespace kelvane::cli {

// A write past a file-size limit must fail as a write, not kill the program.
void PrepareStandardStreams() {
    std::signal(SIGXFSZ, SIG_IGN);
}

bool StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO);
}

// The arguments are the bytes of the file names already.
Utf8Arguments::Utf8Arguments(int argc, char** argv) : values_(argv, argv + argc) {}

} // namespace kelvane::cli
