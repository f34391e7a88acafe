// TriangleRaster: SDL's software triangle rule (fixed point with one sub-pixel bit, top-left fill,
// nearest texel, its integer blend), one row span at a time.
#include "engine/render/TriangleRaster.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Corners further out than this (in pixels) would overflow the 32-bit edge functions SDL uses.
constexpr int kMaxCoordinate = 8191;

struct Fixed {
    int64_t x;
    int64_t y;
};

// (b - a) x (c - a), as SDL's cross_product.
int64_t Cross(const Fixed& a, const Fixed& b, int64_t cx, int64_t cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// SDL's is_top_left: whether the edge a-b owns the pixel centres that lie exactly on it.
bool IsTopLeft(const Fixed& a, const Fixed& b, bool clockwise) {
    if (clockwise) {
        return (a.y == b.y && a.x < b.x) || b.y < a.y;
    }
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

int64_t FloorDiv(int64_t a, int64_t b) { // b > 0
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b) { // b > 0
    return -FloorDiv(-a, b);
}

bool FitsInt32(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// A texel coordinate stepped along a row: the quotient of a growing numerator by the area, kept
// exact without dividing at every pixel. Remainders stay below the area, which fits 31 bits.
struct Stepper {
    int64_t q;
    uint32_t r;
    int64_t dq;
    uint32_t dr;
    Stepper(int64_t numerator, int64_t step, int64_t area) {
        assert(numerator >= 0 && "texel numerators are never negative inside the triangle");
        q = numerator / area;
        r = static_cast<uint32_t>(numerator % area);
        dq = FloorDiv(step, area);
        dr = static_cast<uint32_t>(step - dq * area);
    }
};

// One span of a row: texels stepped, blended as SDL's slow triangle blitter does (modulation,
// then premultiplication for blending, then dst = src + (255 - srcA) * dst / 255).
template <bool kBlend, bool kModColor, bool kModAlpha>
void Span(const uint32_t* pixels, ptrdiff_t pitch, uint32_t* out, int count, const Stepper& u,
          const Stepper& v, uint32_t area, SDL_Color c) {
    const uint32_t* row = pixels + v.q * pitch;
    ptrdiff_t x = static_cast<ptrdiff_t>(u.q);
    uint32_t ur = u.r;
    uint32_t vr = v.r;
    const ptrdiff_t dx = static_cast<ptrdiff_t>(u.dq);
    const ptrdiff_t dRow = static_cast<ptrdiff_t>(v.dq) * pitch;
    const uint32_t udr = u.dr;
    const uint32_t vdr = v.dr;
    const uint32_t cr = c.r, cg = c.g, cb = c.b, ca = c.a;
    for (uint32_t* end = out + count; out != end; ++out) {
        const uint32_t s = row[x];
        x += dx;
        ur += udr;
        if (ur >= area) {
            ur -= area;
            ++x;
        }
        row += dRow;
        vr += vdr;
        if (vr >= area) {
            vr -= area;
            row += pitch;
        }
        uint32_t sa = s >> 24;
        if constexpr (kModAlpha) {
            sa = sa * ca / 255u;
        }
        if constexpr (kBlend) {
            if (sa == 0) {
                continue; // adds nothing: the pixel stays as it is
            }
        }
        uint32_t sr = (s >> 16) & 0xFF;
        uint32_t sg = (s >> 8) & 0xFF;
        uint32_t sb = s & 0xFF;
        if constexpr (kModColor) {
            sr = sr * cr / 255u;
            sg = sg * cg / 255u;
            sb = sb * cb / 255u;
        }
        if constexpr (kBlend) {
            if (sa < 255) {
                const uint32_t d = *out;
                const uint32_t inv = 255u - sa;
                sr = sr * sa / 255u + inv * ((d >> 16) & 0xFF) / 255u;
                sg = sg * sa / 255u + inv * ((d >> 8) & 0xFF) / 255u;
                sb = sb * sa / 255u + inv * (d & 0xFF) / 255u;
                sa += inv * (d >> 24) / 255u;
            }
        }
        *out = (sa << 24) | (sr << 16) | (sg << 8) | sb;
    }
}

using SpanFn = void (*)(const uint32_t*, ptrdiff_t, uint32_t*, int, const Stepper&, const Stepper&,
                        uint32_t, SDL_Color);

SpanFn PickSpan(bool blend, bool modColor, bool modAlpha) {
    static constexpr SpanFn kSpans[8] = {
        Span<false, false, false>, Span<false, false, true>, Span<false, true, false>,
        Span<false, true, true>,   Span<true, false, false>, Span<true, false, true>,
        Span<true, true, false>,   Span<true, true, true>,
    };
    return kSpans[(blend ? 4 : 0) + (modColor ? 2 : 0) + (modAlpha ? 1 : 0)];
}

} // namespace

TriangleRaster::Corner TriangleRaster::FromVertex(float x, float y, float u, float v,
                                                  int textureWidth, int textureHeight) {
    // C's truncation, as SDL's (int) casts; values too far out for it are kept out of range.
    auto truncate = [](float f) {
        constexpr float kFar = 1 << 20;
        return f > -kFar && f < kFar ? static_cast<int>(f) : (1 << 20);
    };
    return {truncate(x), truncate(y), truncate(u * static_cast<float>(textureWidth)),
            truncate(v * static_cast<float>(textureHeight))};
}

TriangleRaster::TriangleRaster(const Corner (&corners)[3], SDL_Color color, Blend blend,
                               int textureWidth, int textureHeight)
    : color_(color), blend_(blend) {
    for (const Corner& c : corners) {
        if (std::abs(c.x) > kMaxCoordinate || std::abs(c.y) > kMaxCoordinate) {
            kind_ = Kind::Unsupported;
            return;
        }
    }
    // Positions in fixed point with one fractional bit.
    const Fixed d0{corners[0].x * 2, corners[0].y * 2};
    const Fixed d1{corners[1].x * 2, corners[1].y * 2};
    const Fixed d2{corners[2].x * 2, corners[2].y * 2};
    const int64_t signedArea = Cross(d0, d1, d2.x, d2.y);
    if (signedArea == 0) {
        kind_ = Kind::Empty;
        return;
    }
    const int64_t minX = std::min({d0.x, d1.x, d2.x});
    const int64_t maxX = std::max({d0.x, d1.x, d2.x});
    const int64_t minY = std::min({d0.y, d1.y, d2.y});
    const int64_t maxY = std::max({d0.y, d1.y, d2.y});
    bounds_ = {static_cast<int>(minX / 2), static_cast<int>(minY / 2),
               static_cast<int>((maxX - minX) / 2), static_cast<int>((maxY - minY) / 2)};

    // The texels: the largest coordinate is one less, as SDL interpolates up to it inclusive.
    int su[3] = {corners[0].u, corners[1].u, corners[2].u};
    int sv[3] = {corners[0].v, corners[1].v, corners[2].v};
    const int maxU = std::max({su[0], su[1], su[2]});
    const int maxV = std::max({sv[0], sv[1], sv[2]});
    const bool wideU = maxU > std::min({su[0], su[1], su[2]});
    const bool wideV = maxV > std::min({sv[0], sv[1], sv[2]});
    for (int i = 0; i < 3; ++i) {
        if (wideU && su[i] == maxU) {
            --su[i];
        }
        if (wideV && sv[i] == maxV) {
            --sv[i];
        }
        if (su[i] < 0 || su[i] >= textureWidth || sv[i] < 0 || sv[i] >= textureHeight) {
            kind_ = Kind::Unsupported; // SDL would read outside the texture
            return;
        }
    }

    const bool clockwise = signedArea > 0;
    const int64_t area = clockwise ? signedArea : -signedArea;
    const int64_t sign = clockwise ? 1 : -1;
    // Edge i is the edge function opposite corner i; at the centre of pixel (0, 0), (1, 1) in
    // fixed point, stepping two fixed-point units per pixel.
    const Fixed* ends[3][2] = {{&d1, &d2}, {&d2, &d0}, {&d0, &d1}};
    for (int i = 0; i < 3; ++i) {
        const Fixed& a = *ends[i][0];
        const Fixed& b = *ends[i][1];
        Edge& e = edges_[i];
        e.atOrigin = sign * Cross(a, b, 1, 1);
        e.stepX = sign * (a.y - b.y) * 2;
        e.stepY = sign * (b.x - a.x) * 2;
        e.least = IsTopLeft(a, b, clockwise) ? 0 : 1;
    }
    area_ = area;
    // SDL keeps texel x area in 32 bits.
    if (!FitsInt32(static_cast<int64_t>(su[2]) * area) ||
        !FitsInt32(static_cast<int64_t>(sv[2]) * area) || !FitsInt32(area)) {
        kind_ = Kind::Unsupported;
        return;
    }
    const int64_t du0 = su[0] - su[2], du1 = su[1] - su[2];
    const int64_t dv0 = sv[0] - sv[2], dv1 = sv[1] - sv[2];
    uAtOrigin_ = edges_[0].atOrigin * du0 + edges_[1].atOrigin * du1 + su[2] * area;
    uStepX_ = edges_[0].stepX * du0 + edges_[1].stepX * du1;
    uStepY_ = edges_[0].stepY * du0 + edges_[1].stepY * du1;
    vAtOrigin_ = edges_[0].atOrigin * dv0 + edges_[1].atOrigin * dv1 + sv[2] * area;
    vStepX_ = edges_[0].stepX * dv0 + edges_[1].stepX * dv1;
    vStepY_ = edges_[0].stepY * dv0 + edges_[1].stepY * dv1;
    kind_ = Kind::Ready;
}

void TriangleRaster::Draw(const Image& source, Image& target, SDL_Point origin,
                          const SDL_Rect& clip) const {
    SDL_Rect area;
    if (kind_ != Kind::Ready || !SDL_IntersectRect(&bounds_, &clip, &area)) {
        return;
    }
    const bool modColor = color_.r != 255 || color_.g != 255 || color_.b != 255;
    const bool modAlpha = color_.a != 255;
    const SpanFn span = PickSpan(blend_ == Blend::Blend, modColor, modAlpha);
    for (int py = area.y; py < area.y + area.h; ++py) {
        // The pixels of the row whose centres pass all three edges.
        int64_t lo = area.x;
        int64_t hi = static_cast<int64_t>(area.x) + area.w - 1;
        for (const Edge& e : edges_) {
            const int64_t row = e.atOrigin + py * e.stepY;
            if (e.stepX > 0) {
                lo = std::max(lo, CeilDiv(e.least - row, e.stepX));
            } else if (e.stepX < 0) {
                hi = std::min(hi, FloorDiv(row - e.least, -e.stepX));
            } else if (row < e.least) {
                hi = lo - 1;
            }
        }
        if (lo > hi) {
            continue;
        }
        const Stepper u(uAtOrigin_ + lo * uStepX_ + py * uStepY_, uStepX_, area_);
        const Stepper v(vAtOrigin_ + lo * vStepX_ + py * vStepY_, vStepX_, area_);
        uint32_t* out =
            target.pixels + static_cast<ptrdiff_t>(py - origin.y) * target.pitch + (lo - origin.x);
        span(source.pixels, source.pitch, out, static_cast<int>(hi - lo + 1), u, v,
             static_cast<uint32_t>(area_), color_);
    }
}

} // namespace engine
