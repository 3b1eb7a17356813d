// The sorted file keeps the input's line break; everything measured stays on CR LF.
#include "PascalFixtures.h"
#include "Sorting.h"
#include "TestSupport.h"
#include "base/Tuning.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kelvane {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

std::string Joined(const std::vector<std::string>& lines, const std::string& lineBreak) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + lineBreak;
    }
    return text;
}

// kShapes with its lines ended by the breaks given, one after another and round again.
std::string ShapesWith(const std::vector<std::string>& breaks) {
    std::string text;
    for (std::size_t i = 0; i < test::kShapes.size(); ++i) {
        text += test::kShapes[i] + breaks[i % breaks.size()];
    }
    return text;
}

struct BreakCase {
    const char* name;
    std::string input;
    std::string sorted; // the file written, and the text kept in memory
};

std::vector<BreakCase> BreakCases() {
    std::string noLastBreak = ShapesWith({"\n"});
    noLastBreak.pop_back();
    return {
        {"CR LF", ShapesWith({"\r\n"}), Joined(test::kShapesSorted, "\r\n")},
        {"LF", ShapesWith({"\n"}), Joined(test::kShapesSorted, "\n")},
        {"CR", ShapesWith({"\r"}), Joined(test::kShapesSorted, "\r")},
        {"LF, none after the last line", noLastBreak, Joined(test::kShapesSorted, "\n")},
        {"LF and CR LF mixed", ShapesWith({"\n", "\r\n"}), Joined(test::kShapesSorted, "\r\n")},
        {"CR and CR LF mixed", ShapesWith({"\r\n", "\r"}), Joined(test::kShapesSorted, "\r\n")},
    };
}

// The same bytes whichever way the file is written: in memory, saved after the checks, or
// streamed on a second thread while assembly goes on.
TEST(LineBreakTest, TheWrittenFileEndsItsLinesAsTheInputDid) {
    TempFolder folder;
    const std::string input = folder / "Shapes.pas";
    for (const BreakCase& c : BreakCases()) {
        SCOPED_TRACE(c.name);
        WriteBytes(input, c.input);
        const SortRun inMemory = SortText(c.input, input, SortedFileGoes::ToMemory);
        ASSERT_EQ(inMemory.Outcome, SortOutcome::Written) << inMemory.Error;
        EXPECT_EQ(inMemory.SortedText, c.sorted);
        for (const Tuning& tuning : {Tuning{}, TuningOverride::Smallest()}) {
            const TuningOverride override(tuning);
            std::filesystem::remove(SortedFileName(input));
            ASSERT_EQ(SortFile(input, SortedFileGoes::ToFile).Outcome, SortOutcome::Written);
            EXPECT_EQ(ReadBytes(SortedFileName(input)), c.sorted);
        }
    }
}

// The size check and its message count CR LF after every line, whatever the file used, so
// a refusal reads the same for every line break.
TEST(LineBreakTest, TheSizeCheckMeasuresTheTextForm) {
    for (const std::string lineBreak : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(::testing::PrintToString(lineBreak));
        const SortRun run =
            SortText(Joined(test::kFailingLayout, lineBreak), "F.pas", SortedFileGoes::ToMemory);
        EXPECT_EQ(run.Outcome, SortOutcome::CheckFailed);
        EXPECT_EQ(run.Message, WithPlainLineBreaks(test::kFailingLayoutMessage));
        EXPECT_EQ(run.SortedText, "");
    }
}

} // namespace
} // namespace kelvane
