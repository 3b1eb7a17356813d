#include "Inputs.h"

#include "base/Utf8Path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kelvane::cli {
namespace {

void AddPascalFilesBelow(const std::filesystem::path& folder, std::vector<std::string>& files) {
    std::vector<std::string> found;
    std::error_code error;
    const auto options = std::filesystem::directory_options::skip_permission_denied;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, options, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        if (it->path().extension() == ".pas" && it->is_regular_file(typeError)) {
            found.push_back(Utf8OfPath(it->path()));
        }
    }
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
}

} // namespace

std::vector<std::string> ExpandPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        std::error_code error;
        if (path != "-" && std::filesystem::is_directory(PathOfUtf8(path), error)) {
            const std::size_t before = files.size();
            AddPascalFilesBelow(PathOfUtf8(path), files);
            // A folder without units stays in the list, to be reported rather than skipped.
            if (files.size() == before) {
                files.push_back(path);
            }
        } else {
            files.push_back(path);
        }
    }
    return files;
}

} // namespace kelvane::cli
