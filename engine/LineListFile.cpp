// File input and output of LineList: reading and splitting a whole file, and writing the
// text form so that the target is replaced whole or left exactly as it was.
#include "Block64.h"
#include "EngineError.h"
#include "LineList.h"
#include "ReplacementFile.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <sys/uio.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kelvane {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

template <typename Bytes> bool ReadWholeFile(int fd, Bytes& bytes) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break; // the file shrank while we read it: keep what was there
        }
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return true;
}

// Writes every byte of the pieces, however few of them each call takes.
bool WritePieces(int fd, iovec* pieces, std::size_t count) {
    while (count > 0) {
        const ssize_t wrote =
            ::writev(fd, pieces, static_cast<int>(std::min<std::size_t>(count, IOV_MAX)));
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        auto left = static_cast<std::size_t>(wrote);
        while (count > 0 && left >= pieces->iov_len) {
            left -= pieces->iov_len;
            ++pieces;
            --count;
        }
        if (count > 0) {
            pieces->iov_base = static_cast<char*>(pieces->iov_base) + left;
            pieces->iov_len -= left;
        }
    }
    return true;
}

// Gathers the pieces of a text and writes them a thousand at a time: long pieces go out
// from where they stand, the rest are first copied together into a chunk. A write pays
// for every piece it is given about as much as for copying a few kilobytes, and the units
// of a sorted file come as pieces of a few hundred bytes each.
class GatherWriter {
public:
    explicit GatherWriter(int fd) : fd_(fd) {}

    bool Put(const char* data, std::size_t length) {
        if (length == 0) {
            return true;
        }
        if (length >= kDirect) {
            if (pieces_.size() == kPieces && !Flush()) {
                return false;
            }
            pieces_.push_back(iovec{const_cast<char*>(data), length});
            return true;
        }
        if ((used_ + length > kChunk || pieces_.size() == kPieces) && !Flush()) {
            return false;
        }
        if (!chunk_) {
            chunk_ = std::make_unique_for_overwrite<char[]>(kChunk);
        }
        char* const at = chunk_.get() + used_;
        std::memcpy(at, data, length);
        used_ += length;
        if (!pieces_.empty() &&
            static_cast<char*>(pieces_.back().iov_base) + pieces_.back().iov_len == at) {
            pieces_.back().iov_len += length;
        } else {
            pieces_.push_back(iovec{at, length});
        }
        return true;
    }

    bool Flush() {
        const bool written = WritePieces(fd_, pieces_.data(), pieces_.size());
        pieces_.clear();
        used_ = 0;
        return written;
    }

private:
    static constexpr std::size_t kDirect = 16 << 10;
    static constexpr std::size_t kChunk = 256 << 10;
    static constexpr std::size_t kPieces = 1024;

    int fd_;
    std::vector<iovec> pieces_;
    std::unique_ptr<char[]> chunk_;
    std::size_t used_ = 0;
};

// Turns lines of a buffer into pieces of their text form: a line followed by CR LF in the
// buffer goes out from there, joined with the pieces next to it; other lines get a CR LF of
// their own.
class TextPieces {
public:
    TextPieces(int fd, const char* bytes, std::size_t size)
        : writer_(fd), bytes_(bytes), size_(size) {}

    bool Line(std::size_t start, std::size_t length) {
        const std::size_t end = start + length;
        if (end + 2 <= size_ && bytes_[end] == '\r' && bytes_[end + 1] == '\n') {
            return Piece(start, end + 2);
        }
        return Flush() && writer_.Put(bytes_ + start, length) && writer_.Put("\r\n", 2);
    }
    /// Bytes start to end - 1 of the buffer, already in text form.
    bool Piece(std::size_t start, std::size_t end) {
        if (start == end) {
            return true;
        }
        if (start == pieceEnd_ && pieceEnd_ != pieceStart_) {
            pieceEnd_ = end;
            return true;
        }
        if (!Flush()) {
            return false;
        }
        pieceStart_ = start;
        pieceEnd_ = end;
        return true;
    }
    bool Finish() { return Flush() && writer_.Flush(); }
    /// The buffer the pieces are taken from.
    const char* Bytes() const { return bytes_; }

private:
    bool Flush() {
        const bool written = writer_.Put(bytes_ + pieceStart_, pieceEnd_ - pieceStart_);
        pieceStart_ = pieceEnd_ = 0;
        return written;
    }

