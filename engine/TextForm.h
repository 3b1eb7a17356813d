#pragma once

#include "LoadedText.h"
#include "base/BufferedWriter.h"
#include "base/Concurrency.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace kelvane {

/// Writes lines to an open file, each followed by one line break: CR LF for the text
/// form, or the break of the file the lines came from.
class TextFormWriter {
public:
    explicit TextFormWriter(int fd, std::string_view lineBreak = kTextFormBreak)
        : writer_(fd), lineBreak_(lineBreak) {}

    /// The line and its line break; false when a write failed.
    bool Line(std::string_view line);
    /// Lines first to first + count - 1 of a loaded text.
    bool Lines(const LoadedText& text, std::size_t first, std::size_t count);
    /// Writes whatever is still buffered.
    bool Finish() { return writer_.Flush(); }

private:
    BufferedWriter writer_;
    std::string_view lineBreak_;
};

/// Runs of a loaded text's lines, each followed by lineBreak, written on a thread of its
/// own while the caller goes on.
class StreamedText {
public:
    /// Nothing when no thread can be had.
    static std::unique_ptr<StreamedText> Start(std::shared_ptr<const LoadedText> text, int fd,
                                               std::string_view lineBreak = kTextFormBreak);
    /// Drops what is not yet written and waits for the writing thread.
    ~StreamedText();
    StreamedText(const StreamedText&) = delete;
    StreamedText& operator=(const StreamedText&) = delete;

    /// Queues lines first to first + count - 1 of the text; one thread only.
    void Add(std::size_t first, std::size_t count);
    /// Waits until every queued line is written; false when a write failed.
    bool Finish();

    struct Run {
        std::uint32_t first;
        std::uint32_t count;
    };
    StreamedText(std::shared_ptr<const LoadedText> text, int fd, std::string_view lineBreak);

private:
    void Write();

    const std::shared_ptr<const LoadedText> text_;
    const int fd_;
    const std::string_view lineBreak_;
    BatchQueue<Run> queue_;
    BatchQueue<Run>::Batch batch_;
    bool written_ = false;
    BackgroundWork writer_;
};

} // namespace kelvane
