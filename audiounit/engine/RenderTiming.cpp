/*
 * Converts the host's sample times into absolute ones without undefined casts or signed overflow.
 * A time that cannot be placed within the buffer comes back unchanged.
 */
#include "audiounit/engine/RenderTiming.h"

#include <cmath>

namespace torvane {

std::optional<std::int64_t> bufferStartSample(double timestampSampleTime) {
    if (!std::isfinite(timestampSampleTime)) {
        return std::nullopt;
    }
    const double truncated = std::trunc(timestampSampleTime);
    // 2^63 itself does not fit; -2^63 does.
    if (truncated >= 9'223'372'036'854'775'808.0 || truncated < -9'223'372'036'854'775'808.0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(truncated);
}

std::int64_t resolveSampleTime(std::optional<std::int64_t> bufferStart, std::int64_t t, std::int64_t n) {
    if (!bufferStart) {
        return t;
    }
    std::int64_t offset = 0;
    // With start 48000 and 512 frames, 100 becomes 48100 and immediate plus 5 becomes 48005, while
    // 48100 falls outside both windows and is kept as already absolute.
    if (t >= 0 && t < n) {
        offset = t;
    } else if (std::int64_t sinceImmediate = 0;
               !__builtin_sub_overflow(t, immediateSampleTime, &sinceImmediate) && sinceImmediate >= 0 &&
               sinceImmediate < n) {
        offset = sinceImmediate;
    } else {
        return t;
    }
    std::int64_t resolved = 0;
    return __builtin_add_overflow(*bufferStart, offset, &resolved) ? t : resolved;
}

} // namespace torvane
