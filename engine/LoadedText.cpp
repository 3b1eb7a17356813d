// Reading a file and cutting it into lines.
#include "LoadedText.h"

#include "EngineError.h"
#include "base/Block64.h"
#include "base/Concurrency.h"
#include "base/InputFile.h"
#include "base/Tuning.h"

#include <bit>
#include <climits>
#include <cstring>

namespace kelvane {
namespace {

// What a split found besides the lines.
struct SplitResult {
    std::size_t crLfs = 0; // the line breaks of each kind
    std::size_t crs = 0;
    std::size_t lfs = 0;
    bool holdsNul = false;
};

// Cuts text into lines, each going to spans as {start, length}, offsets counted from base.
class LineSplitter {
public:
    LineSplitter(std::string_view text, LoadedText::Spans& spans, std::size_t base = 0)
        : data_(text.data()), size_(text.size()), spans_(spans), base_(base) {}

    SplitResult Run() {
        std::size_t i = 0;
        // Sixty-four bytes at a time, as most bytes are neither CR nor LF (nor NUL). The LF of
        // a CR LF is dropped from the breaks, so that each line costs one step.
        std::uint64_t crBefore = 0; // the last byte of the block before was a CR
        for (; i + 64 <= size_; i += 64) {
            const Block64 block(data_ + i);
            const std::uint64_t cr = block.Where('\r');
            const std::uint64_t lf = block.Where('\n');
            const std::uint64_t nul = block.Where('\0');
            holdsNul_ = holdsNul_ || nul != 0;
            std::uint64_t breaks = cr | (lf & ~((cr << 1) | crBefore));
            crBefore = cr >> 63;
            for (; breaks != 0; breaks &= breaks - 1) {
                EndLineAt(i + static_cast<std::size_t>(std::countr_zero(breaks)));
            }
        }
        for (; i < size_; ++i) {
            const char c = data_[i];
            holdsNul_ = holdsNul_ || c == '\0';
            if ((c == '\r' || c == '\n') && i >= start_) {
                EndLineAt(i); // an LF below start_ is the second half of a CR LF
            }
        }
        if (start_ < size_) {
            Add(size_);
        }
        return {crLfs_, crs_, lfs_, holdsNul_};
    }

private:
    // The line ends at the break at `at`; the next begins after it, two bytes on for CR LF.
    void EndLineAt(std::size_t at) {
        Add(at);
        start_ = at + 1;
        if (data_[at] == '\n') {
            ++lfs_;
        } else if (start_ < size_ && data_[start_] == '\n') {
            ++start_;
            ++crLfs_;
        } else {
            ++crs_;
        }
    }
    void Add(std::size_t end) {
        spans_.push_back(
            {static_cast<std::uint32_t>(base_ + start_), static_cast<std::uint32_t>(end - start_)});
    }

    const char* data_;
    std::size_t size_;
    LoadedText::Spans& spans_;
    std::size_t base_;
    std::size_t start_ = 0;
    std::size_t crLfs_ = 0;
    std::size_t crs_ = 0;
    std::size_t lfs_ = 0;
    bool holdsNul_ = false;
};

// Where the first line that begins at or after from begins; text.size() when none does.
std::size_t LineStartFrom(std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\n') {
            return i + 1;
        }
        if (text[i] == '\r') {
            return i + 1 < text.size() && text[i + 1] == '\n' ? i + 2 : i + 1;
        }
    }
    return text.size();
}

} // namespace

// Fills a LoadedText: the one place that writes its members.
class TextSplit {
public:
    explicit TextSplit(LoadedText& text) : text_(text) {}

    void Split() {
        const std::string_view whole(text_.bytes_.data(), text_.bytes_.size());
        Finish(LineSplitter(whole, text_.spans_).Run());
    }