    GatherWriter writer_;
    const char* bytes_;
    std::size_t size_;
    std::size_t pieceStart_ = 0;
    std::size_t pieceEnd_ = 0;
};

// What a split found besides the lines.
struct SplitResult {
    std::size_t end = 0;         // where the text ends: its first NUL, or its size
    std::uint64_t lineBytes = 0; // the bytes of the lines, line breaks left out
    bool allCrLf = true;         // every line break is a CR LF
};

// Cuts text into lines: a line ends at CR, LF or the end of the text, and a CR directly
// followed by LF ends one line, not two; the first NUL ends the text. Each line goes to
// spans as {start, length}; the split also counts the bytes of the lines and tells whether
// every line break is a CR LF.
template <typename Spans> class LineSplitter {
public:
    /// Offsets of the lines count from base, where text stands in the whole.
    LineSplitter(std::string_view text, Spans& spans, std::size_t base = 0)
        : data_(text.data()), size_(text.size()), spans_(spans), base_(base) {}

    SplitResult Run() {
        std::size_t i = 0;
        // Sixty-four bytes at a time: most of them are neither CR nor LF. The LF of a CR LF
        // is dropped from the breaks, so that each line costs one step.
        std::uint64_t crBefore = 0; // the last byte of the block before was a CR
        for (; i + 64 <= size_; i += 64) {
            const Block64 block(data_ + i);
            std::uint64_t cr = block.Where('\r');
            std::uint64_t lf = block.Where('\n');
            const std::uint64_t nul = block.Where('\0');
            if (nul != 0) {
                const std::uint64_t beforeNul = (nul & (0 - nul)) - 1;
                cr &= beforeNul;
                lf &= beforeNul;
            }
            std::uint64_t breaks = cr | (lf & ~((cr << 1) | crBefore));
            crBefore = cr >> 63;
            while (breaks != 0) {
                EndLineAt(i + static_cast<std::size_t>(std::countr_zero(breaks)));
                breaks &= breaks - 1;
            }
            if (nul != 0) {
                return Finish(i + static_cast<std::size_t>(std::countr_zero(nul)));
            }
        }
        for (; i < size_; ++i) {
            const char c = data_[i];
            if (c == '\0') {
                return Finish(i);
            }
            if ((c == '\r' || c == '\n') && i >= start_) {
                EndLineAt(i); // an LF below start_ is the second half of a CR LF
            }
        }
        return Finish(size_);
    }

private:
    // The line ends at the break at `at`; the next one begins after the break, which is
    // two bytes long for a CR LF.
    void EndLineAt(std::size_t at) {
        Add(at);
        start_ = at + 1;
        if (data_[at] == '\r' && start_ < size_ && data_[start_] == '\n') {
            ++start_;
            ++crLfs_;
        }
        ++breaks_;
    }
    void Add(std::size_t end) {
        spans_.push_back(
            {static_cast<std::uint32_t>(base_ + start_), static_cast<std::uint32_t>(end - start_)});
        lineBytes_ += end - start_;
    }
    SplitResult Finish(std::size_t end) {
        if (start_ < end) {
            Add(end);
        }
        return {end, lineBytes_, crLfs_ == breaks_};
    }

    const char* data_;
    std::size_t size_;
    Spans& spans_;
    std::size_t base_;
    std::size_t start_ = 0;
    std::uint64_t lineBytes_ = 0;
    std::size_t breaks_ = 0;
    std::size_t crLfs_ = 0;
};

