// What the compile-hazard analysis adds to a sort, side by side on one generated unit.
// Each round loads the unit and sorts it as kelvane-sort does, writing the sorted file:
//   alone:    the sort by itself;
//   after:    the sort, then the whole analysis;
//   beside:   the facts read on a second thread while the sort runs, the check after it.
// Prints each round and the medians of the wall times.
//
//   kelvane-diagnostics-bench [LINES] [ROUNDS]     (defaults: 1000000 lines, 11 rounds)
#include "DiagnoseSort.h"
#include "SortCommand.h"
#include "UnitFacts.h"
#include "UnitGenerator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

using namespace kelvane;
using namespace kelvane::diagnostics;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The processor time of every thread of the process so far, in ms: on a machine that others
// load too, the work done says more than the wall time.
double ProcessorMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

enum class Mode { Alone, After, Beside };

struct Times {
    double wall;
    double processor;
};

// One load and sort of the unit, with the analysis as the mode says.
Times Round(const std::string& unit, Mode mode, std::size_t& warnings) {
    LineList source;
    LineList index;
    LineList sorted;
    ScanState state;
    SortReporter quiet;
    SortJob job{source, index, sorted, state, unit, quiet};
    const Clock::time_point start = Clock::now();
    const double processorStart = ProcessorMilliseconds();
    source.LoadFromFile(unit);
    UnitFacts facts;
    std::thread reader;
    if (mode == Mode::Beside) {
        reader = std::thread([&] { facts = ReadUnitFacts(source); });
    }
    const SortOutcome outcome = SortCommand(job);
    if (mode == Mode::Beside) {
        reader.join();
        warnings = FindCompileHazards(source, LayoutOf(index, state), facts).size();
    } else if (mode == Mode::After) {
        warnings = FindCompileHazards(source, LayoutOf(index, state)).size();
    }
    const Times elapsed{MillisecondsSince(start), ProcessorMilliseconds() - processorStart};
    if (outcome != SortOutcome::Written) {
        std::fprintf(stderr, "the generated unit was not written\n");
        std::exit(2);
    }
    return elapsed;
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t lines = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 11;
    const fs::path folder = fs::temp_directory_path() / "kelvane-diagnostics-bench";
    fs::create_directories(folder);
    const std::string unit = (folder / "Big.pas").string();
    if (!bench::WriteUnitFile(unit, {.Lines = lines, .Seed = 1})) {
        std::fprintf(stderr, "cannot write %s\n", unit.c_str());
        return 2;
    }
    std::vector<double> alone;
    std::vector<double> after;
    std::vector<double> beside;
    std::vector<double> aloneWork;
    std::vector<double> afterWork;
    std::size_t warnings = 0;
    std::printf("%-6s %9s %9s %9s %12s %12s\n", "round", "alone ms", "after ms", "beside ms",
                "alone cpu ms", "after cpu ms");
    for (int round = 1; round <= rounds; ++round) {
        const Times sortAlone = Round(unit, Mode::Alone, warnings);
        const Times sortAfter = Round(unit, Mode::After, warnings);
        beside.push_back(Round(unit, Mode::Beside, warnings).wall);
        alone.push_back(sortAlone.wall);
        after.push_back(sortAfter.wall);
        aloneWork.push_back(sortAlone.processor);
        afterWork.push_back(sortAfter.processor);
        std::printf("%-6d %9.1f %9.1f %9.1f %12.1f %12.1f\n", round, alone.back(), after.back(),
                    beside.back(), aloneWork.back(), afterWork.back());
    }
    fs::remove_all(folder);
    const double base = Median(alone);
    const double work = Median(aloneWork);
    std::printf("median wall: sort alone %.1f ms; analysis after it +%.1f%%, read beside it "
                "+%.1f%%\nmedian processor time: sort alone %.1f ms; analysis after it +%.1f%%\n"
                "%zu warnings\n",
                base, 100 * (Median(after) - base) / base, 100 * (Median(beside) - base) / base,
                work, 100 * (Median(afterWork) - work) / work, warnings);
    return 0;
}
