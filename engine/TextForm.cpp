#include "TextForm.h"

#include "base/Tuning.h"

namespace kelvane {

bool TextFormWriter::Line(std::size_t start, std::size_t length) {
    const std::size_t end = start + length;
    if (end + kTextFormBreak.size() <= size_ &&
        std::string_view(bytes_ + end, kTextFormBreak.size()) == kTextFormBreak) {
        return Piece(start, end + kTextFormBreak.size());
    }
    return FlushPiece() && writer_.Put(bytes_ + start, length) &&
           writer_.Put(kTextFormBreak.data(), kTextFormBreak.size());
}

bool TextFormWriter::Lines(const LoadedText& text, std::size_t first, std::size_t count) {
    const LineSpan* const spans = text.LineSpans() + first;
    const LineSpan last = spans[count - 1];
    if (text.LineBreak() == kTextFormBreak) {
        // Every line of the run stands with its line break, but perhaps the text's last:
        // only that one is looked at, so that the lines are read by the write alone.
        if (first + count < text.LineCount()) {
            return Piece(spans[0].offset, last.offset + last.length + kTextFormBreak.size());
        }
        if (!Piece(spans[0].offset, last.offset)) {
            return false;
        }
    } else {
        for (std::size_t i = 0; i + 1 < count; ++i) {
            if (!Line(spans[i].offset, spans[i].length)) {
                return false;
            }
        }
    }
    return Line(last.offset, last.length);
}

bool TextFormWriter::Piece(std::size_t start, std::size_t end) {
    if (start == end) {
        return true;
    }
    if (start == pieceEnd_ && pieceEnd_ != pieceStart_) {
        pieceEnd_ = end;
        return true;
    }
    if (!FlushPiece()) {
        return false;
    }
    pieceStart_ = start;
    pieceEnd_ = end;
    return true;
}

bool TextFormWriter::FlushPiece() {
    const bool written = writer_.Put(bytes_ + pieceStart_, pieceEnd_ - pieceStart_);
    pieceStart_ = pieceEnd_ = 0;
    return written;
}

StreamedText::StreamedText(std::shared_ptr<const LoadedText> text, int fd)
    : text_(std::move(text)), fd_(fd) {}

std::unique_ptr<StreamedText> StreamedText::Start(std::shared_ptr<const LoadedText> text, int fd) {
    auto stream = std::make_unique<StreamedText>(std::move(text), fd);
    StreamedText& started = *stream;
    if (!stream->writer_.Start([&started] { started.Write(); })) {
        return nullptr;
    }
    return stream;
}

StreamedText::~StreamedText() {
    queue_.Cancel();
    writer_.Join();
}

void StreamedText::Add(std::size_t first, std::size_t count) {
    if (count == 0) {
        return;
    }
    batch_.push_back(Run{static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(count)});
    if (batch_.size() >= CurrentTuning().streamBatch) {
        queue_.Push(std::move(batch_));
        batch_ = {};
    }
}

bool StreamedText::Finish() {
    queue_.Push(std::move(batch_));
    batch_ = {};
    queue_.Close();
    writer_.Join();
    return written_;
}

void StreamedText::Write() {
    TextFormWriter writer(fd_, text_->Data(), text_->Size());
    bool written = true;
    while (const auto runs = queue_.Pop()) {
        for (const Run run : *runs) {
            written = written && writer.Lines(*text_, run.first, run.count);
        }
    }
    written_ = written && writer.Finish();
}

} // namespace kelvane
