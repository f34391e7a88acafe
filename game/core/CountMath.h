// Conversions from float products to whole counts, and additions of counts, that never overflow:
// a product is truncated toward zero; NaN becomes 0 and a value beyond the target's range the
// nearest end of it (a plain cast would be undefined there).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace countmath {

inline int64_t TruncToInt64(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    // 2^63 is the first double above the int64 range.
    if (v >= 9223372036854775808.0) {
        return std::numeric_limits<int64_t>::max();
    }
    if (v < -9223372036854775808.0) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(v);
}

inline int64_t TruncToInt64(float v) {
    return TruncToInt64(static_cast<double>(v));
}

inline int32_t TruncToInt32(float v) {
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= 2147483648.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    if (v < -2147483648.0f) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(v);
}

// a + b for b >= 0, stopping at the largest int64.
inline int64_t SaturatingAdd(int64_t a, int64_t b) {
    if (b > 0 && a > std::numeric_limits<int64_t>::max() - b) {
        return std::numeric_limits<int64_t>::max();
    }
    return a + b;
}

} // namespace countmath
