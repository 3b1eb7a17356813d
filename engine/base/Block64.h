#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelvane {

/// Sixty-four bytes read once and then asked where a given byte stands in them: bit i of
/// the answer is set when byte i is that byte.
class Block64 {
public:
    // The four parts are written out rather than looped over: the compiler keeps them in
    // registers then, and the split over a whole file runs through here.
    explicit Block64(const char* at)
#if defined(__SSE2__)
        : parts_{_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)),
                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16)),
                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 32)),
                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 48))} {}
#else
    {
        for (int i = 0; i < 64; ++i) {
            bytes_[i] = at[i];
        }
    }
#endif

          std::uint64_t Where(char byte) const {
#if defined(__SSE2__)
        const __m128i wanted = _mm_set1_epi8(byte);
        const auto part = [&](int k) {
            return static_cast<std::uint64_t>(static_cast<std::uint16_t>(
                       _mm_movemask_epi8(_mm_cmpeq_epi8(parts_[k], wanted))))
                   << (16 * k);
        };
        return part(0) | part(1) | part(2) | part(3);
#else
        std::uint64_t mask = 0;
        for (int i = 0; i < 64; ++i) {
            mask |= std::uint64_t{bytes_[i] == byte} << i;
        }
        return mask;
#endif
    }

private:
#if defined(__SSE2__)
    __m128i parts_[4];
#else
    char bytes_[64];
#endif
};

} // namespace kelvane
