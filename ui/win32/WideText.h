#pragma once

#include <string>
#include <string_view>

namespace kelvane::ui::win32 {

/// UTF-8, as the engine and the model keep file names and their own texts, to the UTF-16
/// of Windows' W calls; a malformed sequence becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view text);

/// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

/// A unit's line as its bytes stand, one character a byte, read as Windows-1252.
std::wstring WideFromCp1252(std::string_view bytes);

/// A text the program made that may quote a unit's bytes (a finding, an outcome): UTF-8
/// where it is valid UTF-8, otherwise Windows-1252.
std::wstring WideFromMessage(std::string_view text);

} // namespace kelvane::ui::win32
