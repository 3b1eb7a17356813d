// The whole engine on generated units: load from a file, Sort, and write the sorted file,
// as the command line does. Time per line should stay flat from 10k to 1M lines.
#include "LineList.h"
#include "SortCommand.h"
#include "Sorting.h"
#include "UnitGenerator.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "kelvane-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    /// A generated unit of about `lines` lines, written once per run.
    const std::string& Unit(std::size_t lines) {
        auto [slot, added] = units_.try_emplace(lines);
        if (added) {
            slot->second = (path_ / ("Unit" + std::to_string(lines) + ".pas")).string();
            if (!kelvane::bench::WriteUnitFile(slot->second, {.Lines = lines, .Seed = 1})) {
                std::abort();
            }
        }
        return slot->second;
    }

private:
    fs::path path_;
    std::map<std::size_t, std::string> units_;
};

BenchFolder& Folder() {
    static BenchFolder folder;
    return folder;
}

class QuietReporter : public kelvane::SortReporter {};

// A pane that follows the scan reads the entries it scrolls to, as the window's index list
// does; each read needs the list in order, which must not cost a pass over the whole list.
class FollowingReporter : public kelvane::SortReporter {
public:
    explicit FollowingReporter(const kelvane::LineList& index) : index_(index) {}
    void EntryAdded(int topRow) override {
        if (topRow >= 0) {
            benchmark::DoNotOptimize(index_.View(topRow).size());
        }
    }

private:
    const kelvane::LineList& index_;
};

void Finish(benchmark::State& state, std::size_t lines, const std::string& path) {
    state.SetComplexityN(static_cast<benchmark::IterationCount>(lines));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
    state.counters["per_line"] = benchmark::Counter(static_cast<double>(lines),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void Load(benchmark::State& state) {
    const auto lines = static_cast<std::size_t>(state.range(0));
    const std::string& path = Folder().Unit(lines);
    for (auto _ : state) {
        kelvane::LineList source;
        source.LoadFromFile(path);
        benchmark::DoNotOptimize(source.Count());
    }
    Finish(state, lines, path);
}

void LoadSortWrite(benchmark::State& state) {
    const auto lines = static_cast<std::size_t>(state.range(0));
    const std::string& path = Folder().Unit(lines);
    for (auto _ : state) {
        const kelvane::SortRun run = kelvane::SortFile(path, kelvane::SortedFileGoes::ToFile);
        if (run.Outcome != kelvane::SortOutcome::Written) {
            state.SkipWithError("the generated unit failed the checks");
            break;
        }
    }
    Finish(state, lines, path);
}

// A Sort run again without Close: the index list is still in sorted mode, so every entry
// goes to its place as it is added, while a pane reads the rows it scrolls to.
void SecondSortInSortedMode(benchmark::State& state) {
    const auto lines = static_cast<std::size_t>(state.range(0));
    const std::string& path = Folder().Unit(lines);
    kelvane::LineList source;
    kelvane::LineList index;
    kelvane::LineList sorted;
    kelvane::ScanState scan;
    FollowingReporter reporter(index);
    source.LoadFromFile(path);
    kelvane::SortJob job{source, index, sorted, scan, path, reporter};
    kelvane::SortCommand(job);
    for (auto _ : state) {
        if (!index.Sorted() || kelvane::SortCommand(job) != kelvane::SortOutcome::Written) {
            state.SkipWithError("the second Sort did not run in sorted mode and pass");
            break;
        }
    }
    Finish(state, lines, path);
}

void Sizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(10'000)->Arg(100'000)->Arg(1'000'000);
    bench->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(Load)->Apply(Sizes);
BENCHMARK(LoadSortWrite)->Apply(Sizes);
BENCHMARK(SecondSortInSortedMode)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
