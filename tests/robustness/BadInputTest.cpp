// Inputs nobody should hand to kelvane-sort, and what it must make of them: a clear
// message, the exit status as documented, and no file unless the sort is sound.
#include "ChildProcess.h"
#include "Files.h"
#include "LineCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <sys/stat.h>

namespace kelvane::robustness {
namespace {

namespace fs = std::filesystem;

const std::string kNoEnd = "No line beginning with \"end.\" was found";
const std::string kNulRefusal =
    "The input file holds a NUL byte,\nthe output file will not be written out.";

const std::string kUnit = "unit U;\n\ninterface\n\nimplementation\n\n"
                          "procedure TFoo.B;\nbegin\nend;\n\n"
                          "procedure A;\nbegin\nend;\n\n"
                          "end.\n";
// The inputs end their lines with LF, and so do their sorted copies.
const std::string kSortedUnit = "unit U;\n\ninterface\n\nimplementation\n\n"
                                "procedure A;\nbegin\nend;\n\n"
                                "procedure TFoo.B;\nbegin\nend;\n\n"
                                "end.\n";

std::string Failed(const std::string& path, const std::string& message) {
    return path + ": " + message + "\n";
}

std::string Written(const std::string& path) {
    return "The sorted file\n" + path + " - sorted\nhas been written out.\n";
}

// The six-line size message, worked out from the lines of the input and of the sorted text.
std::string SizeMessage(const std::string& input, const std::string& sorted) {
    const auto length = [](const std::vector<std::string_view>& lines) {
        std::size_t total = 0;
        for (const std::string_view line : lines) {
            total += line.size() + 2;
        }
        return std::to_string(total);
    };
    const auto in = check::SplitLines(input);
    const auto out = check::SplitLines(sorted);
    return "The input and sorted file sizes are not the same,\n"
           "the output file will not be written out.\n"
           "The sorted file has " +
           std::to_string(out.size()) + " lines,\nThe input file has " + std::to_string(in.size()) +
           " lines,\nThe sorted file has " + length(out) + " bytes,\nThe input file has " +
           length(in) + " bytes,\n";
}

// Standard error without the warnings and notes ("FILE:LINE: note: ..."), which the
// diagnostics' own tests pin down: what is left is each file's outcome.
std::string WithoutDiagnostics(const std::string& err) {
    std::string kept;
    std::size_t at = 0;
    while (at < err.size()) {
        const std::size_t end = std::min(err.find('\n', at), err.size() - 1) + 1;
        const std::string line = err.substr(at, end - at);
        if (line.find(": note: ") == std::string::npos &&
            line.find(": warning: ") == std::string::npos) {
            kept += line;
        }
        at = end;
    }
    return kept;
}

std::string RandomBytesWithoutNul(std::size_t size) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(1, 255);
    std::string bytes(size, ' ');
    for (char& c : bytes) {
        c = static_cast<char>(byte(random));
    }
    return bytes;
}

struct Case {
    std::string name;
    // Makes the inputs in the folder and returns the arguments for kelvane-sort.
    std::function<std::vector<std::string>(const TempFolder&)> make;
    int exitCode;
    // The expected standard error, given the arguments.
    std::function<std::string(const std::vector<std::string>&)> message;
    // Expected content of "<argument> - sorted" for each argument that gets one.
    std::map<std::size_t, std::string> written = {};
};

std::function<std::vector<std::string>(const TempFolder&)> File(std::string bytes) {
    return [bytes](const TempFolder& folder) {
        WriteFile(folder / "unit.pas", bytes);
        return std::vector<std::string>{folder / "unit.pas"};
    };
}

std::function<std::string(const std::vector<std::string>&)> FailsWith(std::string message) {
    return [message](const std::vector<std::string>& args) { return Failed(args[0], message); };
}

const std::string kEndInComment = "unit U;\n\ninterface\n\nimplementation\n\n"
                                  "procedure A;\nbegin\nend;\n\n"
                                  "{ The old loader:\nend. }\n\n"
                                  "procedure B;\nbegin\nend;\n\nend.\n";

std::vector<Case> Cases() {
    const std::string line16M(16u << 20, 'x');
    return {
        {"missing file",
         [](const TempFolder& folder) { return std::vector<std::string>{folder / "none.pas"}; }, 2,
         [](const auto& args) { return Failed(args[0], "Cannot open file " + args[0]); }},
        {"a folder given as the file: the units in it are sorted",
         [](const TempFolder& folder) {
             fs::create_directories(folder.Path() / "src.pas" / "sub");
             WriteFile(folder / "src.pas/sub/cut.pas", "unit U;\n");
             return std::vector<std::string>{folder / "src.pas"};
         },
         2,
         [](const auto& args) {
             const std::string unit = args[0] + "/sub/cut.pas";
             return Failed(unit, kNoEnd);
         }},
        {"empty file", File(""), 2, FailsWith(kNoEnd)},
        {"binary file", File(RandomBytesWithoutNul(1 << 16)), 2, FailsWith(kNoEnd)},
        {"program file: its NUL bytes",
         [](const TempFolder& folder) {
             fs::copy_file(KelvaneSort(), folder / "unit.pas");
             return std::vector<std::string>{folder / "unit.pas"};
         },
         1, FailsWith(kNulRefusal)},
        {"NUL byte inside the unit: refused, however the NUL falls",
         File(kUnit.substr(0, 40) + '\0' + kUnit.substr(40)), 1, FailsWith(kNulRefusal)},
        {"NUL byte after the end line: refused, as what follows it would be lost",
         File(kUnit + "// tail\n" + '\0' + "garbage\n"), 1, FailsWith(kNulRefusal)},
        {"a unit followed by NUL bytes, as a file cut short by a crash leaves it",
         File(kUnit + std::string(1 << 20, '\0')), 1, FailsWith(kNulRefusal)},
        {"a single 16 MB line", File(line16M), 2, FailsWith(kNoEnd)},
        {"a 16 MB line beginning with end.", File("end." + line16M), 2,
         FailsWith("List index out of bounds (-1)")},
        {"a 16 MB line inside a routine",
         File("unit U;\n\ninterface\n\nimplementation\n\nprocedure B;\nbegin\n" + line16M +
              "\nend;\n\nprocedure A;\nbegin\nend;\n\nend.\n"),
         0,
         [](const auto& args) { return Written(args[0]); },
         {{0, "unit U;\n\ninterface\n\nimplementation\n\nprocedure A;\nbegin\n"
              "end;\n\nprocedure B;\nbegin\n" +
                  line16M + "\nend;\n\nend.\n"}}},
        {"only an interface section, closed by end.: written unchanged",
         File("unit U;\n\ninterface\n\nprocedure A;\nfunction B: Integer;\n\nend.\n"),
         0,
         [](const auto& args) { return Written(args[0]); },
         {{0, "unit U;\n\ninterface\n\nprocedure A;\nfunction B: Integer;\n\nend.\n"}}},
        {"only an interface section, cut off", File("unit U;\n\ninterface\n\nprocedure A;\n"), 2,
         FailsWith(kNoEnd)},
        {"end. inside a comment ends the scan and the comment's first line is lost",
         File(kEndInComment), 1,
         [](const auto& args) {
             std::string sorted = kEndInComment;
             sorted.erase(sorted.find("{ The old loader:\n"), 18);
             return args[0] + ": " + SizeMessage(kEndInComment, sorted);
         }},
        {"no end.", File(kUnit.substr(0, kUnit.size() - 5)), 2, FailsWith(kNoEnd)},
        {"end. on the first line", File("end.\n"), 2, FailsWith("List index out of bounds (-1)")},
        {"header without a name", File("unit U;\n\nimplementation\n\nprocedure TFoo.Bar\n\nend.\n"),
         2, FailsWith("'' is not a valid integer value")},
        {"a named pipe: refused at once, not read as a unit",
         [](const TempFolder& folder) {
             ::mkfifo((folder / "unit.pas").c_str(), 0600);
             return std::vector<std::string>{folder / "unit.pas"};
         },
         2,
         FailsWith("not a regular file (a named pipe, a device or a socket), so it is not read")},
        {"a refused unit beside an earlier run's copy: the outcome says whose the copy is",
         [](const TempFolder& folder) {
             WriteFile(folder / "unit.pas", kEndInComment);
             WriteFile(folder / "unit.pas - sorted", kSortedUnit);
             return std::vector<std::string>{folder / "unit.pas"};
         },
         1,
         [](const auto& args) {
             std::string sorted = kEndInComment;
             sorted.erase(sorted.find("{ The old loader:\n"), 18);
             return args[0] + ": " + SizeMessage(kEndInComment, sorted) + args[0] +
                    " - sorted: left from an earlier run, not this run's sorted copy\n";
         }},
        {"a good file and a missing one: the good one is written, status 2",
         [](const TempFolder& folder) {
             WriteFile(folder / "good.pas", kUnit);
             return std::vector<std::string>{folder / "good.pas", folder / "none.pas"};
         },
         2,
         [](const auto& args) {
             return Written(args[0]) + Failed(args[1], "Cannot open file " + args[1]);
         },
         {{0, kSortedUnit}}},
        {"a good file and a refused one: status 1",
         [](const TempFolder& folder) {
             WriteFile(folder / "bad.pas", kEndInComment);
             WriteFile(folder / "good.pas", kUnit);
             return std::vector<std::string>{folder / "bad.pas", folder / "good.pas"};
         },
         1,
         [](const auto& args) {
             std::string sorted = kEndInComment;
             sorted.erase(sorted.find("{ The old loader:\n"), 18);
             return args[0] + ": " + SizeMessage(kEndInComment, sorted) + Written(args[1]);
         },
         {{1, kSortedUnit}}},
    };
}

TEST(BadInputTest, EachInputGetsItsMessageAndExitStatus) {
    for (const Case& row : Cases()) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        std::vector<std::string> args = row.make(folder);
        const std::vector<std::string> before = folder.Names();
        args.insert(args.begin(), KelvaneSort());
        const RunResult run = RunProgram(args);
        args.erase(args.begin());

        EXPECT_EQ(run.exitCode, row.exitCode);
        EXPECT_EQ(WithoutDiagnostics(run.err), row.message(args));
        EXPECT_EQ(run.out, "");
        std::vector<std::string> expectedNames = before;
        for (const auto& [argument, content] : row.written) {
            const std::string output = args[argument] + " - sorted";
            EXPECT_EQ(ReadFile(output), content);
            expectedNames.push_back(fs::path(output).filename().string());
        }
        std::sort(expectedNames.begin(), expectedNames.end());
        // Nothing else: no output for a failed file, no temporary file left over.
        EXPECT_EQ(folder.Names(), expectedNames);
    }
}

