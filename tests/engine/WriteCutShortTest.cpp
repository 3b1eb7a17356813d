// A write of the sorted file cut short for real, by a file-size limit in a child process.
// Windows has neither fork nor a file-size limit, so the Windows tests leave this out; a
// failing write there takes the same path through the engine as here.
#include "PascalFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kelvane {
namespace {

using test::ReadBytes;
using test::WriteBytes;
using Lines = std::vector<std::string>;

using SortMendsTest = test::SortTest;

// A write cut short for real: a child process sorts under a file-size limit smaller than
// the output, and sends back the error it ended with.
std::string ErrorUnderFileSizeLimit(rlim_t limit, const std::function<std::string()>& sortError) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{limit, limit};
        const std::string error =
            ::setrlimit(RLIMIT_FSIZE, &fileSize) == 0 ? sortError() : "no limit";
        const ssize_t wrote = ::write(pipeEnds[1], error.data(), error.size());
        ::_exit(wrote == static_cast<ssize_t>(error.size()) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string error;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        error.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? error : "child failed";
}

TEST_F(SortMendsTest, AnEarlierOutputSurvivesAWriteCutShort) {
    Open(test::kShapes);
    const std::string earlier = "an earlier output, kept byte for byte\r\n";
    WriteBytes(OutputPath(), earlier);
    // 100 bytes is less than the 209 of the sorted text.
    EXPECT_EQ(ErrorUnderFileSizeLimit(100, [this] { return SortError(); }), "Stream write error");
    EXPECT_EQ(ReadBytes(OutputPath()), earlier);
    EXPECT_EQ(folder.Names(), (Lines{"Shapes.pas", "Shapes.pas - sorted"}));
}

} // namespace
} // namespace kelvane
