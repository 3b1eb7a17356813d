#pragma once

#include "FileVersion.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::ui::model {

/// The main window's fixed texts.
inline constexpr char kSourceCountPrefix[] = "Pre-sorted line count - ";
inline constexpr char kLineNumberHelp[] = "Click on the lines to the left to see line its number";
inline constexpr char kIndexHelp[] =
    "Click on any of the units in the list to the left to see the code in the pre and post "
    "sorted lists.";
inline constexpr char kOpenFilterName[] = "Pascal files";
inline constexpr char kOpenFilterPattern[] = "*.pas";
inline constexpr char kSafeSortCaption[] = "Sort again in the safe order";
inline constexpr char kSafeSortHint[] =
    "Sort again, moving only what keeps the compiled code the same (no warnings)";

/// The caption of the findings pane's offer to add count blank lines.
std::string BlankLinesCaption(int count);

/// The application's title: the program file's name up to its first ".", every letter
/// after the first in lower case.
std::string ApplicationTitleFor(std::string_view programFileName);

/// A failure's text as the user reads it: CR LF as line feeds, and a full stop added when
/// the last character sorts after ".".
std::string FailureText(std::string_view message);

/// What the About window shows: the version line above, the memo's lines, and, when the
/// program file has no version record, the system's number for why, shown first.
struct AboutText {
    std::string VersionLine;
    std::vector<std::string> Lines;
    std::optional<int> Error;
};

/// The About window's text for a program file, its version record read afresh.
AboutText ReadAbout(const std::filesystem::path& programFile);

/// The Help window's text, one entry per line.
const std::vector<std::string>& HelpLines();

} // namespace kelvane::ui::model
