#include "Runner.h"

#include "Progress.h"
#include "base/Concurrency.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace kelvane::cli {
namespace {

// Reports the results in file order under a progress bar; next(i) gives file i's result.
template <typename Next>
void ReportInOrder(std::size_t count, Next next,
                   const std::function<void(const FileSortResult&)>& report) {
    Progress progress(count);
    progress.Show(0);
    for (std::size_t i = 0; i < count; ++i) {
        const FileSortResult result = next(i);
        progress.Clear();
        report(result);
        progress.Show(i + 1);
    }
}

} // namespace

void SortFilesInOrder(const std::vector<std::string>& files, const FileSortOptions& options,
                      unsigned jobs, const std::function<void(const FileSortResult&)>& report) {
    const unsigned threads = std::max(1U, std::min<unsigned>(jobs, files.size()));
    if (threads == 1) {
        // A single worker would leave this thread waiting: the work stays here, which spares
        // a thread and the fresh memory pool it would allocate from. The processors that
        // files sorted side by side would take are left to each sort's own helpers.
        FileSortOptions alone = options;
        alone.spareProcessor = CanShareWork();
        ReportInOrder(
            files.size(), [&](std::size_t i) { return SortFile(files[i], alone); }, report);
        return;
    }
    std::vector<std::optional<FileSortResult>> results(files.size());
    std::mutex mutex;
    std::condition_variable ready;
    std::atomic<std::size_t> next{0};

    const auto work = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++) {
            FileSortResult result = SortFile(files[i], options);
            const std::lock_guard lock(mutex);
            results[i] = std::move(result);
            ready.notify_one();
        }
    };
    std::vector<std::jthread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back(work);
    }
    ReportInOrder(
        files.size(),
        [&](std::size_t i) {
            std::unique_lock lock(mutex);
            ready.wait(lock, [&] { return results[i].has_value(); });
            FileSortResult result = std::move(*results[i]);
            results[i].reset(); // a finished file's text is not kept until the end
            return result;
        },
        report);
}

} // namespace kelvane::cli
