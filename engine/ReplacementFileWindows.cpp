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

// The one permission a Windows file keeps of its own is the read-only attribute: the new
// file has it when the model has it.
unsigned CreationMode(const std::string& modelFile) {
    const DWORD attributes = modelFile.empty()
                                 ? INVALID_FILE_ATTRIBUTES
                                 : ::GetFileAttributesW(PathOfUtf8(modelFile).c_str());
    const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES &&
                          (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                          (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return readOnly ? _S_IREAD : _S_IREAD | _S_IWRITE;
}

// Windows refuses to replace a read-only file, where Linux replaces it as any other: its
// attribute is cleared for the move, and given back when the move fails.
class WritableForTheMove {
public:
    explicit WritableForTheMove(const std::wstring& path) : path_(path) {
        attributes_ = ::GetFileAttributesW(path_.c_str());
        cleared_ = attributes_ != INVALID_FILE_ATTRIBUTES &&
                   (attributes_ & FILE_ATTRIBUTE_READONLY) != 0 &&
                   ::SetFileAttributesW(path_.c_str(), attributes_ & ~FILE_ATTRIBUTE_READONLY);
    }
    ~WritableForTheMove() {
        if (cleared_ && !moved_) {
            ::SetFileAttributesW(path_.c_str(), attributes_);
        }
    }
    WritableForTheMove(const WritableForTheMove&) = delete;
    WritableForTheMove& operator=(const WritableForTheMove&) = delete;
    void Moved() { moved_ = true; }

private:
    std::wstring path_;
    DWORD attributes_ = INVALID_FILE_ATTRIBUTES;
    bool cleared_ = false;
    bool moved_ = false;
};

} // namespace

ReplacementFile::ReplacementFile(std::string target, const std::string& modelFile)
    : target_(std::move(target)), mode_(CreationMode(modelFile)) {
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
        const std::wstring temporary = PathOfUtf8(temporary_).wstring();
        ::SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(temporary.c_str());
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
    const std::wstring temporary = PathOfUtf8(temporary_).wstring();
    if (::_wchmod(temporary.c_str(), static_cast<int>(mode_)) != 0) {
        ThrowStreamWriteError();
    }
    WritableForTheMove target(PathOfUtf8(target_).wstring());
    if (!::MoveFileExW(temporary.c_str(), PathOfUtf8(target_).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        ThrowCannotCreateFile(target_);
    }
    target.Moved();
    committed_ = true;
}

} // namespace kelvane