// One run of a block's lines in their text form; a template, so that it can take the
// list's own types.
template <typename Block, typename Run>
bool WriteRun(TextPieces& pieces, const Block& block, Run run) {
    const auto* const spans = block.spans.data();
    const auto last = spans[run.first + run.count - 1];
    if (block.crLfBetween) {
        // Every line of the run stands in the buffer with its CR LF, the last line of the
        // block perhaps without: only that one is looked at, so that the text itself is
        // read by the write alone.
        if (run.first + run.count < block.spans.size()) {
            return pieces.Piece(spans[run.first].offset, last.offset + last.length + 2);
        }
        if (!pieces.Piece(spans[run.first].offset, last.offset)) {
            return false;
        }
    } else {
        for (std::uint32_t i = 0; i + 1 < run.count; ++i) {
            if (!pieces.Line(spans[run.first + i].offset, spans[run.first + i].length)) {
                return false;
            }
        }
    }
    return pieces.Line(last.offset, last.length);
}

// Runs of a block's lines in their text form, in turn; false when a write fails. The lines
// of a sorted list jump about in the block: the places of the runs a little ahead are
// fetched while these are written.
template <typename Block, typename Run>
bool WriteRuns(TextPieces& pieces, const Block& block, const Run* runs, std::size_t count) {
    constexpr std::size_t kAhead = 8;
    constexpr std::size_t kTextAhead = 4;
    for (std::size_t r = 0; r < count; ++r) {
        if (r + kAhead < count) {
            PrefetchForRead(block.spans.data() + runs[r + kAhead].first);
        }
        if (r + kTextAhead < count) {
            // The start of a run's text: the copy that gathers it then streams on from there.
            const char* const text =
                pieces.Bytes() + block.spans[runs[r + kTextAhead].first].offset;
            PrefetchForRead(text);
            PrefetchForRead(text + 64);
        }
        if (!WriteRun(pieces, block, runs[r])) {
            return false;
        }
    }
    return true;
}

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

// The bytes of a file from offset on, all length of them; false on an error or when the
// file ends before.
bool ReadAt(int fd, char* at, std::size_t length, std::size_t offset) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got =
            ::pread(fd, at + done, length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// Line places written one after another into room set aside for them, noting when the
// room ran out.
template <typename Span> struct PlacesInto {
    Span* at;
    Span* end;
    bool overflowed = false;

    void push_back(const Span& span) {
        if (at == end) {
            overflowed = true;
            return;
        }
        *at++ = span;
    }
};

// Reads a long file in two halves at once and splits each as soon as it is read, the
// second on a thread of its own: fresh memory is filled and the lines found on both
// processors at once. The halves meet at the first line that begins after the middle. The
// second half's places go into the room reserved for spans from about its share of it on,
// and are moved down behind the first half's: no room of their own to fill. A NUL in the
// first half ends the text there, as it would for one split. Nothing when a half cannot be
// read whole (the file changed, say) or no thread is to be had: the caller then reads the
// file as a whole.
template <typename Bytes, typename Spans>
std::optional<SplitResult> ReadAndSplitInHalves(int fd, std::size_t size, Bytes& bytes,
                                                Spans& spans) {
    using Span = typename Spans::value_type;
    bytes.resize(size);
    const std::string_view text(bytes.data(), size);
    const std::size_t half = size / 2;
    const std::size_t room = spans.capacity();
    spans.resize(room);
    Span* const places = spans.data();
    // 0 while the second half is being read, 1 once it is read and `middle` set, 2 when it
    // could not be read.
    std::atomic<int> secondRead{0};
    std::size_t middle = size;
    std::size_t secondFrom = room;
    PlacesInto<Span> later{places + room, places + room};
    SplitResult second;
    std::exception_ptr failure;
    std::thread thread;
    try {
        thread = std::thread([&] {
            if (!ReadAt(fd, bytes.data() + half, size - half, half)) {
                secondRead = 2;
                secondRead.notify_one();
                return;
            }
            middle = LineStartFrom(text, half);
            secondFrom =
                static_cast<std::size_t>(static_cast<double>(room) * static_cast<double>(middle) /
                                         static_cast<double>(size));
            later = {places + secondFrom, places + room};
            secondRead = 1;
            secondRead.notify_one();
            try {
                second = LineSplitter(text.substr(middle), later, middle).Run();
            } catch (...) {
                failure = std::current_exception();
            }
        });
    } catch (const std::exception&) {
        spans.clear();
        return std::nullopt;
    }
    const bool firstRead = ReadAt(fd, bytes.data(), half, 0);
    secondRead.wait(0);
    if (!firstRead || secondRead != 1) {
        thread.join();
        spans.clear();
        return std::nullopt;
    }
    PlacesInto<Span> earlier{places, places + secondFrom};
    SplitResult first;
    try {
        first = LineSplitter(text.substr(0, middle), earlier).Run();
    } catch (...) {
        thread.join();
        throw;
    }
    thread.join();
    const auto firstCount = static_cast<std::size_t>(earlier.at - places);
    const bool complete = first.end < middle;
    if (earlier.overflowed || (!complete && later.overflowed)) {
        // Lines shorter than the room allowed for: the text is split again in one go.
        spans.clear();
        return LineSplitter(text, spans).Run();
    }
    if (complete) {
        spans.resize(firstCount);
        return first;
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    Span* const secondPlaces = places + secondFrom;
    std::copy(secondPlaces, later.at, places + firstCount);
    spans.resize(firstCount + static_cast<std::size_t>(later.at - secondPlaces));
    return SplitResult{middle + second.end, first.lineBytes + second.lineBytes,
                       first.allCrLf && second.allCrLf};
}

// The whole file read, then split.
template <typename Bytes, typename Spans>
std::optional<SplitResult> ReadAndSplit(int fd, Bytes& bytes, Spans& spans) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    constexpr std::size_t kShareFrom = std::size_t{4} << 20;
    // Enough for lines of 16 bytes on average; the room that is not needed is never touched.
    spans.reserve(size / 16 + 1);
    if (size >= kShareFrom && size <= UINT32_MAX && std::thread::hardware_concurrency() > 1) {
        if (auto split = ReadAndSplitInHalves(fd, size, bytes, spans)) {
            return split;
        }
    }
    if (!ReadWholeFile(fd, bytes)) {
        return std::nullopt;
    }
    if (bytes.size() > UINT32_MAX) {
        return SplitResult{}; // too long to be held: the caller refuses it
    }
    return LineSplitter(std::string_view(bytes.data(), bytes.size()), spans).Run();
}

} // namespace

