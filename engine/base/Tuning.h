#pragma once

#include <cstddef>

namespace kelvane {

/// Where the engine's threaded and batched paths begin. Each figure was set by timing
/// kelvane-sort on generated units (bench/vs-cp.sh, bench/README.md); below it the plain
/// path is as fast, because a thread costs about 50 microseconds to start and join.
struct Tuning {
    /// A file this long is read and split in two halves at once (21 MB unit: 9-11 ms for
    /// the load on both processors against 14-16 ms on one).
    std::size_t loadInHalvesFrom = std::size_t{4} << 20;
    /// A file with this many lines has its line marks found in two halves at once.
    int markInHalvesFrom = 1 << 16;
    /// Index entries are sorted on a second thread in batches of this many while the scan
    /// goes on: big enough for the thread to be worth its start, small enough for the last
    /// batch, sorted once the scan is over, to cost little.
    std::size_t sortAheadBatch = 4096;
    /// A file of this many lines has its output written on a second thread while the
    /// sorted list is assembled; a shorter one is written faster than a thread starts.
    int streamOutputFrom = 4096;
    /// Runs of lines go to the writing thread in batches of this many.
    std::size_t streamBatch = 512;
};

/// The figures in force; the defaults unless a test or the fuzzer lowered them.
const Tuning& CurrentTuning();

/// Puts other figures in force while it lives, so that small inputs reach the threaded
/// paths in tests. Not to be used while a Sort runs.
class TuningOverride {
public:
    explicit TuningOverride(const Tuning& tuning);
    ~TuningOverride();
    TuningOverride(const TuningOverride&) = delete;
    TuningOverride& operator=(const TuningOverride&) = delete;

    /// Figures that send inputs of a few lines down every threaded path.
    static Tuning Smallest();

private:
    Tuning saved_;
};

} // namespace kelvane
