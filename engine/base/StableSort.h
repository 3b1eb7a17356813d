#pragma once

#include "Concurrency.h"
#include "Tuning.h"

#include <algorithm>
#include <cstddef>
#include <new>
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

/// Sorts stably: equal items keep their order. A long list is sorted in two halves at
/// once and the halves merged. Scratch room comes from the list's allocator; without it
/// the standard library's sort does the work.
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
    if (n < CurrentTuning().sortInHalvesFrom || !CanShareWork()) {
        MergeSort(items.data(), scratch.data(), n, less);
        return;
    }
    const std::size_t half = n / 2;
    RunBothHalves([&] { MergeSort(items.data(), scratch.data(), half, less); },
                  [&] { MergeSort(items.data() + half, scratch.data() + half, n - half, less); });
    const auto middle = items.begin() + static_cast<std::ptrdiff_t>(half);
    // std::merge takes from the first range on ties: the first half's items stay first.
    std::merge(items.begin(), middle, middle, items.end(), scratch.begin(), less);
    items.swap(scratch);
}

} // namespace kelvane
