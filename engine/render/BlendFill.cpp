// The blended fill, four pixels at a time where SSE2 is there (the same integers either way).
#include "engine/render/BlendFill.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

void BlendFill(uint32_t* pixels, int pitch, int width, int height, uint8_t r, uint8_t g, uint8_t b,
               uint8_t a) {
    const unsigned inva = 255u - a;
    const unsigned pr = r * unsigned{a} / 255u;
    const unsigned pg = g * unsigned{a} / 255u;
    const unsigned pb = b * unsigned{a} / 255u;
    // x * inva / 255 for every byte value.
    uint8_t scaled[256];
    for (unsigned v = 0; v < 256; ++v) {
        scaled[v] = static_cast<uint8_t>(v * inva / 255u);
    }
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i factor = _mm_set1_epi16(static_cast<short>(inva));
    const __m128i one = _mm_set1_epi16(1);
    // Per pixel lanes b, g, r, a (the bytes of ARGB8888 in memory order).
    const __m128i add =
        _mm_set_epi16(static_cast<short>(a), static_cast<short>(pr), static_cast<short>(pg),
                      static_cast<short>(pb), static_cast<short>(a), static_cast<short>(pr),
                      static_cast<short>(pg), static_cast<short>(pb));
    auto mix = [&](__m128i wide) {
        const __m128i x = _mm_mullo_epi16(wide, factor);
        // floor(x / 255) for x <= 255 * 255, exactly.
        const __m128i q =
            _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
        return _mm_add_epi16(q, add);
    };
#endif
    for (int y = 0; y < height; ++y) {
        uint32_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= width; x += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            const __m128i lo = mix(_mm_unpacklo_epi8(p, zero));
            const __m128i hi = mix(_mm_unpackhi_epi8(p, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; x < width; ++x) {
            const uint32_t p = row[x];
            row[x] = (static_cast<uint32_t>(scaled[p >> 24] + a) << 24) |
                     (static_cast<uint32_t>(scaled[(p >> 16) & 0xFF] + pr) << 16) |
                     (static_cast<uint32_t>(scaled[(p >> 8) & 0xFF] + pg) << 8) |
                     static_cast<uint32_t>(scaled[p & 0xFF] + pb);
        }
    }
}

} // namespace engine
