/*
 * Words each engine failure for the user and throws it as an EngineError, so control never returns
 * to the caller.
 */
#include "EngineError.h"

namespace kelvane {

void ThrowListIndexOutOfBounds(long long position) {
    throw EngineError("List index out of bounds (" + std::to_string(position) + ")", true);
}

void ThrowNotAnInteger(const std::string& text) {
    throw EngineError("'" + text + "' is not a valid integer value", true);
}

// Leaves the flag at its default, so FromTheText() is false.
void ThrowCannotOpenFile(const std::string& path) {
    throw EngineError("Cannot open file " + path);
}

void ThrowCannotCreateFile(const std::string& path) {
    throw EngineError("Cannot create file " + path);
}

void ThrowStreamWriteError() {
    throw EngineError("Stream write error");
}

// LineList throws this both when an allocation fails and when its line count or byte offsets would
// overflow.
void ThrowUnableToInsertLine() {
    throw EngineError("Unable to insert a line");
}

void ThrowNoEndLine() {
    throw EngineError("No line beginning with \"end.\" was found", true);
}

} // namespace kelvane
