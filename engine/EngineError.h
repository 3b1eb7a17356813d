#pragma once

#include <stdexcept>
#include <string>

namespace kelvane {

/// A failure of an engine operation; what() is the exact text the user sees.
class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowListIndexOutOfBounds(long long position);
[[noreturn]] void ThrowNotAnInteger(const std::string& text);
[[noreturn]] void ThrowCannotOpenFile(const std::string& path);
[[noreturn]] void ThrowCannotCreateFile(const std::string& path);
[[noreturn]] void ThrowStreamWriteError();
[[noreturn]] void ThrowUnableToInsertLine();
[[noreturn]] void ThrowNoEndLine();

} // namespace kelvane
