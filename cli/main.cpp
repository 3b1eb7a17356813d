// kelvane-sort: the Sort command of the desktop program, for any number of files at once.
#include "Console.h"
#include "FileSort.h"
#include "FileVersion.h"
#include "Inputs.h"
#include "LoadedText.h"
#include "Runner.h"
#include "ShownName.h"
#include "base/Temporaries.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <new>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace {

const char* const kDescription =
    "Sorts the code units of Object Pascal units by object, kind and name.\n"
    "Each FILE is sorted as the desktop program's Sort command does and written as\n"
    "\"FILE - sorted\", but only when the sorted text holds exactly the input's lines;\n"
    "otherwise nothing is written for it. A folder stands for every *.pas file below it;\n"
    "\"-\" reads one unit from standard input and writes the sorted text to standard output\n"
    "(on failure the input comes back unchanged), so an editor can use it as a filter.\n"
    "With -i each FILE itself is replaced by its sorted text, keeping its permissions;\n"
    "a FILE that cannot be sorted, or fails --strict, stays byte for byte as it was.\n"
    "The sorted text ends its lines as the input did when it used one line break\n"
    "throughout, with CR LF otherwise. A file that holds a NUL byte is refused whole, as\n"
    "a failed check: what follows the NUL would be lost.\n\n"
    "What a sort would break when the unit is compiled (a name used above its declaration,\n"
    "a conditional block split between code units, an initialization section that no longer\n"
    "stands last) goes to standard error as \"FILE:LINE: warning: TEXT\"; why a unit cannot\n"
    "be sorted as \"FILE:LINE: note: TEXT\". LINE counts from 1 in the input file.\n"
    "Warnings change the exit status only with --strict.\n\n"
    "--check compares the order of the code units by object, kind and name: a unit whose\n"
    "sort would only swap code units that share all three counts as in order; one whose copy\n"
    "would end its lines otherwise (mixed line breaks, none after the last line) is listed.\n"
    "--diff is a patch of exactly the bytes a sort writes, lines cut at LF as patch cuts them.\n\n"
    "--safe sorts as far as the compiler allows and no further, so that the unit compiles\n"
    "to the same code: code units joined by a routine, a comment or a conditional block\n"
    "move together; initialization, finalization and the main block, and directives that\n"
    "change the compiler's state, stay where they stand; every use of a name declared only\n"
    "in the implementation section keeps its side of each declaration, as every call of an\n"
    "inline routine keeps its side of its body. For CI: kelvane-sort --check --safe src/\n\n"
    "--add-blank-lines mends a unit refused for a missing blank line (above \"end.\", or\n"
    "above a code unit's header or the comment lines right above it): it adds the empty\n"
    "lines the notes ask for and sorts again, until the sort is written or no such note is\n"
    "left. Only empty lines are added, each with the file's own line break, and each is\n"
    "named as \"FILE:LINE: note: added a blank line above this line\". With --check such a\n"
    "unit counts as one that would change; --diff shows the added lines.\n\n"
    "Exit status: 0 when every file was written (with --check or --diff: none would change),\n"
    "1 when a check failed for some file (with --check or --diff: some file would change;\n"
    "with --strict: some sorted copy has warnings), 2 when a file could not be read, sorted\n"
    "or written, or was too large for the memory there is (after finishing the other\n"
    "files).";

int ExitCodeOf(const kelvane::cli::FileSortResult& result, kelvane::cli::OutputMode mode) {
    using kelvane::cli::FileStatus;
    using kelvane::cli::OutputMode;
    if (result.status == FileStatus::Error) {
        return 2;
    }
    if (mode == OutputMode::Check || mode == OutputMode::Diff) {
        return result.wouldChange ? 1 : 0;
    }
    return static_cast<int>(result.status);
}

// Text that standard output could not take (a full disk, a closed pipe) is a failed write:
// reporting success for it would hand the user a truncated file.
bool WriteToStandardOutput(const std::string& text) {
    std::cout << text << std::flush;
    if (std::cout) {
        return true;
    }
    std::cout.clear();
    return false;
}

