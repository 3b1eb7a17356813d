#pragma once

#include "SortReporter.h"

#include <QString>

#include <functional>
#include <string_view>

class QDialog;

namespace kelvane::ui {

/// Every modal window of the program is run through here. Tests put a handler in place
/// that looks at the dialog and answers at once, so that no test waits for a user.
class ModalSeam {
public:
    using Handler = std::function<int(QDialog& dialog)>;
    /// Runs the dialog modally, or hands it to the installed handler instead.
    static int Exec(QDialog& dialog);
    /// Installs handler (an empty one restores the real modal loop).
    static void SetHandler(Handler handler);
};

/// The application's title: the program file's name up to its first ".", every letter
/// after the first in lower case.
QString ApplicationTitleFor(const QString& programFileName);
/// ApplicationTitleFor the running program file.
QString ApplicationTitle();

/// A failure's text as the user reads it: a full stop is added when the last character
/// sorts after ".".
QString FailureText(std::string_view message);

/// Shows a failed command's message: stop icon, one OK button, the application's title.
void ShowFailure(std::string_view message);
/// The outcome of a Sort: an "Information" or "Error" dialog centred on the screen.
void ShowOutcome(MessageKind kind, std::string_view text);
/// A plain message box with one OK button and the application's title.
void ShowSimpleMessage(const QString& text);

} // namespace kelvane::ui
