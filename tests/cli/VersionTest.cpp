// kelvane-sort --version: its name and the version record of its own program file, the
// record the window's About reads, or "Version unknown" where the file has none.
#include "KelvaneSortFixture.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>

namespace kelvane {
namespace {

using test::KelvaneSortTest;
using test::ProgramRun;
using test::WriteBytes;

std::string RecordBytes(std::uint16_t major, std::uint16_t minor, std::uint16_t release,
                        std::uint16_t build) {
    std::string bytes("Kelvane FileVer", 16);
    for (const std::uint16_t number : {major, minor, release, build}) {
        bytes += static_cast<char>(number & 0xFF);
        bytes += static_cast<char>(number >> 8);
    }
    return bytes;
}

class VersionTest : public KelvaneSortTest {
protected:
    VersionTest() { std::filesystem::copy_file(KELVANE_SORT, program); }

    // Changes the copy's version section as a packaging tool would; objcopy's exit status.
    int Objcopy(const std::vector<std::string>& arguments) const {
        std::vector<std::string> command = {"-c", "objcopy \"$@\"", "objcopy"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        command.push_back(program);
        return Run("/bin/sh", command).status;
    }

    const std::string program = Path("kelvane-sort");
};

TEST_F(VersionTest, PrintsTheProgramFilesRecord) {
    const ProgramRun run = Sort({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "kelvane-sort 0.0.1.5\nVersion 0.0  Release 1  Build 5\n");
    EXPECT_EQ(run.err, "");

    // Read from the file each time, not built into the code.
    WriteBytes(Path("record.bin"), RecordBytes(1, 2, 3, 400));
    ASSERT_EQ(Objcopy({"--update-section", ".kelvane_version=" + Path("record.bin")}), 0);
    EXPECT_EQ(Run(program, {"--version"}).out,
              "kelvane-sort 1.2.3.400\nVersion 1.2  Release 3  Build 400\n");
    WriteBytes(Path("record.bin"), RecordBytes(65535, 0, 65535, 7));
    ASSERT_EQ(Objcopy({"--update-section", ".kelvane_version=" + Path("record.bin")}), 0);
    EXPECT_EQ(Run(program, {"--version"}).out,
              "kelvane-sort 65535.0.65535.7\nVersion 65535.0  Release 65535  Build 7\n");
}

TEST_F(VersionTest, UnknownWithoutTheRecord) {
    ASSERT_EQ(Objcopy({"--remove-section", ".kelvane_version"}), 0);
    const ProgramRun run = Run(program, {"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "kelvane-sort\nVersion unknown\n");
    EXPECT_EQ(run.err, "kelvane-sort: the version record cannot be read (error " +
                           std::to_string(ENODATA) + ")\n");

    // The version asks for no file to sort; the program still sorts as before.
    const ProgramRun sorted = Run(program, {Path("Shapes.pas")});
    EXPECT_EQ(sorted.status, 0) << sorted.err;
}

} // namespace
} // namespace kelvane