// Standard input in blocks straight into memory that grows by doubling: a stream iterator
// took it a byte at a time, which made a unit piped in three times slower to sort than the
// same unit named as a file. Huge pages spare most of the page faults of the growing.
bool ReadStandardInput(kelvane::LoadedText::Bytes& input) {
    std::size_t size = 0;
    for (;;) {
        if (size == input.size()) {
            input.resize(std::max(std::size_t{1} << 20, 2 * input.size())); // left uninitialised
        }
        const std::size_t got = std::fread(input.data() + size, 1, input.size() - size, stdin);
        size += got;
        if (got == 0) {
            input.resize(size);
            return std::ferror(stdin) == 0;
        }
    }
}

int SortStandardInput(const kelvane::cli::FileSortOptions& options) {
    kelvane::LoadedText::Bytes bytes;
    try {
        if (!ReadStandardInput(bytes)) {
            // What was read goes back, as on any failure, so an editor's buffer survives.
            WriteToStandardOutput(std::string(bytes.data(), bytes.size()));
            std::cerr << "-: standard input cannot be read\n";
            return 2;
        }
    } catch (const std::bad_alloc&) {
        std::cerr << "-: not enough memory to sort this file\n";
        return 2;
    }
    const std::string_view input(bytes.data(), bytes.size());
    const kelvane::cli::FileSortResult result = kelvane::cli::SortStandardInput(input, options);
    const bool written = WriteToStandardOutput(result.output);
    if (!result.message.empty()) {
        std::cerr << result.message << '\n';
    }
    if (!written) {
        std::cerr << "-: Stream write error\n";
        return 2;
    }
    return ExitCodeOf(result, kelvane::cli::OutputMode::File);
}

// The program's name and the version of its own file's record, the first line as scripts
// expect of any command-line program, then the line the window's About shows. The reason
// the record cannot be read goes to standard error as the window's message box gives it.
std::string VersionOfThisProgram() {
    namespace version = kelvane::version;
    const std::variant<version::FileVersion, int> record =
        version::ReadFileVersion(version::RunningProgramFile());
    if (const int* error = std::get_if<int>(&record)) {
        std::cerr << "kelvane-sort: the version record cannot be read (error " << *error << ")\n";
        return std::string("kelvane-sort\n") + version::kVersionUnknown;
    }
    const version::FileVersion& numbers = std::get<version::FileVersion>(record);
    return "kelvane-sort " + version::DottedVersion(numbers) + "\n" + version::VersionText(numbers);
}

// What the command line asks for: the paths, and how to sort them.
struct Request {
    std::vector<std::string> paths;
    kelvane::cli::FileSortOptions options;
    unsigned jobs = std::max(1U, std::thread::hardware_concurrency());
};

