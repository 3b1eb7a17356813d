#pragma once

#include <algorithm>
#include <cstddef>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace kelvane {

// A stable merge sort in the scratch room it is given: short runs by insertion, then
// merges back and forth between data and scratch. The result ends in data.
template <typename T, typename Less> void MergeSort(T* data, T* scratch, std::size_t n, Less less) {
    constexpr std::size_t kRun = 24;
    for (std::size_t start = 0; start < n; start += kRun) {
        const std::size_t end = std::min(start + kRun, n);
        for (std::size_t i = start + 1; i < end; ++i) {
            const T item = data[i];
            std::size_t j = i;
            for (; j > start && less(item, data[j - 1]); --j) {
                data[j] = data[j - 1];
            }
            data[j] = item;
        }
    }
    T* from = data;
    T* to = scratch;
    for (std::size_t width = kRun; width < n; width *= 2) {
        for (std::size_t low = 0; low < n; low += 2 * width) {
            const std::size_t middle = std::min(low + width, n);
            const std::size_t high = std::min(low + 2 * width, n);
            // std::merge takes from the first range on ties, which keeps the sort stable.
            std::merge(from + low, from + middle, from + middle, from + high, to + low, less);
        }
        std::swap(from, to);
    }
    if (from != data) {
        std::copy(from, from + n, data);
    }
}

// Sorts a long list in two halves at once, the second on a thread of its own, then merges
// them; equal items keep their order, as in one stable sort. Scratch room comes from the
// same allocator as the list, and a list too short to share out is sorted here alone.
template <typename T, typename Allocator, typename Less>
void SortStably(std::vector<T, Allocator>& items, Less less) {
    const std::size_t n = items.size();
    std::vector<T, Allocator> scratch;
    try {
        scratch.resize(n);
    } catch (const std::bad_alloc&) {
        std::stable_sort(items.begin(), items.end(), less);
        return;
    }
    constexpr std::size_t kShareFrom = std::size_t{1} << 14;
    const std::size_t half = n / 2;
    if (n >= kShareFrom && std::thread::hardware_concurrency() > 1) {
        try {
            std::thread second(
                [&] { MergeSort(items.data() + half, scratch.data() + half, n - half, less); });
            MergeSort(items.data(), scratch.data(), half, less);
            second.join();
            std::merge(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(half),
                       items.begin() + static_cast<std::ptrdiff_t>(half), items.end(),
                       scratch.begin(), less);
            items.swap(scratch);
            return;
        } catch (const std::system_error&) {
            // No second thread to be had: the whole list is sorted here.
        }
    }
    MergeSort(items.data(), scratch.data(), n, less);
}

} // namespace kelvane