void LineList::LoadFromFile(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    auto shared = std::make_shared<Bytes>();
    Bytes& bytes = *shared;
    auto block = std::make_shared<Block>();
    Vector<Span>& spans = block->spans;
    // The line breaks stay in the buffer between the lines, so that lines ending in CR LF
    // can be written out from the buffer as they stand.
    const std::optional<SplitResult> read =
        file.Get() < 0 ? std::nullopt : ReadAndSplit(file.Get(), bytes, spans);
    if (!read) {
        ThrowCannotOpenFile(path);
    }
    // Offsets are 32 bits wide; a line count must fit a position.
    if (bytes.size() > UINT32_MAX) {
        ThrowUnableToInsertLine();
    }
    const SplitResult split = *read;
    if (spans.size() > static_cast<std::size_t>(INT32_MAX)) {
        ThrowUnableToInsertLine();
    }
    bytes.resize(split.end);
    block->crLfBetween = split.allCrLf;
    buffer_ = std::move(shared);
    NoteBuffer();
    ResetRuns();
    spans_.clear();
    recent_.clear();
    recentAt_.clear();
    pending_.clear();
    lineBytes_ = split.lineBytes;
    unordered_ = true;
    if (sorted_) {
        spans_.swap(spans);
        return;
    }
    // The list holds the file's lines as one run of a block that lists filled from it share;
    // the split has added up their bytes already.
    block_ = std::move(block);
    if (!block_->spans.empty()) {
        AppendRun(0, static_cast<std::uint32_t>(block_->spans.size()));
        runsSummed_ = 1;
    }
}