// Reads the command line into request; returns the exit status when the command line is
// answered by itself (--help, --version) or misused.
std::optional<int> ParseCommandLine(const kelvane::cli::Utf8Arguments& arguments,
                                    Request& request) {
    CLI::App app{kDescription, "kelvane-sort"};
    // A path from the root of a Windows drive begins with "/" too; options begin with "-"
    // on every system.
    app.allow_windows_style_options(false);
    bool toStdout = false;
    bool check = false;
    bool diff = false;
    app.set_version_flag("--version", VersionOfThisProgram,
                         "print the version from this program file's version record");
    app.add_option("PATH", request.paths, "Pascal units, folders of them, or - for standard input")
        ->required();
    auto* stdoutFlag = app.add_flag("--stdout", toStdout,
                                    "write the sorted text to standard output instead of the "
                                    "file (only when the checks pass)");
    auto* checkFlag = app.add_flag("--check", check,
                                   "write nothing; list each unit whose code units are not in "
                                   "order (or that cannot be sorted), with the reason");
    auto* diffFlag = app.add_flag("--diff", diff,
                                  "write nothing; print a unified diff from each unit to its "
                                  "sorted text");
    app.add_flag("--index", request.options.printIndex,
                 "also print the final index entries (object, kind, name, first line, last "
                 "line, first line in the sorted file) to standard output")
        ->excludes(stdoutFlag);
    stdoutFlag->excludes(checkFlag)->excludes(diffFlag);
    checkFlag->excludes(diffFlag);
    app.add_flag("-i,--in-place", request.options.inPlace,
                 "write the sorted text over the file itself instead of \"FILE - sorted\", "
                 "keeping its permissions (only when the checks pass)")
        ->excludes(stdoutFlag)
        ->excludes(checkFlag)
        ->excludes(diffFlag);
    app.add_flag("--strict", request.options.strict,
                 "treat a unit whose sorted copy may not compile (one with warnings) as one "
                 "that cannot be sorted: nothing is written for it, exit status 1");
    app.add_flag("--safe", request.options.safe,
                 "sort only as far as the compiled code stays the same: code units that must "
                 "stay together move together, sections and directives stay in place, and every "
                 "name keeps the declaration it reaches; --check then asks about this order");
    app.add_flag("--add-blank-lines", request.options.addBlankLines,
                 "when a unit is refused for a missing blank line above \"end.\" or above a "
                 "code unit, add the empty lines its notes ask for and sort again");
    app.add_option("-j,--jobs", request.jobs, "files sorted at the same time (default: the cores)")
        ->check(CLI::Range(1U, 1024U));
    try {
        app.parse(arguments.Count(), arguments.Values());
    } catch (const CLI::ParseError& error) {
        // --help answers 0; any misuse is an error like the others, status 2.
        return app.exit(error) == 0 ? 0 : 2;
    }
    request.options.mode = toStdout ? kelvane::cli::OutputMode::Stdout
                           : check  ? kelvane::cli::OutputMode::Check
                           : diff   ? kelvane::cli::OutputMode::Diff
                                    : kelvane::cli::OutputMode::File;
    return std::nullopt;
}

// Sorts every file the paths name, reporting each in the order of the files.
int SortFiles(const Request& request) {
    int status = 0;
    const std::vector<std::string> files = kelvane::cli::ExpandPaths(request.paths);
    std::size_t reported = 0;
    kelvane::cli::SortFilesInOrder(
        files, request.options, request.jobs, [&](const kelvane::cli::FileSortResult& result) {
            const std::string& file = files[reported++];
            const bool written = WriteToStandardOutput(result.output);
            if (!result.message.empty()) {
                std::cerr << result.message << '\n';
            }
            status = std::max(status, ExitCodeOf(result, request.options.mode));
            if (!written) {
                std::cerr << kelvane::cli::ShownName(file) << ": Stream write error\n";
                status = 2;
            }
        });
    return status;
}

} // namespace

int main(int argc, char** argv) {
    if (!kelvane::cli::PrepareStandardStreams()) {
        std::cerr << "kelvane-sort: a closed standard stream cannot be opened on the null device\n";
        return 2;
    }
    // Ctrl+C while a file is written must not leave its temporary file behind.
    kelvane::RemoveTemporariesOnInterrupt();
    Request request;
    if (const std::optional<int> answered =
            ParseCommandLine(kelvane::cli::Utf8Arguments(argc, argv), request)) {
        return *answered;
    }
    const std::vector<std::string>& paths = request.paths;
    if (std::find(paths.begin(), paths.end(), "-") != paths.end()) {
        if (paths.size() != 1) {
            std::cerr << "kelvane-sort: \"-\" (standard input) cannot be combined with files\n";
            return 2;
        }
        if (request.options.inPlace) {
            std::cerr << "kelvane-sort: \"-\" (standard input) cannot be sorted in place\n";
            return 2;
        }
        return SortStandardInput(request.options);
    }
    return SortFiles(request);
}
