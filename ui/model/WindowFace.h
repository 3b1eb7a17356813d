#pragma once

#include "SortReporter.h"

#include <filesystem>
#include <optional>
#include <string>

namespace kelvane::ui::model {

struct AboutText;

/// The parts of the main window a command changed, for the face to show again. Contents
/// and selections are told apart: showing a selection again scrolls the list, which must
/// not happen when only its lines changed.
enum class Part : unsigned {
    Caption = 1u << 0,
    Menu = 1u << 1,
    Labels = 1u << 2,
    SourceLines = 1u << 3,
    IndexLines = 1u << 4,
    /// Entries went into the index list since it was last shown; it scrolls to its top row.
    IndexEntriesAdded = 1u << 5,
    SortedLines = 1u << 6,
    SourceSelection = 1u << 7,
    IndexSelection = 1u << 8,
    SortedSelection = 1u << 9,
    Hints = 1u << 10,
    UnitViewer = 1u << 11,
    Findings = 1u << 12,
};

/// A set of parts.
class Parts {
public:
    constexpr Parts() = default;
    constexpr Parts(Part part) : bits_(static_cast<unsigned>(part)) {}
    constexpr Parts operator|(Parts other) const { return Parts(bits_ | other.bits_); }
    constexpr Parts& operator|=(Parts other) { return *this = *this | other; }
    constexpr bool Has(Part part) const { return (bits_ & static_cast<unsigned>(part)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr bool operator==(const Parts&) const = default;

private:
    constexpr explicit Parts(unsigned bits) : bits_(bits) {}
    unsigned bits_ = 0;
};

constexpr Parts operator|(Part a, Part b) {
    return Parts(a) | b;
}

/// What a face does for the window model: it shows the model's state when told which parts
/// changed, and it owns the platform's dialogs, cursor and event loop. Everything the window
/// decides lives in the model; a face decides nothing.
class WindowFace {
public:
    virtual ~WindowFace() = default;

    /// Shows these parts of the model's state again.
    virtual void Show(Parts parts) = 0;
    /// The open dialog: the full path of the unit chosen, or nothing when it was cancelled.
    virtual std::optional<std::string> ChooseUnit() = 0;
    /// The running program's file, whose version record the About window reads.
    virtual std::filesystem::path ProgramFile() = 0;
    /// The Help and About windows, modal.
    virtual void ShowHelp() = 0;
    virtual void ShowAbout(const AboutText& about) = 0;
    /// The hourglass cursor for the whole of a Sort.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
    /// Lets pending window messages run, so that the window repaints during a Sort.
    virtual void LetEventsRun() = 0;
    /// A Sort's outcome: a modal message, "Information" or "Error", centred on the screen.
    virtual void ShowOutcome(MessageKind kind, const std::string& text) = 0;
    /// A failed command: stop icon, one OK button, the application's title. The text is as
    /// FailureText gives it.
    virtual void ShowFailure(const std::string& text) = 0;
    /// A plain message box with one OK button and the application's title.
    virtual void ShowSimpleMessage(const std::string& text) = 0;
    /// Closes the main window, which ends the program.
    virtual void CloseWindow() = 0;
};

} // namespace kelvane::ui::model