    // A long text is split in two halves at once, meeting at the first line that begins
    // after the middle; the second half's lines are then put behind the first's.
    void SplitInHalves() {
        const std::string_view whole(text_.bytes_.data(), text_.bytes_.size());
        const std::size_t middle = LineStartFrom(whole, whole.size() / 2);
        LoadedText::Spans later;
        later.reserve(text_.spans_.capacity() / 2 + 1);
        SplitResult first;
        SplitResult second;
        RunBothHalves([&] { first = LineSplitter(whole.substr(0, middle), text_.spans_).Run(); },
                      [&] { second = LineSplitter(whole.substr(middle), later, middle).Run(); });
        text_.spans_.insert(text_.spans_.end(), later.begin(), later.end());
        Finish({first.crLfs + second.crLfs, first.crs + second.crs, first.lfs + second.lfs,
                first.holdsNul || second.holdsNul});
    }

    LoadedText::Bytes& Bytes() { return text_.bytes_; }

private:
    void Finish(const SplitResult& split) {
        text_.holdsNul_ = split.holdsNul;
        const std::size_t kinds = (split.crLfs > 0) + (split.crs > 0) + (split.lfs > 0);
        text_.lineBreak_ = kinds != 1 ? "" : split.crLfs > 0 ? "\r\n" : split.lfs > 0 ? "\n" : "\r";
        if (text_.spans_.size() > static_cast<std::size_t>(INT_MAX)) {
            ThrowUnableToInsertLine();
        }
    }

    LoadedText& text_;
};

namespace {

// The whole file into bytes; false when it cannot be read. A long file is read in two
// halves at once, on both processors, as fresh memory costs as much to fill as to read.
bool ReadInto(const InputFile& file, LoadedText::Bytes& bytes) {
    const std::size_t size = file.Size();
    bytes.resize(size);
    if (size >= CurrentTuning().loadInHalvesFrom && CanShareWork()) {
        const std::size_t half = size / 2;
        std::optional<std::size_t> first;
        std::optional<std::size_t> second;
        RunBothHalves([&] { first = file.ReadAt(bytes.data(), half, 0); },
                      [&] { second = file.ReadAt(bytes.data() + half, size - half, half); });
        if (first == half && second == size - half) {
            return true;
        }
        // The file changed while it was read: once more, in one go.
    }
    const std::optional<std::size_t> got = file.ReadAt(bytes.data(), size, 0);
    if (!got) {
        return false;
    }
    bytes.resize(*got); // the file shrank while it was read: keep what was there
    return true;
}

void Split(TextSplit& split, std::size_t size) {
    // Room for lines of 16 bytes on average up front: a vector that grows copies itself.
    if (size >= CurrentTuning().loadInHalvesFrom && CanShareWork()) {
        split.SplitInHalves();
    } else {
        split.Split();
    }
}

} // namespace

std::shared_ptr<const LoadedText> LoadedText::ReadFile(const std::string& path) {
    const std::optional<InputFile> file = InputFile::Open(path);
    if (!file) {
        ThrowCannotOpenFile(path);
    }
    // Refused by its size before it is read: a file past the limit could take all memory,
    // and minutes, only to be refused afterwards.
    if (file->Size() > UINT32_MAX) {
        ThrowUnableToInsertLine();
    }
    auto text = std::make_shared<LoadedText>();
    if (!ReadInto(*file, text->bytes_)) {
        ThrowCannotOpenFile(path);
    }
    text->spans_.reserve(text->bytes_.size() / 16 + 1);
    TextSplit split(*text);
    Split(split, text->bytes_.size());
    return text;
}

std::shared_ptr<const LoadedText> LoadedText::FromBytes(std::string_view bytes) {
    if (bytes.size() > UINT32_MAX) {
        ThrowUnableToInsertLine();
    }
    auto text = std::make_shared<LoadedText>();
    text->bytes_.assign(bytes.begin(), bytes.end());
    text->spans_.reserve(bytes.size() / 16 + 1);
    TextSplit split(*text);
    Split(split, bytes.size());
    return text;
}

std::uint64_t LoadedText::LineBytes(std::size_t first, std::size_t count) const {
    if (count == 0) {
        return 0;
    }
    const LineSpan* const spans = spans_.data() + first;
    if (!lineBreak_.empty()) {
        const LineSpan last = spans[count - 1];
        return std::uint64_t{last.offset} + last.length - spans[0].offset -
               lineBreak_.size() * (count - 1);
    }
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < count; ++i) {
        bytes += spans[i].length;
    }
    return bytes;
}

} // namespace kelvane
