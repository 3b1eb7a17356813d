// Sorts every .pas file under the given folders with kelvane-sort, as copies in a scratch
// folder, and checks that none crashes or hangs, that each outcome is one the program
// documents, that every written file is its input's lines rearranged with the input's line
// break, and that --check passes on every written file. Prints the tally
// of outcomes; exits 1 when any file broke a rule.
//
// Files go to kelvane-sort in batches (one process per file costs more than the sorting
// under the sanitizers); a batch that crashes or hangs is run again file by file.
//
//   realunits_check [--timeout SECONDS] [--jobs N] [--batch FILES] KELVANE_SORT FOLDER...
#include "ChildProcess.h"
#include "Files.h"
#include "LineCheck.h"

#include <atomic>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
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

struct Job {
    fs::path file; // where it came from
    std::string bytes;
    std::string input; // its copy in the scratch folder
    std::string output;
};

void Clear(const TempFolder& scratch) {
    for (const auto& entry : fs::directory_iterator(scratch.Path())) {
        fs::remove_all(entry.path());
    }
}

// Reads one file's report off the front of `err`: the tally entry and the exit status it
// stands for, or nothing when what stands there is no report for this file.
std::optional<std::pair<std::string, int>> TakeReport(std::string_view& err, const Job& job) {
    const auto take = [&err](std::size_t lines) {
        for (; lines > 0; --lines) {
            err.remove_prefix(std::min(err.find('\n'), err.size() - 1) + 1);
        }
    };
    const std::string prefix = job.input + ": ";
    const std::string written = "The sorted file\n" + job.output + "\nhas been written out.\n";
    if (err.starts_with(written)) {
        err.remove_prefix(written.size());
        return std::pair{"written", 0};
    }
    if (err.starts_with(prefix +
                        "The input and sorted file sizes are not the same,\n"
                        "the output file will not be written out.\nThe sorted file has ")) {
        take(6);
        return std::pair{"size check failed", 1};
    }
    if (err.starts_with(prefix + "The sorted file does not hold the same lines as the input file,\n"
                                 "the output file will not be written out.\n")) {
        take(2);
        return std::pair{"content check failed", 1};
    }
    if (err.starts_with(prefix + "The input file holds a NUL byte,\n"
                                 "the output file will not be written out.\n")) {
        take(2);
        return std::pair{"refused for a NUL byte", 1};
    }
    const std::size_t end = err.find('\n');
    if (err.starts_with(prefix) && end != std::string_view::npos) {
        const std::string_view message = err.substr(prefix.size(), end - prefix.size());
        if (check::IsEngineFailure(message, job.input, job.output)) {
            err.remove_prefix(end + 1);
            return std::pair{"error: " + check::FailureKind(message), 2};
        }
    }
    return std::nullopt;
}

// Reads off the front of `err` the warnings or notes that follow a file's report, each as
// "INPUT:LINE: warning: TEXT" or "INPUT:LINE: note: TEXT"; returns how many there were.
int TakeDiagnostics(std::string_view& err, const Job& job) {
    const std::string prefix = job.input + ":";
    int taken = 0;
    while (err.starts_with(prefix)) {
        const std::string_view rest = err.substr(prefix.size());
        const std::size_t digits = rest.find_first_not_of("0123456789");
        const std::size_t end = err.find('\n');
        if (digits == 0 || digits == std::string_view::npos || end == std::string_view::npos ||
            !(rest.substr(digits).starts_with(": warning: ") ||
              rest.substr(digits).starts_with(": note: "))) {
            break;
        }
        err.remove_prefix(end + 1);
        ++taken;
    }
    return taken;
}

// The sorted copies, checked in one run: each must already stand in order.
std::string CheckOfSortedCopies(const std::string& program, const std::vector<std::string>& outputs,
                                double timeout) {
    if (outputs.empty()) {
        return {};
    }
    std::vector<std::string> args = {program, "--check", "-j", "1"};
    args.insert(args.end(), outputs.begin(), outputs.end());
    const RunResult run = RunProgram(args, WithTimeout(timeout));
    if (run.timedOut || run.signal != 0 || run.exitCode != 0 || !run.out.empty()) {
        return "check of the sorted copy: exit " + std::to_string(run.exitCode) + ", " + run.out;
    }
    return {};
}

