#pragma once

#include "LoadedText.h"
#include "base/Concurrency.h"
#include "base/GatherWriter.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace kelvane {

/// The line break of the text form: every line is followed by it.
inline constexpr std::string_view kTextFormBreak = "\r\n";

/// Writes lines in their text form to an open file. Lines that stand in a buffer followed
/// by the very line break go out from there, joined with the pieces next to them; other
/// lines get a line break of their own.
class TextFormWriter {
public:
    TextFormWriter(int fd, const char* bytes, std::size_t size)
        : writer_(fd), bytes_(bytes), size_(size) {}

    /// The line of length bytes at start of the buffer; false when a write failed.
    bool Line(std::size_t start, std::size_t length);
    /// Lines first to first + count - 1 of a loaded text whose bytes are the buffer.
    bool Lines(const LoadedText& text, std::size_t first, std::size_t count);
    /// Writes whatever is still queued.
    bool Finish() { return FlushPiece() && writer_.Flush(); }

private:
    // Bytes start to end - 1 of the buffer, already in text form.
    bool Piece(std::size_t start, std::size_t end);
    bool FlushPiece();

    GatherWriter writer_;
    const char* bytes_;
    std::size_t size_;
    std::size_t pieceStart_ = 0;
    std::size_t pieceEnd_ = 0;
};

/// The text form of runs of a loaded text's lines, written on a thread of its own while
/// the caller goes on.
class StreamedText {
public:
    /// Nothing when no thread can be had.
    static std::unique_ptr<StreamedText> Start(std::shared_ptr<const LoadedText> text, int fd);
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
    StreamedText(std::shared_ptr<const LoadedText> text, int fd);

private:
    void Write();

    const std::shared_ptr<const LoadedText> text_;
    const int fd_;
    BatchQueue<Run> queue_;
    BatchQueue<Run>::Batch batch_;
    bool written_ = false;
    BackgroundWork writer_;
};

} // namespace kelvane
