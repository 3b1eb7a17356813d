// kelvane-sort --version on Windows: the file version of its own program file's version
// resource, the record the window's About reads, or "Version unknown" where it has none.
#include "KelvaneSortFixture.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <regex>
#include <windows.h>

namespace kelvane {
namespace {

using test::KelvaneSortTest;
using test::ProgramRun;

// The record's type (RT_VERSION, in the form the wide functions take) and its language, as
// the resource script gives it.
const LPCWSTR kVersionType = MAKEINTRESOURCEW(16);
const WORD kRecordLanguage = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// A version resource that holds the fixed part alone, laid out as the system's
// version-information functions read it: a header, the key, padding to 32 bits, the
// fixed part.
std::string VersionResource(std::uint16_t major, std::uint16_t minor, std::uint16_t release,
                            std::uint16_t build) {
    constexpr wchar_t kKey[] = L"VS_VERSION_INFO";
    VS_FIXEDFILEINFO fixed{};
    fixed.dwSignature = 0xFEEF04BD;
    fixed.dwStrucVersion = 0x00010000;
    fixed.dwFileVersionMS = MAKELONG(minor, major);
    fixed.dwFileVersionLS = MAKELONG(build, release);
    fixed.dwProductVersionMS = fixed.dwFileVersionMS;
    fixed.dwProductVersionLS = fixed.dwFileVersionLS;
    fixed.dwFileType = VFT_APP;
    const std::size_t header = 3 * sizeof(WORD) + sizeof kKey;
    const std::size_t padded = (header + 3) / 4 * 4;
    std::string bytes(padded + sizeof fixed, '\0');
    const WORD words[3] = {static_cast<WORD>(bytes.size()), static_cast<WORD>(sizeof fixed), 0};
    std::memcpy(bytes.data(), words, sizeof words);
    std::memcpy(bytes.data() + sizeof words, kKey, sizeof kKey);
    std::memcpy(bytes.data() + padded, &fixed, sizeof fixed);
    return bytes;
}

class VersionResourceTest : public KelvaneSortTest {
protected:
    VersionResourceTest() { std::filesystem::copy_file(KELVANE_SORT, program); }

    // Changes the copy's version resource as a packaging tool would; none removes every
    // resource, the record among them, which Wine does more reliably than removing one.
    bool UpdateRecord(const std::string* resource) const {
        const std::wstring file = PathOfUtf8(program).native();
        const HANDLE update = ::BeginUpdateResourceW(file.c_str(), resource == nullptr);
        if (update == nullptr) {
            return false;
        }
        const bool updated =
            resource == nullptr ||
            ::UpdateResourceW(update, kVersionType, MAKEINTRESOURCEW(VS_VERSION_INFO),
                              kRecordLanguage, const_cast<char*>(resource->data()),
                              static_cast<DWORD>(resource->size()));
        return ::EndUpdateResourceW(update, !updated) && updated;
    }

    const std::string program = Path("kelvane-sort.exe");
};

TEST_F(VersionResourceTest, PrintsTheProgramFilesRecord) {
    const ProgramRun run = Sort({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "kelvane-sort 0.0.1.5\nVersion 0.0  Release 1  Build 5\n");
    EXPECT_EQ(run.err, "");

    // Read from the file each time, not built into the code.
    const struct {
        std::uint16_t parts[4];
        std::string shown;
    } cases[] = {
        {{1, 2, 3, 400}, "kelvane-sort 1.2.3.400\nVersion 1.2  Release 3  Build 400\n"},
        {{65535, 0, 65535, 7},
         "kelvane-sort 65535.0.65535.7\nVersion 65535.0  Release 65535  Build 7\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const std::string resource =
            VersionResource(c.parts[0], c.parts[1], c.parts[2], c.parts[3]);
        ASSERT_TRUE(UpdateRecord(&resource));
        EXPECT_EQ(Run(program, {"--version"}).out, c.shown);
    }
}

TEST_F(VersionResourceTest, UnknownWithoutTheRecord) {
    ASSERT_TRUE(UpdateRecord(nullptr));
    const ProgramRun run = Run(program, {"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "kelvane-sort\nVersion unknown\n");
    // The number is the system's own, as GetLastError gives it; never 0.
    EXPECT_TRUE(std::regex_match(
        run.err,
        std::regex(R"(kelvane-sort: the version record cannot be read \(error [1-9]\d*\)\n)")))
        << run.err;

    // The version asks for no file to sort; the program still sorts as before.
    const ProgramRun sorted = Run(program, {Path("Shapes.pas")});
    EXPECT_EQ(sorted.status, 0) << sorted.err;
}

} // namespace
} // namespace kelvane
