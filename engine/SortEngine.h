#pragma once

#include "LineList.h"
#include "ScanState.h"
#include "SortReporter.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

/// Finds a code unit's first line by walking up from its header: the header itself when
/// the line above is blank, else the nearest comment-start line above with a blank line
/// above it, else the header. Remembers what it has walked, so that headers asked for in
/// file order cost one pass over the file in all; any other order falls back to the walk.
class UnitBoundaries {
public:
    explicit UnitBoundaries(const LineList& source) : source_(source) {}
    /// Throws "List index out of bounds (-1)" where the walk would ask for the line above
    /// line 0.
    int FindUnitStart(int line);
    /// Takes in a line as a scan passes it, already known to be blank or a comment start
    /// (or neither), so that the lines are read once for both; a line out of turn is left
    /// for FindUnitStart.
    void FoldLine(int line, bool blank, bool commentStart) {
        if (line == walked_.folded) {
            Fold(walked_, blank, commentStart);
        }
    }
    /// FoldLine of lines first to last - 1, none of them blank or a comment start.
    void FoldPlainLines(int first, int last) {
        if (first == walked_.folded && first < last) {
            walked_.previousBlank = false;
            walked_.folded = last;
        }
    }
    /// Forgets what has been walked, for a new scan.
    void Reset() { walked_ = Walked{}; }

private:
    void FoldLinesBelow(int line);

    struct Walked {
        int folded = 0;            // lines [0, folded) have been looked at
        int bestStart = -1;        // the last comment-start line with a blank line above, if any
        bool topIsComment = false; // line 0 opens a comment: the walk would fail there
        bool previousBlank = false;
    };

    // Inline, as every line of a file passes here.
    static void Fold(Walked& walked, bool blank, bool commentStart) {
        if (blank) {
            walked.previousBlank = true;
        } else {
            if (commentStart) {
                if (walked.folded == 0) {
                    walked.topIsComment = true;
                } else if (walked.previousBlank) {
                    walked.bestStart = walked.folded;
                }
            }
            walked.previousBlank = false;
        }
        ++walked.folded;
    }

    const LineList& source_;
    Walked walked_;
};

/// What a scan needs to know of one line, as bits.
enum LineMark : std::uint8_t {
    kBlankLine = 1,
    kCommentStartLine = 2,
    kImplementationLine = 4,
    kEndLine = 8,
    kUnitHeaderLine = 16,
};
std::uint8_t MarkLine(std::string_view line);

/// The walk itself, one line at a time; UnitBoundaries must give the same answers.
int WalkToUnitStart(const LineList& source, int line);

/// Writes the checked sorted list to its output path.
using OutputWriter = std::function<void(const LineList& sorted, const std::string& path)>;

/// Everything one Sort works on. The window and the command line build one per run.
struct SortJob {
    const LineList& Source;
    LineList& Index;
    LineList& SortedList;
    ScanState& State;
    std::string SourceFileName;
    SortReporter& Reporter;
    /// Defaults to saving the sorted list under the output path.
    OutputWriter WriteOutput;
    UnitBoundaries Boundaries{Source};
    /// The scan adds the index entries through here, so that they are sorted while it runs.
    LineList::SortAhead IndexAhead{Index};
};

enum class SortOutcome { Written, CheckFailed };

/// The whole Sort command: scan, order, assemble, check and write. Failures are thrown
/// as EngineError after the cursor has been restored.
SortOutcome SortCommand(SortJob& job);

/// The scan over every source line and the closing call for the end line.
void ScanUnits(SortJob& job);
/// Closes the pending entry at the unit before `line` and starts the next from `line`.
void RecordUnit(SortJob& job, int line);
/// Builds PendingEntry (object, kind, name, first line) from a header or end line.
void ParseUnitHeader(ScanState& state, std::string_view line);

/// The words of a header or end line that its index entry is made of, as views of the line.
struct UnitHeaderFields {
    std::string_view Kind;
    std::string_view Object = ".";
    std::string_view Name;
};
UnitHeaderFields ReadUnitHeader(std::string_view line);
/// "object kind name start", and " end" when given, written into room (grown when too
/// short, never shrunk); the view is the entry's part of room.
std::string_view JoinEntry(std::string& room, const UnitHeaderFields& fields, int start,
                           std::optional<int> end);
/// Assembles, checks and writes the sorted file.
SortOutcome BuildSortedFile(SortJob& job);

bool IsImplementationLine(std::string_view line);
bool IsEndLine(std::string_view line);
bool IsUnitHeader(std::string_view line);
bool IsCommentStart(std::string_view line);

/// The output path for an input path.
std::string SortedFileName(const std::string& sourceFileName);
/// A decimal integer as the index fields hold it; throws "'%s' is not a valid integer value".
int ParseInteger(std::string_view text);

} // namespace kelvane
