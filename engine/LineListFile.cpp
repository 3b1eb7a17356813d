// File input and output of LineList: reading and splitting a whole file, and writing the
// text form so that the target is replaced whole or left exactly as it was.
#include "EngineError.h"
#include "LineList.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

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

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t wrote = ::write(fd, data, size);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

mode_t CreationMode(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        return info.st_mode & 07777;
    }
    static const mode_t mask = [] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return 0666 & ~mask;
}

// Cuts text into lines: a line ends at CR, LF or the end of the text, and a CR directly
// followed by LF ends one line, not two; the first NUL ends the text. Each line goes to
// add(start, length) as it is found.
template <typename Add> class LineSplitter {
public:
    LineSplitter(std::string_view text, Add add)
        : data_(text.data()), size_(text.size()), add_(add) {}

    /// Splits the whole text; returns where it ends (its first NUL, or its size).
    std::size_t Run() {
        std::size_t i = 0;
#if defined(__SSE2__)
        // Sixteen bytes at a time: most of them are neither CR nor LF.
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i nul = _mm_setzero_si128();
        for (; i + 16 <= size_; i += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data_ + i));
            auto breaks = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr))));
            const auto nuls = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, nul)));
            if (nuls != 0) {
                breaks &= (nuls & (0U - nuls)) - 1; // only the breaks before the first NUL
            }
            while (breaks != 0) {
                LineBreakAt(i + static_cast<std::size_t>(std::countr_zero(breaks)));
                breaks &= breaks - 1;
            }
            if (nuls != 0) {
                return Finish(i + static_cast<std::size_t>(std::countr_zero(nuls)));
            }
        }
#endif
        for (; i < size_; ++i) {
            if (data_[i] == '\0') {
                return Finish(i);
            }
            if (data_[i] == '\r' || data_[i] == '\n') {
                LineBreakAt(i);
            }
        }
        return Finish(size_);
    }

private:
    void LineBreakAt(std::size_t at) {
        if (at < start_) {
            return; // the LF of a CR LF, stepped over with its CR
        }
        add_(start_, at - start_);
        start_ = at + 1;
        if (data_[at] == '\r' && start_ < size_ && data_[start_] == '\n') {
            ++start_;
        }
    }
    std::size_t Finish(std::size_t end) {
        if (start_ < end) {
            add_(start_, end - start_);
        }
        return end;
    }

    const char* data_;
    std::size_t size_;
    Add add_;
    std::size_t start_ = 0;
};

} // namespace

void LineList::LoadFromFile(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    auto shared = std::make_shared<Bytes>();
    Bytes& bytes = *shared;
    if (file.Get() < 0 || !ReadWholeFile(file.Get(), bytes)) {
        ThrowCannotOpenFile(path);
    }
    Vector<Span> spans;
    // Enough for lines of 16 bytes on average; the room that is not needed is never touched.
    spans.reserve(bytes.size() / 16 + 1);
    std::uint64_t lineBytes = 0;
    // The line breaks stay in the buffer between the lines, so that lines ending in CR LF
    // can be written out from the buffer as they stand.
    LineSplitter splitter(bytes, [&spans, &lineBytes](std::size_t start, std::size_t length) {
        if (length > UINT32_MAX || spans.size() >= static_cast<std::size_t>(INT32_MAX)) {
            ThrowUnableToInsertLine();
        }
        spans.push_back(Span{start, static_cast<std::uint32_t>(length)});
        lineBytes += length;
    });
    bytes.resize(splitter.Run());
    buffer_ = std::move(shared);
    NoteBuffer();
    spans_.swap(spans);
    recent_.clear();
    recentAt_.clear();
    pending_.clear();
    lineBytes_ = lineBytes;
    unordered_ = true;
}

bool LineList::WriteText(int fd) const {
    SettleAll();
    if (spans_.empty()) {
        return true;
    }
    // Lines that stand in the buffer followed by CR LF, one after the other (as a file with
    // CR LF breaks loads), are taken as one run: a long run goes out straight from the
    // buffer, short ones and lines without CR LF are gathered into a chunk.
    constexpr std::size_t kChunk = 256 << 10;
    const char* const bytes = data_;
    const std::size_t size = buffer_->size();
    Bytes chunk;
    const auto flushChunk = [&] {
        const bool written = chunk.empty() || WriteAll(fd, chunk.data(), chunk.size());
        chunk.clear();
        return written;
    };
    const auto put = [&](const char* data, std::size_t length) {
        if (length == 0) {
            return true;
        }
        if (length >= kChunk) {
            return flushChunk() && WriteAll(fd, data, length);
        }
        if (chunk.size() + length > kChunk && !flushChunk()) {
            return false;
        }
        if (chunk.capacity() < kChunk) {
            chunk.reserve(kChunk);
        }
        chunk.append(data, length);
        return true;
    };
    std::size_t runStart = 0;
    std::size_t runEnd = 0;
    // The lines of a sorted list jump about in the buffer; the ones a little ahead are
    // fetched while these are written.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < spans_.size(); ++i) {
        if (i + kAhead < spans_.size()) {
            const Span ahead = spans_[i + kAhead];
            PrefetchForRead(bytes + ahead.offset + ahead.length);
        }
        const Span span = spans_[i];
        const std::size_t start = span.offset;
        const std::size_t end = start + span.length;
        if (end + 2 <= size && bytes[end] == '\r' && bytes[end + 1] == '\n') {
            if (runEnd == start && runEnd != runStart) {
                runEnd = end + 2;
                continue;
            }
            if (!put(bytes + runStart, runEnd - runStart)) {
                return false;
            }
            runStart = start;
            runEnd = end + 2;
            continue;
        }
        if (!put(bytes + runStart, runEnd - runStart) || !put(bytes + start, span.length) ||
            !put("\r\n", 2)) {
            return false;
        }
        runStart = runEnd = 0;
    }
    return put(bytes + runStart, runEnd - runStart) && flushChunk();
}

void LineList::SaveToFile(const std::string& path) const {
    // Written beside the target under a temporary name and renamed over it, so that a
    // failure at any point leaves the folder as it was.
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string temporary = (folder / ".kelvane-sort-XXXXXX").string();
    const mode_t mode = CreationMode(path);
    FileDescriptor file(::mkstemp(temporary.data()));
    if (file.Get() < 0) {
        ThrowCannotCreateFile(path);
    }
    const bool written = WriteText(file.Get()) && ::fchmod(file.Get(), mode) == 0;
    if (!file.Close() || !written) {
        ::unlink(temporary.c_str());
        ThrowStreamWriteError();
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        ThrowCannotCreateFile(path);
    }
}

} // namespace kelvane
