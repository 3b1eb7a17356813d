#include "FileSort.h"

#include "EngineError.h"
#include "LineList.h"
#include "SortEngine.h"

#include <unistd.h>

namespace kelvane::cli {
namespace {

std::string WithNewlines(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

class MessageKeeper : public SortReporter {
public:
    void ShowMessage(MessageKind /*kind*/, const std::string& text) override { message = text; }
    std::string message;
};

std::string IndexListing(const LineList& index) {
    std::string listing;
    for (int i = 0; i < index.Count(); ++i) {
        listing.append(index.View(i)).push_back('\n');
    }
    return listing;
}

} // namespace

FileSortResult SortFile(const std::string& path, const FileSortOptions& options) {
    FileSortResult result;
    LineList source;
    LineList index;
    LineList sorted;
    ScanState state;
    MessageKeeper reporter;
    try {
        source.LoadFromFile(path);
        SortJob job{source, index, sorted, state, path, reporter, {}};
        if (options.toStdout) {
            job.WriteOutput = [](const LineList& lines, const std::string&) {
                if (!lines.WriteText(STDOUT_FILENO)) {
                    ThrowStreamWriteError();
                }
            };
        }
        const SortOutcome outcome = SortCommand(job);
        result.status =
            outcome == SortOutcome::Written ? FileStatus::Written : FileStatus::CheckFailed;
        result.message = WithNewlines(reporter.message);
        if (options.printIndex) {
            result.output = IndexListing(index);
        }
    } catch (const EngineError& error) {
        result.status = FileStatus::Error;
        result.message = path + ": " + error.what();
    }
    return result;
}

} // namespace kelvane::cli
