// kelvane-sort-tuned [--without KERNEL]... FILE: sorts FILE as kelvane-sort does, with the
// named threaded kernels switched off, so that side-by-side.sh can time what each gains.
// Kernels: load-halves, mark-halves, sort-ahead, streamed-output, facts-beside.
#include "FileSort.h"
#include "base/Tuning.h"

#include <climits>
#include <cstdint>
#include <iostream>
#include <string_view>

int main(int argc, char** argv) {
    kelvane::Tuning tuning;
    kelvane::cli::FileSortOptions options;
    options.spareProcessor = true; // as kelvane-sort sorts a single file
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view kernel = argv[i + 1];
        if (std::string_view(argv[i]) != "--without") {
            std::cerr << "usage: kelvane-sort-tuned [--without KERNEL]... FILE\n";
            return 2;
        }
        if (kernel == "load-halves") {
            tuning.loadInHalvesFrom = SIZE_MAX;
        } else if (kernel == "mark-halves") {
            tuning.markInHalvesFrom = INT_MAX;
        } else if (kernel == "sort-ahead") {
            tuning.sortAheadBatch = SIZE_MAX;
        } else if (kernel == "streamed-output") {
            tuning.streamOutputFrom = INT_MAX;
        } else if (kernel == "facts-beside") {
            options.spareProcessor = false;
        } else {
            std::cerr << "unknown kernel " << kernel << "\n";
            return 2;
        }
    }
    if (argc % 2 != 0) {
        std::cerr << "usage: kelvane-sort-tuned [--without KERNEL]... FILE\n";
        return 2;
    }
    const kelvane::TuningOverride override(tuning);
    const auto result = kelvane::cli::SortFile(argv[argc - 1], options);
    std::cerr << result.message << "\n";
    return static_cast<int>(result.status);
}
