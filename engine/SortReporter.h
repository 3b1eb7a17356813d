#pragma once

#include <string>
#include <string_view>

namespace kelvane {

enum class SortedListId { Index, Sorted };
enum class MessageKind { Information, Error };

/// Everything a Sort shows the user goes out through this one interface, in the order the
/// steps happen; the window, the command line and the tests each implement it.
class SortReporter {
public:
    virtual ~SortReporter() = default;

    /// The busy cursor goes on before any other effect and off after the last.
    virtual void BeginBusy() {}
    virtual void EndBusy() {}
    /// A list's content was replaced or reordered as a whole (cleared, sorted, filled).
    virtual void ListReset(SortedListId /*list*/) {}
    /// An entry went into the index list; topRow is the row to scroll to the top (may be < 0).
    virtual void EntryAdded(int /*topRow*/) {}
    /// A chance to let the window repaint.
    virtual void Yield() {}
    /// The program selects this row of the source list and brings it into view.
    virtual void SelectSourceLine(int /*line*/) {}
    virtual void SetUnitCountText(const std::string& /*text*/) {}
    virtual void SetSortedCountText(const std::string& /*text*/) {}
    /// The outcome of a completed assembly, as a modal message.
    virtual void ShowMessage(MessageKind /*kind*/, const std::string& /*text*/) {}
    /// After a failed check: the unit viewer becomes visible and empty.
    virtual void ShowEmptyUnitViewer() {}
    /// The end of a Sort that ran through: the index and sorted panes' instructions appear.
    virtual void ShowInstructionLabels() {}
};

/// A message with its CR LF line breaks as plain line feeds, for a terminal or a widget.
inline std::string WithPlainLineBreaks(std::string_view message) {
    std::string plain;
    plain.reserve(message.size());
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (message[i] != '\r' || i + 1 >= message.size() || message[i + 1] != '\n') {
            plain.push_back(message[i]);
        }
    }
    return plain;
}

} // namespace kelvane
