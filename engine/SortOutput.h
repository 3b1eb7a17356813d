#pragma once

#include "LineList.h"

#include <memory>
#include <string>

namespace kelvane {

/// Where a Sort writes the sorted file: the source lines it is made of, range by range as
/// they are copied, then one commit once the checks have passed, or nothing at all.
class SortOutput {
public:
    virtual ~SortOutput() = default;
    /// Lines first to last of the source come next in the sorted file.
    virtual void AddRange(int /*first*/, int /*last*/) {}
    /// The checks have passed: sorted, the assembled list, is the sorted file. Throws the
    /// engine's file errors when it cannot be written.
    virtual void Commit(const LineList& sorted) = 0;
    /// The checks have failed: nothing is written, and nothing left behind.
    virtual void Abandon() {}
};

/// The sorted file under path, written once the checks pass, its lines ending as the
/// source's did (LineList::WrittenLineBreak), with the permission bits of the file
/// sourcePath. A long source that is one loaded file is written on a second thread while
/// assembly goes on instead, and replaces the file at path only at the commit.
std::unique_ptr<SortOutput> OutputToFile(const LineList& source, const std::string& path,
                                         const std::string& sourcePath);

/// The sorted text kept in memory, for the command line.
class CapturedOutput : public SortOutput {
public:
    /// keepText: whether the text is wanted, or only whether the checks passed; lineBreak
    /// ends each of its lines.
    explicit CapturedOutput(bool keepText, std::string_view lineBreak = kTextFormBreak)
        : keepText_(keepText), lineBreak_(lineBreak) {}
    void Commit(const LineList& sorted) override;
    bool Committed() const { return committed_; }
    std::string& Text() { return text_; }

private:
    bool keepText_;
    std::string_view lineBreak_;
    bool committed_ = false;
    std::string text_;
};

} // namespace kelvane
