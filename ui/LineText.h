#pragma once

#include <QString>

#include <string_view>

namespace kelvane::ui {

/// The characters a line's bytes stand for: UTF-8 when the bytes are valid UTF-8,
/// otherwise Windows-1252. The bytes themselves are never changed.
QString DisplayText(std::string_view bytes);

/// True when bytes is well-formed UTF-8 (no overlong forms, surrogates or values past
/// U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

} // namespace kelvane::ui
