/*
 * Turns the raw bytes of a line into text to show, trying the strictest reading first: pure ASCII,
 * then UTF-8, then Windows-1252. The last reading accepts any byte, so text comes out whatever the
 * input holds. Nothing is kept between calls.
 */
#include "LineText.h"

#include <array>
#include <cstdint>

namespace kelvane::ui {
namespace {

// 0x80-0x9F of Windows-1252; the five bytes the code page leaves undefined map to the C1
// control of the same value, as the platform's own conversion does.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Each byte gives exactly one UTF-16 unit, so the string is sized up front and left uninitialized;
// the loop must fill every place. 0x80 becomes U+20AC through the table, while 0xE9 passes
// straight through as U+00E9.
QString FromCp1252(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = (byte >= 0x80 && byte < 0xA0) ? QChar(kCp1252High[byte - 0x80]) : QChar(byte);
    }
    return text;
}

bool IsAscii(std::string_view bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

bool IsValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* const end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        std::uint32_t value = 0;
        std::uint32_t smallest = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1Fu;
            smallest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0Fu;
            smallest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07u;
            smallest = 0x10000;
        } else {
            return false;
        }
        // Tested before the continuation bytes are read, so a sequence cut off by the end of the
        // input is refused without reading past it.
        if (end - p < length) {
            return false;
        }
        for (int i = 1; i < length; ++i) {
            if (!IsContinuation(p[i])) {
                return false;
            }
            value = (value << 6) | (p[i] & 0x3Fu);
        }
        // The lead byte alone does not settle the range: E0 80 80 gives 0, below 0x800; ED A0 80
        // gives the surrogate 0xD800; F4 90 80 80 gives 0x110000.
        if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        p += length;
    }
    return true;
}

QString DisplayText(std::string_view bytes) {
    const auto size = static_cast<qsizetype>(bytes.size());
    // Empty input counts as ASCII and gives an empty string.
    if (IsAscii(bytes)) {
        return QString::fromLatin1(bytes.data(), size);
    }
    if (IsValidUtf8(bytes)) {
        return QString::fromUtf8(bytes.data(), size);
    }
    return FromCp1252(bytes);
}

} // namespace kelvane::ui
