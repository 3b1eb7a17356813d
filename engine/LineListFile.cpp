// File input and output of LineList: reading and splitting a whole file, and writing the
// text form so that the target is replaced whole or left exactly as it was.
#include "EngineError.h"
#include "LineList.h"

#include <algorithm>
#include <cerrno>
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
    spans.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    // Lines are moved down over their terminators, so the buffer ends up holding just the
    // line bytes, one after the other.
    char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t read = 0;
    std::size_t write = 0;
    std::uint64_t lineBytes = 0;
    while (read < size) {
        std::size_t end = read;
        while (end < size && data[end] != '\r' && data[end] != '\n') {
            ++end;
        }
        const std::size_t length = end - read;
        if (length > UINT32_MAX || spans.size() >= static_cast<std::size_t>(INT32_MAX)) {
            ThrowUnableToInsertLine();
        }
        if (write != read) {
            std::memmove(data + write, data + read, length);
        }
        spans.push_back(Span{write, static_cast<std::uint32_t>(length)});
        write += length;
        lineBytes += length;
        read = end;
        if (read < size && data[read] == '\r') {
            ++read;
        }
        if (read < size && data[read] == '\n') {
            ++read;
        }
    }
    bytes.resize(write);
    buffer_.swap(bytes);
    spans_.swap(spans);
    pending_.clear();
    lineBytes_ = lineBytes;
}

bool LineList::WriteText(int fd) const {
    Settle();
    constexpr std::size_t kChunk = 1 << 20;
    std::string chunk;
    chunk.reserve(kChunk);
    for (const Span span : spans_) {
        const std::string_view line = ViewOf(span);
        if (chunk.size() + line.size() + 2 > kChunk && !chunk.empty()) {
            if (!WriteAll(fd, chunk.data(), chunk.size())) {
                return false;
            }
            chunk.clear();
        }
        if (line.size() + 2 > kChunk) {
            if (!WriteAll(fd, line.data(), line.size()) || !WriteAll(fd, "\r\n", 2)) {
                return false;
            }
            continue;
        }
        chunk.append(line);
        chunk.append("\r\n");
    }
    return WriteAll(fd, chunk.data(), chunk.size());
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
