#pragma once

#include <compare>

namespace torvane {

// A point in wall-clock time: seconds since 2001-01-01 00:00:00 UTC. Stored dates are written as
// this number, so they round-trip exactly.
struct WallTime {
    double secondsSinceReferenceDate = 0.0;

    // Seconds between 1970-01-01 and 2001-01-01 (UTC).
    static constexpr double unixEpochOffset = 978'307'200.0;

    static constexpr WallTime fromUnixSeconds(double unix) { return {unix - unixEpochOffset}; }
    constexpr double unixSeconds() const { return secondsSinceReferenceDate + unixEpochOffset; }

    constexpr WallTime operator+(double seconds) const { return {secondsSinceReferenceDate + seconds}; }
    constexpr WallTime operator-(double seconds) const { return {secondsSinceReferenceDate - seconds}; }
    constexpr double operator-(WallTime other) const {
        return secondsSinceReferenceDate - other.secondsSinceReferenceDate;
    }
    constexpr auto operator<=>(const WallTime&) const = default;
};

} // namespace torvane
