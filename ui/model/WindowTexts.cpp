/*
 * Builds the texts the main window, its message boxes and the Help and About windows show, so that
 * the window code only places them. Captions, titles and failure texts are computed from their
 * arguments at each call and keep no state. The About text joins fixed lines with a version record
 * read from the program's own file, and carries an error number when that read fails. The Help
 * text is one constant list, built at its first use and shared by later callers.
 */
#include "WindowTexts.h"

#include "SortReporter.h"

#include <cctype>

namespace kelvane::ui::model {

// A count of 1 gets its own sentence. Any other count takes the plural, so 0 would read "the 0
// missing blank lines"; the window hides the button in that case.
std::string BlankLinesCaption(int count) {
    return count == 1 ? std::string("Add the missing blank line and sort again")
                      : "Add the " + std::to_string(count) + " missing blank lines and sort again";
}

std::string ApplicationTitleFor(std::string_view programFileName) {
    // With no "." in the name, find gives npos and substr takes the whole name. "KELVANE.EXE"
    // gives "KELVANE" here and "Kelvane" after the loop.
    std::string title(programFileName.substr(0, programFileName.find('.')));
    // Starting at 1 leaves the first character as it was and skips an empty title. The cast to
    // unsigned char is needed because std::tolower is undefined for negative values.
    for (std::size_t i = 1; i < title.size(); ++i) {
        title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
    }
    return title;
}

std::string FailureText(std::string_view message) {
    std::string text = WithPlainLineBreaks(message);
    // The test is by character code: letters, digits, ":" and "?" come after "." and get a full
    // stop, while "!", ")" and "." itself do not. The cast makes bytes above 127 count as after it
    // too, and the empty check keeps back() from reading nothing.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return text;
}

AboutText ReadAbout(const std::filesystem::path& programFile) {
    AboutText about;
    about.Lines = {
        "Kelvane",
        "                 -------",
        "Written by the Kelvane developers",
        "Help: the README and kelvane-sort --help",
        "",
        "     Version 0.0.1alpha",
    };
    const std::variant<version::FileVersion, int> record = version::ReadFileVersion(programFile);
    // The int alternative is the system's error number. With it excluded, the std::get in the
    // other branch cannot throw.
    if (const int* error = std::get_if<int>(&record)) {
        about.Error = *error;
        about.VersionLine = version::kVersionUnknown;
    } else {
        about.VersionLine = version::VersionText(std::get<version::FileVersion>(record));
    }
    return about;
}

const std::vector<std::string>& HelpLines() {
    // Spaces at either end of a line are part of the text.
    static const std::vector<std::string> kLines = {
        "Kelvane, version 0.0.2 beta, January 1998",
        "",
        "Rather than try and figure out the Microsoft Help Authoring tool that came with ",
        "Delphi 3, here is what you need to know.",
        "",
        "1. Kelvane will sort all code units in the implementation section by ",
        "    - the object it belongs to",
        "    - the type of unit (either procedure, function, constructor or destructor,",
        "      initialization or finalization, class)",
        "    - the unit name",
        "",
        "    The finalization and initialization will be written first, followed by any",
        "    functions or procedures not identified with a particular object and then ",
        "    each object's functions and procedures.",
        "",
        "2. Kelvane will only work correctly if ",
        "    - The first keyword of a code unit - procedure, function, class, initialization,",
        "      finalization - starts in column one.",
        "    - there is one blank line between units.",
        "      (NOTE: blank lines in comment blocks at the end of a unit or preceding a",
        "                   unit do not count)",
        "    - the 'end.' statement is on a line by itself, with one blank line before it.",
        "    - imbedded procedures and functions are indented by one space.",
        "",
        "3. The original source file is in the top listbox after you open it.",
        "     After you sort, the sorted list of units is in the second listbox and",
        "     the sorted source file is in the third listbox.",
        "",
        "4. The format of the middle listbox is:",
        "    object name, unit type, unit name, start line number, end line number,",
        "    start line number in the sorted file",
        "",
        "5. By clicking on a unit in the middle listbox you can see that unit in both",
        "    the unsorted and sorted files. ",
        "",
        "6. After sorting, the sorted file is written out with the same name as the",
        "    input file, with ' - sorted' appended. Please review the sorted file for",
        "    errors, because coding styles are legion and the method I chose to ",
        "    determine the end of a code unit may not be valid in all cases.",
        "",
        "7. If the number of lines, or bytes, in the sorted and unsorted files (as",
        "    they appear in the listboxes) do not match, then the sorted file is not ",
        "    written.",
        "",
        "8. CHECK THE OUTPUT, this is still very much beta.",
        "",
        "I am not responsible for things I did not code for! I welcome any comments",
        "and suggestions for improvements.",
        "",
        "The Kelvane developers",
        "More help: the README and kelvane-sort --help",
    };
    // The list is a function static, so the reference stays valid after the call and the text is
    // built once.
    return kLines;
}

} // namespace kelvane::ui::model
