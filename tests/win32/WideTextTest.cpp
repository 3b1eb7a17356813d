// The conversions between the engine's bytes and Windows' UTF-16, run under Wine.
#include "WideText.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvane::ui::win32 {
namespace {

using namespace std::string_literals;

struct Conversion {
    const char* what;
    std::string bytes;
    std::wstring shown;
};

// A unit's line: every byte one character of Windows-1252, whatever the machine's code page,
// the five bytes it leaves undefined and a NUL included.
TEST(WideText, LinesReadAsWindows1252) {
    const Conversion cases[] = {
        {"plain text", "begin", L"begin"},
        {"the bytes that differ from Latin-1", "\x80\x85\x92\x9F", L"\u20AC\u2026\u2019\u0178"},
        {"the undefined bytes as the C1 controls", "\x81\x8D\x8F\x90\x9D",
         L"\u0081\u008D\u008F\u0090\u009D"},
        {"Latin-1 letters", "caf\xE9 \xFF", L"caf\u00E9 \u00FF"},
        {"UTF-8 is not decoded", "\xC3\xA9", L"\u00C3\u00A9"},
        {"a NUL inside", "a\0b"s, L"a\0b"s},
        {"nothing", "", L""},
    };
    for (const Conversion& c : cases) {
        EXPECT_EQ(WideFromCp1252(c.bytes), c.shown) << c.what;
    }
}

// A message or a finding: UTF-8 where it is, otherwise a unit's bytes quoted as they stand.
TEST(WideText, MessagesReadAsUtf8ElseWindows1252) {
    const Conversion cases[] = {
        {"ASCII", "Unit count - 3", L"Unit count - 3"},
        {"UTF-8", "Z:\\caf\xC3\xA9\\\xF0\x9F\x98\x80.pas", L"Z:\\caf\u00E9\\\U0001F600.pas"},
        {"a unit's Windows-1252 bytes", "'\xE9t\xE9' \x80", L"'\u00E9t\u00E9' \u20AC"},
        {"a UTF-8 sequence cut short", "caf\xC3", L"caf\u00C3"},
    };
    for (const Conversion& c : cases) {
        EXPECT_EQ(WideFromMessage(c.bytes), c.shown) << c.what;
    }
}

// File names go to the engine as UTF-8 and come back unchanged, past the 16-bit plane too.
TEST(WideText, FileNamesRoundTripThroughUtf8) {
    const std::wstring names[] = {
        L"C:\\Units\\Shapes.pas",
        L"C:\\\u00DCbersicht\\\u0424\u0430\u0439\u043B.pas",
        L"D:\\\U0001F600\\\u6F22\u5B57 - sorted",
    };
    for (const std::wstring& name : names) {
        const std::string narrow = Utf8FromWide(name);
        EXPECT_EQ(WideFromUtf8(narrow), name);
    }
    EXPECT_EQ(Utf8FromWide(L"\u00E9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
    // A lone surrogate cannot be written as UTF-8: it is replaced, not dropped.
    EXPECT_EQ(Utf8FromWide(L"a\xD800z"s), "a\xEF\xBF\xBDz");
}

} // namespace
} // namespace kelvane::ui::win32
