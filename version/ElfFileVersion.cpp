// The version record of an ELF program file: a section of its own, found through the
// section headers, so that a packaging tool can replace it without relinking.
#include "ElfVersionRecord.h"
#include "FileVersion.h"

#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace kelvane::version {
namespace {

class File {
public:
    explicit File(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~File() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    bool IsOpen() const { return fd_ >= 0; }
    /// Reads size bytes at offset; false with errno set on failure, ENOEXEC when short.
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const {
        auto* out = static_cast<char*>(buffer);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t got =
                ::pread(fd_, out + done, size - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                return false;
            }
            if (got == 0) {
                errno = ENOEXEC;
                return false;
            }
            done += static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    int fd_;
};

// Finds the record's section through the section headers and reads it; only the little-
// endian layouts the program is built for are understood.
template <typename Ehdr, typename Shdr>
std::variant<FileVersion, int> ReadFromElf(const File& file) {
    Ehdr header{};
    if (!file.ReadAt(0, &header, sizeof header)) {
        return errno;
    }
    if (header.e_shentsize != sizeof(Shdr) || header.e_shstrndx >= header.e_shnum) {
        return ENOEXEC;
    }
    const auto sectionAt = [&](unsigned index) -> std::optional<Shdr> {
        Shdr section{};
        if (!file.ReadAt(header.e_shoff + std::uint64_t{index} * sizeof(Shdr), &section,
                         sizeof section)) {
            return std::nullopt;
        }
        return section;
    };
    const std::optional<Shdr> names = sectionAt(header.e_shstrndx);
    if (!names) {
        return errno;
    }
    constexpr std::size_t kNameSize = sizeof kVersionSection;
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        const std::optional<Shdr> section = sectionAt(i);
        if (!section) {
            return errno;
        }
        char name[kNameSize] = {};
        if (section->sh_name + kNameSize > names->sh_size ||
            !file.ReadAt(names->sh_offset + section->sh_name, name, kNameSize) ||
            std::memcmp(name, kVersionSection, kNameSize) != 0) {
            continue;
        }
        VersionRecord record{};
        if (section->sh_type == SHT_NOBITS || section->sh_size < sizeof record ||
            !file.ReadAt(section->sh_offset, &record, sizeof record) ||
            std::memcmp(record.Marker, kVersionMarker, sizeof kVersionMarker) != 0) {
            return ENODATA;
        }
        return FileVersion{record.FileVersion[0], record.FileVersion[1], record.FileVersion[2],
                           record.FileVersion[3]};
    }
    return ENODATA;
}

} // namespace

// Failures are errno numbers: the open or read error, ENOEXEC for a file that is no ELF
// program, ENODATA for one without the record.
std::variant<FileVersion, int> ReadFileVersion(const std::filesystem::path& path) {
    const File file(path);
    if (!file.IsOpen()) {
        return errno;
    }
    unsigned char ident[EI_NIDENT] = {};
    if (!file.ReadAt(0, ident, sizeof ident)) {
        return errno;
    }
    if (std::memcmp(ident, ELFMAG, SELFMAG) != 0 || ident[EI_DATA] != ELFDATA2LSB) {
        return ENOEXEC;
    }
    switch (ident[EI_CLASS]) {
    case ELFCLASS64:
        return ReadFromElf<Elf64_Ehdr, Elf64_Shdr>(file);
    case ELFCLASS32:
        return ReadFromElf<Elf32_Ehdr, Elf32_Shdr>(file);
    default:
        return ENOEXEC;
    }
}

// The link names the program file even after it has been renamed or replaced on disk.
std::filesystem::path RunningProgramFile() {
    return "/proc/self/exe";
}

} // namespace kelvane::version
