#pragma once

#include "base/Temporaries.h"

#include <string>

namespace kelvane {

/// A file that replaces its target whole or not at all: it is written under a temporary
/// name in the target's folder and renamed over the target when committed. Until then, and
/// whatever fails, the folder stays as it was.
class ReplacementFile {
public:
    /// modelFile names the file whose permission bits (read, write and execute alone) the
    /// new file takes: the input it is made from. A new file's default applies when it is
    /// empty or names no regular file. What the target was (a symlink, a read-only or
    /// set-uid file) never passes on. Throws "Cannot create file %s" when no file can be
    /// made in the target's folder.
    ReplacementFile(std::string target, const std::string& modelFile);
    /// Removes the temporary file unless it was committed. An interrupt removes it too,
    /// once RemoveTemporariesOnInterrupt has been called.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    int Descriptor() const { return fd_; }
    /// Puts the file in the target's place; written tells whether every write succeeded.
    /// Throws "Stream write error" when not, or when the file cannot be closed, and
    /// "Cannot create file %s" when it cannot be renamed over the target.
    void Commit(bool written);

private:
    std::string target_;
    ListedTemporary temporary_; // listed until the file is renamed or removed
    int fd_ = -1;
    unsigned mode_ = 0;
    bool committed_ = false;
};

} // namespace kelvane
