#include "model/EventTimeFormatter.h"

#include <cmath>
#include <ctime>

namespace torvane {
namespace {

constexpr std::int64_t secondsPerHour = 3600;
constexpr std::int64_t secondsPerDay = 86400;

std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

std::int64_t libraryUtcOffset(std::int64_t unixSeconds) {
    const auto time = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

void appendTwoDigits(char*& out, std::int64_t value) {
    *out++ = static_cast<char>('0' + value / 10);
    *out++ = static_cast<char>('0' + value % 10);
}

} // namespace

EventTimeFormatter::EventTimeFormatter() { tzset(); }

const EventTimeFormatter& EventTimeFormatter::shared() {
    static const EventTimeFormatter formatter;
    return formatter;
}

std::int64_t EventTimeFormatter::utcOffsetAt(std::int64_t unixSeconds) const {
    const std::int64_t hour = floorDivide(unixSeconds, secondsPerHour);
    const CachedHour cached = cachedHour_.load(std::memory_order_relaxed);
    if (cached.hour == hour) return cached.utcOffset;

    // An hour whose first and last second share an offset holds no change of offset (changes are
    // months apart), so that offset holds for all of it. The hour of a change is never kept.
    const std::int64_t offset = libraryUtcOffset(hour * secondsPerHour);
    const bool fitsCache = hour > INT32_MIN && hour <= INT32_MAX && offset >= INT32_MIN && offset <= INT32_MAX;
    if (fitsCache && libraryUtcOffset(hour * secondsPerHour + secondsPerHour - 1) == offset) {
        cachedHour_.store({static_cast<std::int32_t>(hour), static_cast<std::int32_t>(offset)},
                          std::memory_order_relaxed);
        return offset;
    }
    return libraryUtcOffset(unixSeconds);
}

std::string EventTimeFormatter::format(WallTime time) const {
    // Whole milliseconds since the reference date, rounded down, so that the second and the
    // millisecond always come from the same count.
    const double milliseconds = std::floor(time.secondsSinceReferenceDate * 1000.0);
    constexpr double representable = 9.0e15;  // well inside both double's exact integers and time_t
    if (!(std::fabs(milliseconds) < representable)) return "--:--:--.---";
    const auto totalMilliseconds = static_cast<std::int64_t>(milliseconds);
    const std::int64_t referenceSeconds = floorDivide(totalMilliseconds, 1000);
    const std::int64_t millisecond = totalMilliseconds - referenceSeconds * 1000;
    const std::int64_t unixSeconds = referenceSeconds + static_cast<std::int64_t>(WallTime::unixEpochOffset);
    const std::int64_t local = unixSeconds + utcOffsetAt(unixSeconds);
    const std::int64_t secondOfDay = local - floorDivide(local, secondsPerDay) * secondsPerDay;

    char buffer[12];
    char* out = buffer;
    appendTwoDigits(out, secondOfDay / 3600);
    *out++ = ':';
    appendTwoDigits(out, secondOfDay / 60 % 60);
    *out++ = ':';
    appendTwoDigits(out, secondOfDay % 60);
    *out++ = '.';
    *out++ = static_cast<char>('0' + millisecond / 100);
    appendTwoDigits(out, millisecond % 100);
    return std::string(buffer, sizeof buffer);
}

} // namespace torvane
