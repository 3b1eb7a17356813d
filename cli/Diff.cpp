// The diff itself is left to the system's diff(1): it is on every Debian machine and its
// output is what every patch tool reads. It is started without a shell, so no path can
// become part of a command.
#include "Diff.h"

#include "EngineError.h"
#include "SortJob.h"
#include "TemporaryFile.h"

#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kelvane::cli {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

std::string UnifiedDiff(const std::string& path, const LineList& input, const LineList& sorted) {
    const TemporaryFile before(input.Text());
    const TemporaryFile after(sorted.Text());
    const TemporaryFile output("");
    const std::string afterLabel = SortedFileName(path);
    std::vector<std::string> args = {"diff",    "-u",       "--label",     path,
                                     "--label", afterLabel, before.Path(), after.Path()};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.Path().c_str(),
                                     O_WRONLY | O_TRUNC, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "diff", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // diff exits 0 for no differences and 1 for differences; anything else is a failure.
    if (spawned != 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status) ||
        WEXITSTATUS(status) > 1) {
        throw EngineError("Cannot run diff");
    }
    return ReadFile(output.Path());
}

} // namespace kelvane::cli
