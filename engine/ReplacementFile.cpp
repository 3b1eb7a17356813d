#include "ReplacementFile.h"

#include "EngineError.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane {
namespace {

// The model's read, write and execute bits, or what a new file would get. Set-uid,
// set-gid and sticky bits are never copied: a sorted text is no program to run as another
// user.
mode_t CreationMode(const std::string& modelFile) {
    struct stat info {};
    if (!modelFile.empty() && ::stat(modelFile.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        return info.st_mode & 0777;
    }
    static const mode_t mask = [] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return 0666 & ~mask;
}

std::filesystem::path FolderOf(const std::string& target) {
    const std::filesystem::path path(target);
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
        ::close(fd_);
    }
    if (!committed_) {
        ::unlink(temporary_.Path().c_str());
    }
}

void ReplacementFile::Commit(bool written) {
    written = written && ::fchmod(fd_, static_cast<mode_t>(mode_)) == 0;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 || !written) {
        ThrowStreamWriteError();
    }
    if (::rename(temporary_.Path().c_str(), target_.c_str()) != 0) {
        ThrowCannotCreateFile(target_);
    }
    committed_ = true;
}

} // namespace kelvane
