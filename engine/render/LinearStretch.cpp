// The bilinear stretch, texel taps planned once per size pair and mixed per output pixel.
#include "engine/render/LinearStretch.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// Weights are 7-bit fixed point: 128 is the whole texel.
constexpr int kOne = 128;

} // namespace

void LinearStretch::Taps(int src, int dst, std::vector<Tap>& taps) {
    // The source step and the first output pixel's centre in 16.16 source coordinates, rounded
    // as SDL rounds them, less half a texel.
    const int step =
        static_cast<int>((static_cast<uint32_t>(src) << 16) / static_cast<uint32_t>(dst));
    const int64_t half = static_cast<int64_t>(step) * 0x8000;
    const int start = static_cast<int>((half + 0x8000) >> 16) - 0x8000;
    taps.resize(static_cast<size_t>(dst));
    int fp = start;
    for (int i = 0; i < dst; ++i, fp += step) {
        Tap& t = taps[static_cast<size_t>(i)];
        if (fp < 0) {
            // Before the first texel's centre: the first texel.
            t = {0, std::min(1, src - 1), 0};
            continue;
        }
        const int index = static_cast<int>(static_cast<uint32_t>(fp) >> 16);
        if (index > src - 2) {
            // Past the last texel's centre: the last texel.
            t = {std::max(src - 2, 0), src - 1, kOne};
            continue;
        }
        t = {index, index + 1, static_cast<int>(static_cast<uint32_t>(fp >> 9) & (kOne - 1))};
    }
}

void LinearStretch::Plan(int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    if (srcWidth != srcWidth_ || dstWidth != dstWidth_) {
        Taps(srcWidth, dstWidth, columns_);
    }
    if (srcHeight != srcHeight_ || dstHeight != dstHeight_) {
        Taps(srcHeight, dstHeight, rows_);
        // Rows past either end repeat the edge row whole (SDL pads rows with both taps on it).
        for (Tap& t : rows_) {
            if (t.weight == 0 || t.weight == kOne) {
                const int row = t.weight == 0 ? t.first : t.second;
                t = {row, row, 0};
            }
        }
    }
    srcWidth_ = srcWidth;
    srcHeight_ = srcHeight;
    dstWidth_ = dstWidth;
    dstHeight_ = dstHeight;
}

void LinearStretch::Run(const Source& src, Output out, int x, int y, int w, int h, bool flipX,
                        bool flipY) const {
    for (int row = 0; row < h; ++row) {
        const int sy = flipY ? dstHeight_ - 1 - (y + row) : y + row;
        const Tap& ty = rows_[static_cast<size_t>(sy)];
        const uint32_t* r0 = src.pixels + static_cast<ptrdiff_t>(ty.first) * src.pitch;
        const uint32_t* r1 = src.pixels + static_cast<ptrdiff_t>(ty.second) * src.pitch;
        uint32_t* o = out.pixels + static_cast<ptrdiff_t>(row) * out.pitch;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i fy1 = _mm_set1_epi16(static_cast<short>(ty.weight));
        const __m128i fy0 = _mm_set1_epi16(static_cast<short>(kOne - ty.weight));
#endif
        for (int col = 0; col < w; ++col) {
            const int sx = flipX ? dstWidth_ - 1 - (x + col) : x + col;
            const Tap& tx = columns_[static_cast<size_t>(sx)];
#if defined(__SSE2__)
            // As SDL's SSE2 scaler: the vertical mix of both texel columns in 16-bit lanes,
            // then the horizontal one as a multiply-add, shifted by 14 bits.
            const __m128i top =
                _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(r0[tx.first])),
                                   _mm_cvtsi32_si128(static_cast<int>(r0[tx.second])));
            const __m128i bottom =
                _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(r1[tx.first])),
                                   _mm_cvtsi32_si128(static_cast<int>(r1[tx.second])));
            const __m128i v = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), fy0),
                                            _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), fy1));
            const short f = static_cast<short>(tx.weight);
            const short f0 = static_cast<short>(kOne - tx.weight);
            const __m128i fx = _mm_set_epi16(f, f0, f, f0, f, f0, f, f0);
            const __m128i mixed = _mm_madd_epi16(_mm_unpackhi_epi16(_mm_slli_si128(v, 8), v), fx);
            const __m128i shifted = _mm_srli_epi32(mixed, 14);
            const __m128i packed = _mm_packs_epi32(shifted, shifted);
            o[col] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(packed, packed)));
#else
            uint32_t pixel = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                auto at = [shift](uint32_t p) { return static_cast<int>((p >> shift) & 0xFF); };
                const int left =
                    at(r0[tx.first]) * (kOne - ty.weight) + at(r1[tx.first]) * ty.weight;
                const int right =
                    at(r0[tx.second]) * (kOne - ty.weight) + at(r1[tx.second]) * ty.weight;
                const int c = (left * (kOne - tx.weight) + right * tx.weight) >> 14;
                pixel |= static_cast<uint32_t>(c) << shift;
            }
            o[col] = pixel;
#endif
        }
    }
}

} // namespace engine