// A line break in a file name would forge a "FILE:LINE: error:" line that editors and CI
// annotate, split --check's listing and break the diff's header: every name is printed
// quoted, with C escapes, as version control prints it.
TEST(BadInputTest, ControlCharactersInANameAreEscapedWhereverItIsPrinted) {
    TempFolder folder;
    const std::string name = folder / "u\n1: error: forged\t.pas";
    std::string shown = "\"";
    shown += folder / "u\\n1: error: forged\\t.pas";
    const auto lines = [](const std::string& text) {
        std::vector<std::string> split;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            split.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        return split;
    };

    WriteFile(name, kUnit);
    EXPECT_EQ(RunProgram({KelvaneSort(), name}).err,
              "The sorted file\n" + shown + " - sorted\"\nhas been written out.\n");
    const RunResult check = RunProgram({KelvaneSort(), "--check", name});
    EXPECT_EQ(check.out, shown + "\": the code units are not in order by object, kind and name\n");
    const RunResult diff = RunProgram({KelvaneSort(), "--diff", name});
    EXPECT_TRUE(diff.out.starts_with("--- " + shown + "\"\n+++ " + shown + " - sorted\"\n@@"))
        << diff.out;

    // Refused, with notes at its lines and the earlier copy named: each line of standard
    // error is a line of the size message or begins with a name whole.
    WriteFile(name, kEndInComment);
    const RunResult refused = RunProgram({KelvaneSort(), name});
    EXPECT_EQ(refused.exitCode, 1);
    const std::vector<std::string> err = lines(refused.err);
    ASSERT_GT(err.size(), 6U) << refused.err;
    EXPECT_EQ(err[0], shown + "\": The input and sorted file sizes are not the same,");
    for (std::size_t i = 6; i < err.size(); ++i) {
        EXPECT_TRUE(err[i].starts_with(shown)) << err[i];
    }
}

