// Runs the real kelvane-sort program on files in a temporary folder.
#pragma once

#include "PascalFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kelvane::test {

using Lines = std::vector<std::string>;

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

class KelvaneSortTest : public ::testing::Test {
protected:
    KelvaneSortTest() {
        WriteBytes(folder / "Shapes.pas", CrLfText(test::kShapes));
        WriteBytes(folder / "Failing.pas", CrLfText(test::kFailingLayout));
    }

    std::string Path(const std::string& name) const { return folder / name; }
    std::string Sorted(const std::string& name) const { return Path(name) + " - sorted"; }

    /// Runs the program with the arguments (paths as written), standard input read from
    /// the file `input` when one is named.
    ProgramRun Sort(const std::vector<std::string>& arguments,
                    const std::string& input = "/dev/null") const {
        return Run(KELVANE_SORT, arguments, input);
    }

    /// Runs the program file at `program` as Sort runs the one built alongside the tests.
    ProgramRun Run(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& input = "/dev/null") const {
        const std::string outPath = streams / "out";
        const std::string errPath = streams / "err";
        const pid_t child = ::fork();
        if (child == 0) {
            const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int in = ::open(input.c_str(), O_RDONLY);
            if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
                ::dup2(err, 2) < 0) {
                ::_exit(127);
            }
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& argument : arguments) {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        int status = 0;
        ProgramRun run;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
            return run;
        }
        run.status = WEXITSTATUS(status);
        run.out = ReadBytes(outPath);
        run.err = ReadBytes(errPath);
        return run;
    }

    TempFolder folder;
    TempFolder streams;
};

} // namespace kelvane::test
