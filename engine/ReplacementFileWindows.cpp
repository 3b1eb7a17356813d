#include "ReplacementFile.h"

#include "EngineError.h"
#include "base/Utf8Path.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <io.h>
#include <random>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

namespace kelvane {
namespace {

// A name no file in the folder has yet is taken when the file is created; a clash with
// another writer only costs another try.
int CreateUniqueFile(const std::filesystem::path& folder, std::filesystem::path& created) {
    constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".kelvane-sort-";
        for (int i = 0; i < 6; ++i) {
            name += kLetters[pick(device)];
        }
        created = folder / name;
        int fd = -1;
        const errno_t error = ::_wsopen_s(&fd, created.c_str(),
                                          _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                          _SH_DENYNO, _S_IREAD | _S_IWRITE);
        if (error == 0) {
            return fd;
        }
        if (error != EEXIST) {
            return -1;
        }
    }
    return -1;
}

} // namespace

ReplacementFile::ReplacementFile(std::string target) : target_(std::move(target)) {
    const std::filesystem::path path = PathOfUtf8(target_);
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::filesystem::path temporary;
    fd_ = CreateUniqueFile(folder, temporary);
    if (fd_ < 0) {
        ThrowCannotCreateFile(target_);
    }
    temporary_ = Utf8OfPath(temporary);
}

ReplacementFile::~ReplacementFile() {
    if (fd_ >= 0) {
        ::_close(fd_);
    }
    if (!committed_ && !temporary_.empty()) {
        ::DeleteFileW(PathOfUtf8(temporary_).c_str());
    }
}

// A rename over an existing file fails on Windows; MoveFileExW with replace-existing swaps
// the new file in at one stroke, or leaves the earlier one as it was. ReplaceFileW is not
// used: some of its failures leave the replaced file under another name.
void ReplacementFile::Commit(bool written) {
    const int fd = fd_;
    fd_ = -1;
    if (::_close(fd) != 0 || !written) {
        ThrowStreamWriteError();
    }
    if (!::MoveFileExW(PathOfUtf8(temporary_).c_str(), PathOfUtf8(target_).c_str(),
                       MOVEFILE_REPLACE_EXISTING)) {
        ThrowCannotCreateFile(target_);
    }
    committed_ = true;
}

} // namespace kelvane
