#include "TextForm.h"

#include "base/Tuning.h"

namespace kelvane {

bool TextFormWriter::Line(std::string_view line) {
    return writer_.Put(line.data(), line.size()) &&
           writer_.Put(lineBreak_.data(), lineBreak_.size());
}

bool TextFormWriter::Lines(const LoadedText& text, std::size_t first, std::size_t count) {
    if (text.LineBreak() != lineBreak_) {
        for (std::size_t i = first; i < first + count; ++i) {
            if (!Line(text.Line(i))) {
                return false;
            }
        }
        return true;
    }
    // The lines stand in the text with the very line break between them: the run is one
    // piece, whose last line gets its own line break, as the text's last line may have none.
    const std::string_view last = text.Line(first + count - 1);
    const char* const start = text.Line(first).data();
    return writer_.Put(start, static_cast<std::size_t>(last.data() - start)) && Line(last);
}

StreamedText::StreamedText(std::shared_ptr<const LoadedText> text, int fd,
                           std::string_view lineBreak)
    : text_(std::move(text)), fd_(fd), lineBreak_(lineBreak) {}

std::unique_ptr<StreamedText> StreamedText::Start(std::shared_ptr<const LoadedText> text, int fd,
                                                  std::string_view lineBreak) {
    auto stream = std::make_unique<StreamedText>(std::move(text), fd, lineBreak);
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

// The runs come in sorted order, scattered over the text: each is asked of memory a few
// runs before it is copied, its place in the line table a few runs before that.
void StreamedText::Write() {
    constexpr std::size_t kTextAhead = 4;
    constexpr std::size_t kPlaceAhead = 8;
    const LineSpan* const places = text_->LineSpans();
    TextFormWriter writer(fd_, lineBreak_);
    bool written = true;
    while (const auto runs = queue_.Pop()) {
        for (std::size_t i = 0; i < runs->size() && written; ++i) {
            if (i + kPlaceAhead < runs->size()) {
                __builtin_prefetch(places + (*runs)[i + kPlaceAhead].first);
            }
            if (i + kTextAhead < runs->size()) {
                __builtin_prefetch(text_->Line((*runs)[i + kTextAhead].first).data());
            }
            written = writer.Lines(*text_, (*runs)[i].first, (*runs)[i].count);
        }
    }
    written_ = written && writer.Finish();
}

} // namespace kelvane
