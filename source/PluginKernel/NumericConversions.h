// Conversions from floating-point values to integers that stay defined for every input: the
// value is truncated towards zero, NaN gives 0 and values beyond the target's range saturate.
// Pure functions, any thread.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

inline int64_t truncateToInt64(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

inline int32_t truncateToInt32(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Unsigned 32-bit through a 64-bit signed integer: negative values wrap as their low 32 bits.
inline uint32_t truncateToUInt32(double v)
{
    return static_cast<uint32_t>(static_cast<uint64_t>(truncateToInt64(v)));
}
