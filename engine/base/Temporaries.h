#pragma once

#include <filesystem>
#include <string>

namespace kelvane {

/// A temporary file being written, listed where an interrupt finds it: once
/// RemoveTemporariesOnInterrupt has run, an interrupt removes every listed file before the
/// program ends. Taken off the list when this goes; the file itself is its owner's.
class ListedTemporary {
public:
    /// Creates a new, empty file for writing in folder, named ".kelvane-sort-" and six
    /// random letters. Descriptor() is -1 when no file can be made there.
    explicit ListedTemporary(const std::filesystem::path& folder);
    ~ListedTemporary();
    ListedTemporary(const ListedTemporary&) = delete;
    ListedTemporary& operator=(const ListedTemporary&) = delete;

    int Descriptor() const { return fd_; }
    /// The file's name, UTF-8.
    const std::string& Path() const { return path_; }

private:
    int fd_ = -1;
    int slot_ = -1; // -1 when the list was full: the file is then not removed on interrupt
    std::string path_;
};

/// From now on an interrupt (SIGINT, SIGTERM or SIGHUP; on Windows Ctrl+C, Ctrl+Break or
/// the console closing) removes the listed temporary files, then ends the program as it
/// would have ended it. A signal the program was started ignoring (nohup) stays ignored.
void RemoveTemporariesOnInterrupt();

} // namespace kelvane