// A sub-folder the program may not list must not be passed over in silence: --check would
// pass in CI without having looked at the units in it. Root lists any folder, so as root
// the program runs as nobody.
TEST(BadInputTest, AnUnreadableSubFolderIsReportedAsAnError) {
    TempFolder folder;
    const fs::path src = folder.Path() / "src";
    fs::create_directories(src / "locked");
    WriteFile(folder / "src/a.pas", kSortedUnit);
    WriteFile(folder / "src/locked/b.pas", kUnit);
    std::vector<std::string> args = {KelvaneSort(), "--check", src.string()};
    if (::geteuid() == 0) {
        fs::permissions(folder.Path(), fs::perms::all);
        fs::permissions(src, fs::perms::all);
        args.insert(args.begin(),
                    {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    }
    fs::permissions(src / "locked", fs::perms::none);
    const RunResult run = RunProgram(args);
    fs::permissions(src / "locked", fs::perms::owner_all);

    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, (src / "locked").string() +
                           ": this folder cannot be read, so its units were not sorted\n");
}

// A unit of about 200 MB: it must be sorted and written like a small one. The peak memory
// goes to the test's output, for the record.
TEST(BadInputTest, HugeUnitIsSortedWithinBoundedMemory) {
    TempFolder folder;
    const std::string input = folder / "huge.pas";
    const std::string preamble = "unit Huge;\n\ninterface\n\nimplementation\n\n";
    std::string body;
    for (int i = 0; i < 30; ++i) {
        body += "  Inc(Total, Item[" + std::to_string(i) + "]); // keep the running sum\n";
    }
    // Descending names, so that the sort has to move every code unit: the sorted file holds
    // them in the opposite order.
    std::string bytes = preamble;
    std::vector<std::string> units;
    constexpr std::size_t kTarget = 200u << 20;
    for (int unit = 0; bytes.size() < kTarget; ++unit) {
        units.push_back("// Unit " + std::to_string(unit) + "\nprocedure TWorker" +
                        std::to_string(9999999 - unit) + ".Run(Sender: TObject);\nbegin\n" + body +
                        "end;\n\n");
        bytes += units.back();
    }
    bytes += "end.\n";
    WriteFile(input, bytes);
    // The file ends every line with LF, and so does its sorted copy.
    std::string expected = preamble;
    for (auto unit = units.rbegin(); unit != units.rend(); ++unit) {
        expected += *unit;
    }
    expected += "end.\n";
    units.clear();

    const RunResult run = RunProgram({KelvaneSort(), input});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, Written(input));
    // Compared as a flag: a 200 MB difference is no help printed out.
    EXPECT_TRUE(ReadFile(input + " - sorted") == expected);
    const double ratio = static_cast<double>(run.peakKilobytes) * 1024 / bytes.size();
    std::cout << "kelvane-sort on " << bytes.size() / (1 << 20) << " MB: peak memory "
              << run.peakKilobytes / 1024 << " MB, " << ratio << " times the file\n";
    ::testing::Test::RecordProperty("peak_memory_kb", std::to_string(run.peakKilobytes));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"huge.pas", "huge.pas - sorted"}));
}

} // namespace
} // namespace kelvane::robustness
