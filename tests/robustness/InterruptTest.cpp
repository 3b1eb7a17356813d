// Ctrl+C, a terminal closing or a service manager stopping the program while it writes a
// file: the temporary file it writes must go with it, and the unit must stay as it was.
#include "ChildProcess.h"
#include "Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

namespace kelvane::robustness {
namespace {

// A unit of some 30 MB in descending order, so that its sorted copy takes a while to write.
std::string LongUnit() {
    std::string unit = "unit U;\n\ninterface\n\nimplementation\n\n";
    for (int i = 0; i < 500000; ++i) {
        unit += "procedure TWorker" + std::to_string(9999999 - i) +
                ".Run(Sender: TObject);\nbegin\n  Inc(Total);\nend;\n\n";
    }
    return unit + "end.\n";
}

bool HoldsATemporary(const TempFolder& folder) {
    for (const std::string& name : folder.Names()) {
        if (name.starts_with(".kelvane-sort-")) {
            return true;
        }
    }
    return false;
}

// Sends signal once the program's temporary file is there; false when the program ended
// before one was seen.
RunOptions InterruptWhileWriting(const TempFolder& folder, int signal, bool& sent) {
    RunOptions options;
    options.meanwhile = [&folder, signal, &sent](int pid) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!HoldsATemporary(folder) && std::chrono::steady_clock::now() < deadline) {
        }
        sent = ::kill(pid, signal) == 0;
    };
    options.timeoutSeconds = 120;
    return options;
}

TEST(InterruptTest, AnInterruptDuringAWriteRemovesTheTemporaryFile) {
    const std::string unit = LongUnit();
    const struct {
        const char* name;
        int signal;
        std::vector<std::string> options;
    } cases[] = {
        {"Ctrl+C, the sorted copy", SIGINT, {}},
        {"Ctrl+C, in place", SIGINT, {"-i"}},
        {"terminated", SIGTERM, {}},
        {"the terminal closed", SIGHUP, {"-i"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        WriteFile(folder / "u.pas", unit);
        std::vector<std::string> argv = {KelvaneSort()};
        argv.insert(argv.end(), row.options.begin(), row.options.end());
        argv.push_back(folder / "u.pas");
        bool sent = false;

        const RunResult run = RunProgram(argv, InterruptWhileWriting(folder, row.signal, sent));
        ASSERT_TRUE(sent);
        // Ended by the signal itself, as a caller's shell expects of an interrupted command.
        EXPECT_EQ(run.signal, row.signal) << run.err;
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"u.pas"});
        EXPECT_TRUE(ReadFile(folder / "u.pas") == unit);
    }
}

// A program started under nohup keeps ignoring the hangup, and writes its copy.
TEST(InterruptTest, AHangupIgnoredFromTheStartStaysIgnored) {
    TempFolder folder;
    WriteFile(folder / "u.pas", LongUnit());
    bool sent = false;
    RunOptions options = InterruptWhileWriting(folder, SIGHUP, sent);
    options.ignoredSignals = {SIGHUP};

    const RunResult run = RunProgram({KelvaneSort(), folder / "u.pas"}, options);
    ASSERT_TRUE(sent);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"u.pas", "u.pas - sorted"}));
}

} // namespace
} // namespace kelvane::robustness
