#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/time/WallTime.h"

namespace torvane {

// Writes event times as "HH:mm:ss.SSS" in the process's local time zone, milliseconds truncated
// (a time at .9996 s shows .999, never .1000 or the next second). Any thread may use one at once.
class EventTimeFormatter {
public:
    // Reads the local time zone (TZ or the system's) as it is now.
    EventTimeFormatter();

    // The one formatter that the log and the exports share, made on first use.
    static const EventTimeFormatter& shared();

    std::string format(WallTime time) const;

private:
    // Offset from UTC in seconds of the local time zone at a Unix time.
    std::int64_t utcOffsetAt(std::int64_t unixSeconds) const;

    // Asking the C library for the offset costs more than writing the whole text, and offsets change
    // at most a few times a year, so the offset of the last hour asked about is kept. Packed into one
    // word so that concurrent callers never see half an update.
    struct CachedHour {
        std::int32_t hour = INT32_MIN;  // Unix time / 3600; INT32_MIN: nothing kept
        std::int32_t utcOffset = 0;
    };
    mutable std::atomic<CachedHour> cachedHour_;
    static_assert(std::atomic<CachedHour>::is_always_lock_free);
};

} // namespace torvane
