/*
 * Converts between byte strings and UTF-16 by calling the Windows conversion functions twice,
 * first to measure the result and then to fill a string of that length. The widening functions
 * share one helper and differ in code page and flags.
 */
#include "WideText.h"

#include <windows.h>

namespace kelvane::ui::win32 {
namespace {

constexpr UINT kWindows1252 = 1252;

// Empty when the bytes are not valid in the code page under MB_ERR_INVALID_CHARS.
std::wstring Widen(UINT codePage, DWORD flags, std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    const int size = static_cast<int>(bytes.size());
    // The explicit size means the view needs no terminating null, and length counts none.
    const int length = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, flags, bytes.data(), size, wide.data(), length);
    return wide;
}

} // namespace

std::wstring WideFromUtf8(std::string_view text) {
    return Widen(CP_UTF8, 0, text);
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return {};
    }
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::wstring WideFromCp1252(std::string_view bytes) {
    return Widen(kWindows1252, 0, bytes);
}

std::wstring WideFromMessage(std::string_view text) {
    std::wstring wide = Widen(CP_UTF8, MB_ERR_INVALID_CHARS, text);
    // An empty result from non-empty text means the strict pass failed: a lone byte E9 is invalid
    // UTF-8, so it becomes U+00E9 through Windows-1252.
    return wide.empty() && !text.empty() ? WideFromCp1252(text) : wide;
}

} // namespace kelvane::ui::win32
