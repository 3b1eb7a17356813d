// Runs the real kelvane-sort program on files in a temporary folder.
#pragma once

#include "PascalFixtures.h"
#include "RunProgram.h"
#include "TestSupport.h"
#include "base/Utf8Path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvane::test {

using Lines = std::vector<std::string>;

/// The lines, each followed by LF.
inline std::string LfText(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

/// What --check prints after the path of a unit whose code units are out of order.
inline const std::string kNotInOrder =
    ": the code units are not in order by object, kind and name\n";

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
    /// the file `input` when one is named (nothing otherwise).
    ProgramRun Sort(const std::vector<std::string>& arguments,
                    const std::string& input = {}) const {
        return Run(KELVANE_SORT, arguments, input);
    }

    /// Runs the program file at `program` as Sort runs the one built alongside the tests.
    ProgramRun Run(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& input = {}) const {
        const std::string outPath = streams / "out";
        const std::string errPath = streams / "err";
        ProgramRun run;
        run.status = RunProgram(program, arguments, input, outPath, errPath);
        if (run.status >= 0) {
            run.out = ReadBytes(PathOfUtf8(outPath));
            run.err = ReadBytes(PathOfUtf8(errPath));
        }
        return run;
    }

    TempFolder folder;
    TempFolder streams;
};

} // namespace kelvane::test
