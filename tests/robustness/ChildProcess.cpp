/*
 * Runs a program in a child process, collects what it writes to its two output streams and reports
 * how it ended. The child applies limits, descriptors and signal dispositions between fork and
 * execv, while the parent calls the optional hook, drains both pipes and then reaps the child.
 * Draining comes before wait4 because a child facing a full pipe blocks in its write and would
 * never exit.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvane::robustness {
namespace {

// Between fork and exec the child may only make system calls: another thread of the
// parent could have held the allocator's lock at the fork.
[[noreturn]] void ChildFails(const char* what) {
    const ssize_t ignored = ::write(STDERR_FILENO, what, std::strlen(what));
    (void)ignored;
    ::_exit(127);
}

// Reads both pipes until they close or the deadline passes; false on the deadline.
bool Drain(int outFd, int errFd, RunResult& result,
           std::optional<std::chrono::steady_clock::time_point> deadline) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    char buffer[1 << 16];
    // A descriptor set to -1 marks a finished stream; poll skips negative entries and reports no
    // events for them.
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        int wait = -1;
        if (deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                *deadline - std::chrono::steady_clock::now());
            // The cast truncates, so 0.9 ms left becomes 0 and counts as the deadline.
            if (left.count() <= 0) {
                for (const pollfd& fd : fds) {
                    if (fd.fd >= 0) {
                        ::close(fd.fd);
                    }
                }
                return false;
            }
            // Recomputed on each pass, so steady output cannot push the deadline back: with a
            // timeout of 2.5 s and 1 s gone, poll waits at most 1500 ms.
            wait = static_cast<int>(left.count());
        }
        const int ready = ::poll(fds, 2, wait);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            // A hangup without data also leads here, and read then returns 0, which closes the
            // stream.
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
            }
        }
    }
    return true;
}

} // namespace

RunResult RunProgram(const std::vector<std::string>& argv, const RunOptions& options) {
    int outPipe[2];
    int errPipe[2];
    // Close-on-exec keeps the original pipe ends out of the new program; the copies dup2 makes
    // lack the flag and survive.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        std::perror("pipe");
        return {};
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        // Borrows the strings of argv, and is built before the fork because push_back allocates.
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (options.fileSizeLimit) {
            const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                ChildFails("setrlimit failed\n");
            }
        }
        if (options.memoryLimit) {
            const rlimit limit{*options.memoryLimit, *options.memoryLimit};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) {
                ChildFails("setrlimit failed\n");
            }
        }
        int out = outPipe[1];
        if (!options.stdoutPath.empty()) {
            out = ::open(options.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0) {
                ChildFails("cannot open the file for standard output\n");
            }
        }
        if (::dup2(out, STDOUT_FILENO) < 0 || ::dup2(errPipe[1], STDERR_FILENO) < 0) {
            ChildFails("dup2 failed\n");
        }
        // Closed only after dup2, which would otherwise open 1 and 2 again.
        for (const int fd : options.closed) {
            ::close(fd);
        }
        // An ignored signal stays ignored across exec, so whatever the parent ignores is reset
        // first; ignoredSignals is applied afterwards and wins.
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            ::signal(signal, SIG_DFL);
        }
        for (const int signal : options.ignoredSignals) {
            ::signal(signal, SIG_IGN);
        }
        ::execv(args[0], args.data());
        ChildFails("execv failed\n");
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // With the parent's write ends closed, its reads can reach end of file once no other process
    // holds one.
    RunResult result;
    if (pid < 0) {
        std::perror("fork");
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        return result;
    }
    if (options.meanwhile) {
        options.meanwhile(pid);
    }
    // The clock starts after the hook returns, so the hook's own time does not count.
    std::optional<std::chrono::steady_clock::time_point> deadline;
    if (options.timeoutSeconds > 0) {
        deadline = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                       std::chrono::duration<double>(options.timeoutSeconds));
    }
    if (!Drain(outPipe[0], errPipe[0], result, deadline)) {
        result.timedOut = true;
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.peakKilobytes = usage.ru_maxrss;
    // A setup failure in the child arrives here as exit code 127. A child ended by the SIGKILL
    // above keeps exitCode at -1 and gets signal 9.
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

std::string KelvaneSort() {
    return KELVANE_SORT_PATH;
}

} // namespace kelvane::robustness
