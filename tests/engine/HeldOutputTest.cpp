// An earlier output that Windows will not let go of: another program holds it open, and
// while it is open no other file can take its name. The sort must fail as a file that
// cannot be created, and leave the earlier output byte for byte and no temporary file
// behind. Linux has no such lock; there a write cut short tests the same promise
// (WriteCutShortTest.cpp).
#include "PascalFixtures.h"
#include "TestSupport.h"
#include "base/Tuning.h"
#include "base/Utf8Path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <windows.h>

namespace kelvane {
namespace {

using test::ReadBytes;
using test::WriteBytes;
using Lines = std::vector<std::string>;

using SortMendsTest = test::SortTest;

// Open for reading as an editor might, sharing reading and writing with others.
class HeldFile {
public:
    explicit HeldFile(const std::string& path)
        : handle_(::CreateFileW(PathOfUtf8(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldFile() {
        if (IsOpen()) {
            ::CloseHandle(handle_);
        }
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

TEST_F(SortMendsTest, AnEarlierOutputHeldOpenIsKept) {
    // The sorted file saved after the checks, and streamed while assembly goes on.
    for (const bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "streamed" : "saved");
        const TuningOverride tuning(streamed ? TuningOverride::Smallest() : Tuning{});
        Open(test::kShapes);
        const std::string earlier = "an earlier output, kept byte for byte\r\n";
        WriteBytes(PathOfUtf8(OutputPath()), earlier);
        {
            const HeldFile held(OutputPath());
            ASSERT_TRUE(held.IsOpen());
            EXPECT_EQ(SortError(), "Cannot create file " + OutputPath());
        }
        EXPECT_EQ(ReadBytes(PathOfUtf8(OutputPath())), earlier);
        EXPECT_EQ(folder.Names(), (Lines{"Shapes.pas", "Shapes.pas - sorted"}));

        // Once it is let go, the next sort replaces it.
        EXPECT_EQ(Sort(), SortOutcome::Written);
        EXPECT_EQ(ReadBytes(PathOfUtf8(OutputPath())), test::CrLfText(test::kShapesSorted));
    }
}

} // namespace
} // namespace kelvane
