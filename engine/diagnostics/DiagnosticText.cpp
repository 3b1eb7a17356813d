#include "Diagnostics.h"

#include <charconv>
#include <string>

// A line named while a finding's text is put together travels inside the text, between two
// placeholders, so that the many places that write findings need not carry a list beside
// their text; MakeDiagnostic takes the numbers out, leaving one placeholder for each.
namespace kelvane::diagnostics {

std::string LineMark(int line) {
    return kLinePlaceholder + std::to_string(line) + kLinePlaceholder;
}

Diagnostic MakeDiagnostic(Severity kind, int line, int sortedLine, std::string markedText) {
    Diagnostic diagnostic{kind, line, sortedLine, {}, {}};
    std::string& text = diagnostic.Text;
    text.reserve(markedText.size());
    std::size_t at = 0;
    while (at < markedText.size()) {
        const std::size_t open = markedText.find(kLinePlaceholder, at);
        const std::size_t close =
            open == std::string::npos ? open : markedText.find(kLinePlaceholder, open + 1);
        if (close == std::string::npos) {
            text.append(markedText, at);
            break;
        }
        int named = 0;
        std::from_chars(markedText.data() + open + 1, markedText.data() + close, named);
        text.append(markedText, at, open - at);
        text.push_back(kLinePlaceholder);
        diagnostic.Lines.push_back(named);
        at = close + 1;
    }
    return diagnostic;
}

std::string RenderText(const Diagnostic& diagnostic, int firstLine) {
    std::string text;
    text.reserve(diagnostic.Text.size() + 8 * diagnostic.Lines.size());
    std::size_t named = 0;
    for (const char c : diagnostic.Text) {
        if (c == kLinePlaceholder && named < diagnostic.Lines.size()) {
            text += std::to_string(diagnostic.Lines[named++] + firstLine);
        } else {
            text.push_back(c);
        }
    }
    return text;
}

std::string FormatDiagnostic(const std::string& file, const Diagnostic& diagnostic) {
    return file + ":" + std::to_string(diagnostic.Line + 1) +
           (diagnostic.Kind == Severity::Warning ? ": warning: " : ": note: ") +
           RenderText(diagnostic, 1);
}

} // namespace kelvane::diagnostics
