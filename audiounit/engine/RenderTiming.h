#pragma once

#include <cstdint>
#include <optional>

namespace torvane {

// The framework's "immediate" sample time: events at this time plus an offset are meant for the
// current buffer.
inline constexpr std::int64_t immediateSampleTime = -4'294'967'296;  // 0xFFFFFFFF00000000

// The buffer's first sample from the host's time-stamp sample time: the value cut toward zero;
// unknown when it is not finite or does not fit a signed 64-bit integer.
std::optional<std::int64_t> bufferStartSample(double timestampSampleTime);

// The absolute sample time of a render event at sample time t in a buffer of n frames:
//   start unknown            -> t
//   0 <= t < n               -> start + t        (an offset into this buffer)
//   0 <= t - immediate < n   -> start + (t - immediate)
//   anything else            -> t                (already absolute)
// A sum that would overflow is taken as t.
std::int64_t resolveSampleTime(std::optional<std::int64_t> bufferStart, std::int64_t t, std::int64_t n);

// The wall-clock anchor that maps sample times to wall-clock seconds. Belongs to the render thread.
struct TimestampAnchor {
    std::optional<std::int64_t> sampleTime;
    std::optional<double> referenceSeconds;
    std::optional<double> sampleRate;

    friend bool operator==(const TimestampAnchor&, const TimestampAnchor&) = default;
};

// How far the anchored time of a message may stray from the wall clock before the anchor is taken
// afresh: a pause in render calls (deactivation, a device restart) leaves anchored times behind
// the clock, a host rendering faster than real time runs them ahead.
inline constexpr double maxAnchorDriftSeconds = 1.0;

// The wall-clock time of a message at absolute sample time s. Messages are timed by their distance
// in samples from the anchor, so jitter between render calls does not show; the anchor is (re)taken
// at the current message, with the current time, when there is none, the sample rate changed, the
// distance is below -1 s or above an hour, or the anchored time differs from the current time by
// more than maxAnchorDriftSeconds. Without a usable sample rate the time is the current time and
// the anchor is left alone. `now` gives seconds since the reference date.
template <class Now>
double stampMessageTime(TimestampAnchor& anchor, std::int64_t s, double sampleRate, Now&& now) {
    if (!(sampleRate > 0.0)) {
        return now();
    }
    const double current = now();
    if (anchor.sampleTime && anchor.referenceSeconds && anchor.sampleRate && *anchor.sampleRate == sampleRate) {
        const double distance = (static_cast<double>(s) - static_cast<double>(*anchor.sampleTime)) / sampleRate;
        if (distance >= -1.0 && distance <= 3600.0) {
            const double anchored = *anchor.referenceSeconds + distance;
            if (anchored - current <= maxAnchorDriftSeconds && current - anchored <= maxAnchorDriftSeconds) {
                return anchored;
            }
        }
    }
    anchor = TimestampAnchor{s, current, sampleRate};
    return current;
}

inline double stampMessageTime(TimestampAnchor& anchor, std::int64_t s, double sampleRate, double now) {
    return stampMessageTime(anchor, s, sampleRate, [now] { return now; });
}

} // namespace torvane
