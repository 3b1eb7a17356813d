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

bool ReadWholeFile(int fd, std::string& bytes) {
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

constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;

// The top bit of each zero byte of word, and no other bit.
constexpr std::uint64_t ZeroBytes(std::uint64_t word) {
    return ~(((word & kLow7) + kLow7) | word | kLow7);
}

std::uint64_t LoadWord(const char* data) {
    std::uint64_t word;
    std::memcpy(&word, data, sizeof word);
    return word;
}

// The larger of the number of LF and of CR bytes: the line count of a file that uses one
// kind of line break throughout, give or take one.
std::size_t EstimateLines(std::string_view text) {
    std::size_t lf = 0;
    std::size_t cr = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        const std::uint64_t word = LoadWord(text.data() + i);
        lf += static_cast<std::size_t>(std::popcount(ZeroBytes(word ^ ('\n' * kEveryByte))));
        cr += static_cast<std::size_t>(std::popcount(ZeroBytes(word ^ ('\r' * kEveryByte))));
    }
    for (; i < text.size(); ++i) {
        lf += text[i] == '\n' ? 1 : 0;
        cr += text[i] == '\r' ? 1 : 0;
    }
    return std::max(lf, cr) + 1;
}

// Calls onLine(start, length) for each line of text. A line ends at CR, LF or the end of
// the text; a CR directly followed by LF ends one line, not two.
template <typename OnLine> void ForEachLine(std::string_view text, OnLine&& onLine) {
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t start = 0;
    const auto lineBreakAt = [&](std::size_t at) {
        if (at < start) {
            return; // the LF of a CR LF, stepped over with its CR
        }
        onLine(start, at - start);
        start = at + 1;
        if (data[at] == '\r' && start < size && data[start] == '\n') {
            ++start;
        }
    };
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes at a time: most of them are neither CR nor LF.
        for (; i + 8 <= size; i += 8) {
            const std::uint64_t word = LoadWord(data + i);
            std::uint64_t breaks =
                ZeroBytes(word ^ ('\n' * kEveryByte)) | ZeroBytes(word ^ ('\r' * kEveryByte));
            while (breaks != 0) {
                lineBreakAt(i + static_cast<std::size_t>(std::countr_zero(breaks) >> 3));
                breaks &= breaks - 1;
            }
        }
    }
    for (; i < size; ++i) {
        if (data[i] == '\r' || data[i] == '\n') {
            lineBreakAt(i);
        }
    }
    if (start < size) {
        onLine(start, size - start);
    }
}

} // namespace

void LineList::LoadFromFile(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    std::string bytes;
    if (file.Get() < 0 || !ReadWholeFile(file.Get(), bytes)) {
        ThrowCannotOpenFile(path);
    }
    // The first NUL ends the text; nothing after it is loaded.
    if (const auto nul = bytes.find('\0'); nul != std::string::npos) {
        bytes.resize(nul);
    }
    std::vector<Span> spans;
    spans.reserve(EstimateLines(bytes));
    std::uint64_t lineBytes = 0;
    // The line breaks stay in the buffer between the lines: a copy of a run of lines can
    // then take them along in one piece.
    ForEachLine(bytes, [&](std::size_t start, std::size_t length) {
        if (length > UINT32_MAX || spans.size() >= static_cast<std::size_t>(INT32_MAX)) {
            ThrowUnableToInsertLine();
        }
        spans.push_back(Span{start, static_cast<std::uint32_t>(length)});
        lineBytes += length;
    });
    buffer_.swap(bytes);
    spans_.swap(spans);
    recent_.clear();
    recentAt_.clear();
    pending_.clear();
    lineBytes_ = lineBytes;
    unordered_ = true;
}

bool LineList::WriteText(int fd) const {
    SettleAll();
    constexpr std::size_t kChunk = 1 << 20;
    std::string chunk;
    // Lines that stand in the buffer already followed by CR LF, one after the other (as a
    // file with CR LF breaks loads, or a copy of its lines), go out straight from the
    // buffer; the others are gathered into chunks with the CR LF added.
    const char* run = nullptr;
    std::size_t runSize = 0;
    const auto flushRun = [&] {
        const bool written = runSize == 0 || WriteAll(fd, run, runSize);
        runSize = 0;
        return written;
    };
    const auto flushChunk = [&] {
        const bool written = chunk.empty() || WriteAll(fd, chunk.data(), chunk.size());
        chunk.clear();
        return written;
    };
    for (const Span span : spans_) {
        const char* const line = buffer_.data() + span.offset;
        const std::size_t withBreak = span.length + std::size_t{2};
        if (span.offset + withBreak <= buffer_.size() && line[span.length] == '\r' &&
            line[span.length + 1] == '\n') {
            if (runSize != 0 && run + runSize == line) {
                runSize += withBreak;
                continue;
            }
            if (!flushChunk() || !flushRun()) {
                return false;
            }
            run = line;
            runSize = withBreak;
            continue;
        }
        if (!flushRun()) {
            return false;
        }
        if (chunk.size() + withBreak > kChunk && !flushChunk()) {
            return false;
        }
        if (withBreak > kChunk) {
            if (!WriteAll(fd, line, span.length) || !WriteAll(fd, "\r\n", 2)) {
                return false;
            }
            continue;
        }
        if (chunk.capacity() < kChunk) {
            chunk.reserve(kChunk);
        }
        chunk.append(line, span.length).append("\r\n");
    }
    return flushChunk() && flushRun();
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