bool LineList::WriteText(int fd) const {
    SettleAll();
    TextPieces pieces(fd, data_, buffer_ ? buffer_->size() : 0);
    if (!block_) {
        // The lines of a sorted list jump about in the buffer; the ones a little ahead are
        // fetched while these are written.
        constexpr std::size_t kAhead = 16;
        for (std::size_t i = 0; i < spans_.size(); ++i) {
            if (i + kAhead < spans_.size()) {
                const Span ahead = spans_[i + kAhead];
                PrefetchForRead(data_ + ahead.offset + ahead.length);
            }
            if (!pieces.Line(spans_[i].offset, spans_[i].length)) {
                return false;
            }
        }
        return pieces.Finish();
    }
    return WriteRuns(pieces, *block_, runs_.data(), runs_.size()) && pieces.Finish();
}

// The queue between the thread that adds runs and the one that writes them. Runs go over
// in batches, so that the two threads meet once per batch, not once per run.
struct LineList::TextStream::State {
    State(std::shared_ptr<const Block> block, std::shared_ptr<const Bytes> bytes,
          std::uint32_t base, std::size_t count, int fd)
        : block(std::move(block)), bytes(std::move(bytes)), base(base), count(count), fd(fd) {}

    void Publish() {
        if (batch.empty()) {
            return;
        }
        {
            const std::lock_guard lock(mutex);
            queue.push_back(std::move(batch));
        }
        ready.notify_one();
        batch = {};
        batch.reserve(kBatch);
    }

    void Work() {
        TextPieces pieces(fd, bytes->data(), bytes->size());
        bool written = true;
        for (;;) {
            std::vector<Run> runs;
            {
                std::unique_lock lock(mutex);
                ready.wait(lock, [this] { return !queue.empty() || closed; });
                if (queue.empty() || dropped) {
                    break;
                }
                runs = std::move(queue.front());
                queue.pop_front();
            }
            written = written && WriteRuns(pieces, *block, runs.data(), runs.size());
        }
        written = written && pieces.Finish();
        const std::lock_guard lock(mutex);
        succeeded = written;
    }

    static constexpr std::size_t kBatch = 512;
    const std::shared_ptr<const Block> block; // the lines as they were at the start
    const std::shared_ptr<const Bytes> bytes;
    const std::uint32_t base; // the block line of the list's first line
    const std::size_t count;  // the list's lines
    const int fd;
    std::vector<Run> batch;
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::vector<Run>> queue;
    bool closed = false;
    bool dropped = false;
    bool succeeded = false;
    std::thread thread;
};

std::unique_ptr<LineList::TextStream> LineList::StreamText(int fd) const {
    if (!block_ || runs_.size() != 1 || sorted_) {
        return nullptr;
    }
    try {
        auto state = std::make_unique<TextStream::State>(block_, buffer_, runs_.front().first,
                                                         borrowed_, fd);
        state->batch.reserve(TextStream::State::kBatch);
        TextStream::State& work = *state;
        state->thread = std::thread([&work] { work.Work(); });
        return std::make_unique<TextStream>(std::move(state));
    } catch (const std::system_error&) {
        return nullptr; // no thread to be had: the caller writes the list itself
    }
}

LineList::TextStream::TextStream(std::unique_ptr<State> state) : state_(std::move(state)) {}

LineList::TextStream::~TextStream() {
    if (state_->thread.joinable()) {
        {
            const std::lock_guard lock(state_->mutex);
            state_->closed = true;
            state_->dropped = true;
        }
        state_->ready.notify_one();
        state_->thread.join();
    }
}

void LineList::TextStream::Add(int first, int last) {
    if (first > last || first < 0 || static_cast<std::size_t>(last) >= state_->count) {
        return;
    }
    state_->batch.push_back(Run{state_->base + static_cast<std::uint32_t>(first),
                                static_cast<std::uint32_t>(last - first + 1)});
    if (state_->batch.size() == State::kBatch) {
        state_->Publish();
    }
}

bool LineList::TextStream::Finish() {
    if (!state_->thread.joinable()) {
        return false;
    }
    state_->Publish();
    {
        const std::lock_guard lock(state_->mutex);
        state_->closed = true;
    }
    state_->ready.notify_one();
    state_->thread.join();
    return state_->succeeded;
}

void LineList::SaveToFile(const std::string& path) const {
    ReplacementFile file(path);
    file.Commit(WriteText(file.Descriptor()));
}

} // namespace kelvane
