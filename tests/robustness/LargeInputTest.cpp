// A file too large to sort ends its own sort with a message, and the files named after it
// are still sorted. The large files are sparse: a unit followed by a hole, which costs no
// disk and reads as NUL bytes.
#include "ChildProcess.h"
#include "Files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KELVANE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KELVANE_SANITIZED 1
#endif
#endif

namespace kelvane::robustness {
namespace {

const std::string kUnit = "unit U;\n\ninterface\n\nimplementation\n\n"
                          "procedure TFoo.B;\nbegin\nend;\n\n"
                          "procedure A;\nbegin\nend;\n\n"
                          "end.\n";
const std::string kSortedUnit = "unit U;\n\ninterface\n\nimplementation\n\n"
                                "procedure A;\nbegin\nend;\n\n"
                                "procedure TFoo.B;\nbegin\nend;\n\n"
                                "end.\n";

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

struct LargeCase {
    std::string name;
    std::uint64_t size;
    std::string message;
};

// Under a 1 GiB limit on the program's memory, a file of 4 GiB can be refused for its size
// only when the size is looked at before the file is read: reading it would fail first.
TEST(LargeInputTest, ATooLargeFileIsReportedAndTheNextOneStillSorted) {
#ifdef KELVANE_SANITIZED
    GTEST_SKIP() << "a sanitizer's own memory does not fit under a limit on address space";
#endif
    const std::vector<LargeCase> cases = {
        {"past the 4 GiB limit: refused from its size", 4 * kGiB, "Unable to insert a line"},
        {"more than the memory there is", 2 * kGiB, "not enough memory to sort this file"},
    };
    for (const LargeCase& row : cases) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        const std::string large = folder / "large.pas";
        WriteFile(large, kUnit);
        std::filesystem::resize_file(large, row.size);
        WriteFile(folder / "small.pas", kUnit);
        RunOptions options;
        options.memoryLimit = kGiB;

        const RunResult run =
            RunProgram({KelvaneSort(), "-j", "2", large, folder / "small.pas"}, options);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, large + ": " + row.message + "\nThe sorted file\n" +
                               (folder / "small.pas") + " - sorted\nhas been written out.\n");
        EXPECT_EQ(ReadFile(folder / "small.pas - sorted"), kSortedUnit);
        EXPECT_EQ(folder.Names(),
                  (std::vector<std::string>{"large.pas", "small.pas", "small.pas - sorted"}));
    }
}

} // namespace
} // namespace kelvane::robustness