// Sorts the files with one run of kelvane-sort and checks each one's report and output.
// With several files, a run that cannot be read file by file (a crash, a hang, a report out
// of place) tallies nothing and returns false, so that each file can be run on its own and
// the one at fault named.
bool SortAndCheck(const std::string& program, const std::vector<Job>& jobs,
                  const TempFolder& scratch, double timeout, Tally& tally) {
    std::vector<std::string> args = {program, "-j", "1"};
    for (const Job& job : jobs) {
        WriteFile(job.input, job.bytes);
        args.push_back(job.input);
    }
    const RunResult run = RunProgram(args, WithTimeout(timeout));

    std::string trouble;
    std::vector<std::pair<std::string, int>> reports;
    std::vector<bool> diagnosed; // warnings or notes followed the report
    std::string_view err = run.err;
    if (run.timedOut) {
        trouble = "hang: no result within " + std::to_string(timeout) + " s";
    } else if (run.signal != 0) {
        trouble = "crash: signal " + std::to_string(run.signal) + "\n" + run.err;
    } else {
        for (const Job& job : jobs) {
            const auto report = TakeReport(err, job);
            if (!report) {
                break;
            }
            reports.push_back(*report);
            diagnosed.push_back(TakeDiagnostics(err, job) > 0);
        }
        int worst = 0;
        for (const auto& report : reports) {
            worst = std::max(worst, report.second);
        }
        if (reports.size() != jobs.size() || !err.empty() || !run.out.empty() ||
            run.exitCode != worst) {
            trouble =
                "outcome: exit " + std::to_string(run.exitCode) + ", report " + run.err + run.out;
        }
    }
    if (!trouble.empty()) {
        Clear(scratch);
        if (jobs.size() > 1) {
            return false;
        }
        tally.Problem(jobs[0].file, trouble);
        return true;
    }

    std::size_t expectedNames = jobs.size();
    std::vector<std::string> outputs;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const Job& job = jobs[i];
        const bool wrote = fs::exists(job.output);
        expectedNames += wrote ? 1 : 0;
        const std::string problem =
            wrote ? check::RearrangementProblem(job.bytes, ReadFile(job.output)) : "";
        if (wrote != (reports[i].second == 0)) {
            tally.Problem(job.file, wrote ? "outcome: written although its check failed"
                                          : "damaged: reported written, but no file");
        } else if (!problem.empty()) {
            tally.Problem(job.file, "damaged: " + problem);
        } else {
            tally.Count(reports[i].first);
            if (diagnosed[i]) {
                tally.Count(reports[i].first + ", with warnings or notes");
            }
            if (wrote) {
                outputs.push_back(job.output);
            }
        }
    }
    // Every sorted copy stands in order: a check of it passes, whatever overloads the
    // sort would swap again.
    if (const std::string problem = CheckOfSortedCopies(program, outputs, timeout);
        !problem.empty()) {
        tally.Problem(jobs[0].file, problem);
    }
    if (scratch.Names().size() != expectedNames) {
        tally.Problem(jobs[0].file, "stray files: left beside the outputs");
    }
    Clear(scratch);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    double timeout = 30;
    unsigned jobs = 2;
    std::size_t batch = 40;
    std::vector<std::string> args(argv + 1, argv + argc);
    while (args.size() >= 2 &&
           (args[0] == "--timeout" || args[0] == "--jobs" || args[0] == "--batch")) {
        if (args[0] == "--timeout") {
            timeout = std::stod(args[1]);
        } else if (args[0] == "--jobs") {
            jobs = static_cast<unsigned>(std::max(1, std::stoi(args[1])));
        } else {
            batch = static_cast<std::size_t>(std::max(1, std::stoi(args[1])));
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() < 2) {
        std::cerr << "usage: realunits_check [--timeout SECONDS] [--jobs N] [--batch FILES] "
                     "KELVANE_SORT FOLDER...\n";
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
            for (std::size_t first = next.fetch_add(batch); first < files.size();
                 first = next.fetch_add(batch)) {
                std::vector<Job> batchJobs;
                for (std::size_t n = first; n < std::min(first + batch, files.size()); ++n) {
                    const std::string input = scratch / (std::to_string(n - first) + ".pas");
                    batchJobs.push_back({files[n], ReadFile(files[n]), input, input + " - sorted"});
                }
                if (!SortAndCheck(program, batchJobs, scratch, timeout, tally)) {
                    for (const Job& job : batchJobs) {
                        SortAndCheck(program, {job}, scratch, timeout, tally);
                    }
                }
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
