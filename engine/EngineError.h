#pragma once

#include <stdexcept>
#include <string>

namespace kelvane {

/// A failure of an engine operation; what() is the exact text the user sees.
class EngineError : public std::runtime_error {
public:
    explicit EngineError(const std::string& message, bool fromTheText = false)
        : std::runtime_error(message), fromTheText_(fromTheText) {}
    /// Whether the layout of the text being sorted caused it, rather than the files, the
    /// devices or the memory around it: only then can the text say why.
    bool FromTheText() const { return fromTheText_; }

private:
    bool fromTheText_;
};

[[noreturn]] void ThrowListIndexOutOfBounds(long long position);
[[noreturn]] void ThrowNotAnInteger(const std::string& text);
[[noreturn]] void ThrowCannotOpenFile(const std::string& path);
[[noreturn]] void ThrowCannotCreateFile(const std::string& path);
[[noreturn]] void ThrowStreamWriteError();
[[noreturn]] void ThrowUnableToInsertLine();
[[noreturn]] void ThrowNoEndLine();

} // namespace kelvane
