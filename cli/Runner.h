#pragma once

#include "FileSort.h"

#include <functional>
#include <string>
#include <vector>

namespace kelvane::cli {

/// Sorts the files on `jobs` threads and hands each result to `report` on the calling
/// thread, in the order the files were given.
void SortFilesInOrder(const std::vector<std::string>& files, const FileSortOptions& options,
                      unsigned jobs, const std::function<void(const FileSortResult&)>& report);

} // namespace kelvane::cli
