// The permissions of a written file come from the input alone: its read, write and execute
// bits, never set-uid, set-gid or sticky, and nothing from what stood under the output's
// name before (a read-only copy, a symlink). Sorted in place, a file keeps its bits.
// Windows keeps one permission, read-only; its rows are held to that.
#include "KelvaneSortFixture.h"

#include <filesystem>

namespace kelvane {
namespace {

namespace fs = std::filesystem;

using test::CrLfText;
using test::KelvaneSortTest;
using test::ProgramRun;
using test::ReadBytes;
using test::WriteBytes;

const std::string kEarlier = "an earlier file, kept as it was\r\n";

// What the system shows of permission bits: on Windows, read-only or not.
fs::perms AsShown(fs::perms bits) {
#ifdef _WIN32
    return (bits & fs::perms::owner_write) != fs::perms::none ? fs::perms(0666) : fs::perms(0444);
#else
    return bits;
#endif
}

fs::perms PermissionsOf(const std::string& path) {
    return fs::status(PathOfUtf8(path)).permissions();
}

enum class Earlier { None, ReadOnly, SymlinkToSetUidFile };

TEST_F(KelvaneSortTest, WrittenFilesTakeTheInputsPermissionBitsAlone) {
    const struct {
        const char* name;
        fs::perms input;
        Earlier earlier;
        bool inPlace;
        fs::perms written;
    } cases[] = {
        {"input 0640", fs::perms(0640), Earlier::None, false, fs::perms(0640)},
        {"read-only input", fs::perms(0444), Earlier::None, false, fs::perms(0444)},
        {"read-only earlier copy", fs::perms(0644), Earlier::ReadOnly, false, fs::perms(0644)},
        {"in place, 0640", fs::perms(0640), Earlier::None, true, fs::perms(0640)},
        {"in place, read-only", fs::perms(0444), Earlier::None, true, fs::perms(0444)},
#ifndef _WIN32
        {"set-uid input", fs::perms(04755), Earlier::None, false, fs::perms(0755)},
        {"in place, set-uid", fs::perms(04755), Earlier::None, true, fs::perms(0755)},
        {"earlier copy a symlink to a set-uid file", fs::perms(0640), Earlier::SymlinkToSetUidFile,
         false, fs::perms(0640)},
#endif
    };
    const std::string unit = Path("Shapes.pas");
    const std::string linked = Path("linked");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string written = c.inPlace ? unit : Sorted("Shapes.pas");
        for (const std::string& path : {unit, Sorted("Shapes.pas"), linked}) {
            if (fs::exists(fs::symlink_status(PathOfUtf8(path)))) {
                fs::permissions(PathOfUtf8(path), fs::perms(0644));
                fs::remove(PathOfUtf8(path));
            }
        }
        WriteBytes(PathOfUtf8(unit), CrLfText(test::kShapes));
        fs::permissions(PathOfUtf8(unit), c.input);
        if (c.earlier == Earlier::ReadOnly) {
            WriteBytes(PathOfUtf8(written), kEarlier);
            fs::permissions(PathOfUtf8(written), fs::perms(0444));
        } else if (c.earlier == Earlier::SymlinkToSetUidFile) {
            WriteBytes(PathOfUtf8(linked), kEarlier);
            fs::permissions(PathOfUtf8(linked), fs::perms(04757));
            fs::create_symlink(PathOfUtf8(linked), PathOfUtf8(written));
        }

        const ProgramRun run = Sort(c.inPlace ? test::Lines{"-i", unit} : test::Lines{unit});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(PathOfUtf8(written))));
        EXPECT_EQ(ReadBytes(PathOfUtf8(written)), CrLfText(test::kShapesSorted));
        EXPECT_EQ(PermissionsOf(written), AsShown(c.written));
        if (c.earlier == Earlier::SymlinkToSetUidFile) {
            EXPECT_EQ(ReadBytes(PathOfUtf8(linked)), kEarlier);
            EXPECT_EQ(PermissionsOf(linked), fs::perms(04757));
        }
    }
    // A read-only file is one the folder's removal may not take away.
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        fs::permissions(entry.path(), fs::perms(0644));
    }
}

} // namespace
} // namespace kelvane
