// Sorts every .pas file under the given folders with kelvane-sort, each as a copy in a
// scratch folder, and checks that none crashes or hangs, that each outcome is one the
// program documents, and that every written file is its input's lines rearranged. Prints
// the tally of outcomes; exits 1 when any file broke a rule.
//
//   realunits_check [--timeout SECONDS] [--jobs N] KELVANE_SORT FOLDER...
#include "ChildProcess.h"
#include "Files.h"
#include "LineCheck.h"

#include <atomic>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using namespace kelvane;
using namespace kelvane::robustness;

namespace {

struct Tally {
    std::mutex lock;
    std::map<std::string, int> outcomes;
    std::vector<std::string> problems;

    void Count(const std::string& outcome) {
        std::lock_guard guard(lock);
        ++outcomes[outcome];
    }
    void Problem(const fs::path& file, const std::string& what) {
        std::lock_guard guard(lock);
        ++outcomes["BROKEN: " + what.substr(0, what.find(':'))];
        problems.push_back(file.string() + ": " + what);
    }
};

std::vector<fs::path> PascalFiles(const std::vector<fs::path>& roots) {
    std::vector<fs::path> files;
    for (const fs::path& root : roots) {
        std::error_code error;
        for (fs::recursive_directory_iterator
                 it(root, fs::directory_options::skip_permission_denied, error),
             end;
             !error && it != end; it.increment(error)) {
            if (it->is_regular_file() && it->path().extension() == ".pas") {
                files.push_back(it->path());
            }
        }
        if (error) {
            std::cerr << root << ": " << error.message() << "\n";
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// One file through kelvane-sort; what it did goes into the tally.
void SortOne(const std::string& program, const fs::path& file, const TempFolder& scratch,
             double timeout, Tally& tally) {
    const std::string input = scratch / "unit.pas";
    const std::string output = input + " - sorted";
    const std::string bytes = ReadFile(file);
    WriteFile(input, bytes);
    const RunResult run = RunProgram({program, input}, WithTimeout(timeout));

    const std::vector<std::string> names = scratch.Names();
    const bool wrote = std::find(names.begin(), names.end(), "unit.pas - sorted") != names.end();
    if (names.size() != (wrote ? 2u : 1u)) {
        tally.Problem(file, "stray files: left beside the output");
    }
    if (run.timedOut) {
        tally.Problem(file, "hang: no result within the time limit");
    } else if (run.signal != 0) {
        tally.Problem(file, "crash: signal " + std::to_string(run.signal) + "\n" + run.err);
    } else if (run.exitCode == 0) {
        const std::string problem = check::RearrangementProblem(bytes, ReadFile(output));
        if (!wrote || !problem.empty()) {
            tally.Problem(file, "damaged: " + (wrote ? problem : "no file written"));
        } else if (run.err != "The sorted file\n" + output + "\nhas been written out.\n") {
            tally.Problem(file, "message: unexpected success text " + run.err);
        } else {
            tally.Count("written");
        }
    } else if (run.exitCode == 1 && !wrote &&
               run.err.starts_with("The input and sorted file sizes are not the same,\n")) {
        tally.Count("size check failed");
    } else if (run.exitCode == 1 && !wrote &&
               run.err.starts_with("The sorted file does not hold the same lines")) {
        tally.Count("content check failed");
    } else if (run.exitCode == 2 && !wrote && run.err.starts_with(input + ": ") &&
               run.err.ends_with("\n") &&
               check::IsEngineFailure(
                   run.err.substr(input.size() + 2, run.err.size() - input.size() - 3), input,
                   output)) {
        tally.Count("error: " + check::FailureKind(run.err.substr(
                                    input.size() + 2, run.err.size() - input.size() - 3)));
    } else {
        tally.Problem(file, "outcome: exit " + std::to_string(run.exitCode) +
                                (wrote ? ", file written" : "") + ", message " + run.err);
    }
    fs::remove(input);
    fs::remove(output);
}

} // namespace

int main(int argc, char** argv) {
    double timeout = 30;
    unsigned jobs = 2;
    std::vector<std::string> args(argv + 1, argv + argc);
    while (args.size() >= 2 && (args[0] == "--timeout" || args[0] == "--jobs")) {
        if (args[0] == "--timeout") {
            timeout = std::stod(args[1]);
        } else {
            jobs = static_cast<unsigned>(std::max(1, std::stoi(args[1])));
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() < 2) {
        std::cerr << "usage: realunits_check [--timeout SECONDS] [--jobs N] KELVANE_SORT "
                     "FOLDER...\n";
        return 2;
    }
    const std::string program = args[0];
    const std::vector<fs::path> files = PascalFiles({args.begin() + 1, args.end()});
    if (files.empty()) {
        std::cerr << "no .pas files found: are fpc-source and lazarus-src installed?\n";
        return 1;
    }

    Tally tally;
    std::atomic<std::size_t> next = 0;
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < jobs; ++i) {
        workers.emplace_back([&] {
            const TempFolder scratch;
            for (std::size_t n = next++; n < files.size(); n = next++) {
                SortOne(program, files[n], scratch, timeout, tally);
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }

    std::cout << files.size() << " units sorted with " << program << ":\n";
    for (const auto& [outcome, count] : tally.outcomes) {
        std::cout << "  " << count << "\t" << outcome << "\n";
    }
    for (const std::string& problem : tally.problems) {
        std::cout << "BROKEN " << problem << "\n";
    }
    return tally.problems.empty() ? 0 : 1;
}
