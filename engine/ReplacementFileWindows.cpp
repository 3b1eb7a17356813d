#include "ReplacementFile.h"

#include "EngineError.h"
#include "base/Utf8Path.h"

#include <fcntl.h>
#include <filesystem>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace kelvane {
namespace {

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

std::filesystem::path FolderOf(const std::string& target) {
    const std::filesystem::path path = PathOfUtf8(target);
    return path.has_parent_path() ? path.parent_path() : ".";
}

} // namespace

ReplacementFile::ReplacementFile(std::string target, const std::string& modelFile)
    : target_(std::move(target)), temporary_(FolderOf(target_)), fd_(temporary_.Descriptor()),
      mode_(CreationMode(modelFile)) {
    if (fd_ < 0) {
        ThrowCannotCreateFile(target_);
    }
}

ReplacementFile::~ReplacementFile() {
    if (fd_ >= 0) {
        ::_close(fd_);
    }
    if (!committed_) {
        const std::wstring temporary = PathOfUtf8(temporary_.Path()).wstring();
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
    const std::wstring temporary = PathOfUtf8(temporary_.Path()).wstring();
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
