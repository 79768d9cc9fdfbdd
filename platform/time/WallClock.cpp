/*
 * Reads the system clock as fractional seconds, rebased from the Unix epoch to WallTime's: Unix
 * 978307200 becomes 0.
 */
#include "platform/time/WallClock.h"

#include <chrono>

namespace torvane {

WallTime SystemWallClock::now() const {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return WallTime::fromUnixSeconds(std::chrono::duration<double>(sinceEpoch).count());
}

const SystemWallClock& SystemWallClock::shared() {
    static const SystemWallClock clock;
    return clock;
}

} // namespace torvane
