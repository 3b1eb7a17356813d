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

/// The application's title for the running program file (ApplicationTitleFor).
QString ApplicationTitle();

/// Shows a failed command's message, as FailureText gives it: stop icon, one OK button, the
/// application's title.
void ShowFailure(std::string_view text);
/// The outcome of a Sort: an "Information" or "Error" dialog centred on the screen.
void ShowOutcome(MessageKind kind, std::string_view text);
/// A plain message box with one OK button and the application's title.
void ShowSimpleMessage(const QString& text);

} // namespace kelvane::ui
