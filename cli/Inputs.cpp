#include "Inputs.h"

#include "base/Utf8Path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kelvane::cli {
namespace {

namespace fs = std::filesystem;

// The *.pas files below folder, and each folder below it that cannot be read: a folder
// skipped without a word would let a check pass on a tree it has not seen whole. Such a
// folder stands in the list for itself, to be reported as an error. Links to folders are
// not followed, so no loop of them is walked for ever.
void AddPascalFilesBelow(const fs::path& folder, std::vector<fs::path>& found) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        found.push_back(folder);
        return;
    }
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        const fs::file_status status = it->symlink_status(typeError);
        if (fs::is_directory(status)) {
            AddPascalFilesBelow(it->path(), found);
        } else if (it->path().extension() == ".pas" && it->is_regular_file(typeError)) {
            found.push_back(it->path());
        }
    }
    if (error) {
        found.push_back(folder); // the listing broke off: part of the folder was not seen
    }
}

} // namespace

std::vector<std::string> ExpandPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        std::error_code error;
        if (path != "-" && fs::is_directory(PathOfUtf8(path), error)) {
            std::vector<fs::path> found;
            AddPascalFilesBelow(PathOfUtf8(path), found);
            std::vector<std::string> names;
            for (const fs::path& file : found) {
                names.push_back(Utf8OfPath(file));
            }
            std::sort(names.begin(), names.end());
            // A folder without units stays in the list, to be reported rather than skipped.
            if (names.empty()) {
                names.push_back(path);
            }
            files.insert(files.end(), names.begin(), names.end());
        } else {
            files.push_back(path);
        }
    }
    return files;
}

} // namespace kelvane::cli
