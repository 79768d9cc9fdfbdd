/*
 * Checks how EventTimeFormatter writes a WallTime as local hours, minutes, seconds and
 * milliseconds. The text depends on the TZ of the process, so a test that expects a clock time
 * holds a FixedTimeZone for its whole body, created before the first call to format. Some tests
 * step forward over a clock change and back again, so that anything kept from one call shows up as
 * a wrong answer in the next. The last test does the same from four threads on the shared
 * instance.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/EventTimeFormatter.h"

namespace torvane {
namespace {

// Sets TZ for as long as it lives.
class FixedTimeZone {
public:
    explicit FixedTimeZone(const char* zone) {
        // The text getenv points to may be overwritten by setenv, so the old value is copied
        // before TZ changes.
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again, which localtime_r is not obliged to do by itself.
        tzset();
    }
    ~FixedTimeZone() {
        // An unset TZ and an empty one are different settings, hence the optional: no value is
        // undone with unsetenv, an empty text is written back.
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    FixedTimeZone(const FixedTimeZone&) = delete;
    FixedTimeZone& operator=(const FixedTimeZone&) = delete;

private:
    std::optional<std::string> previous_;
};

constexpr double march10th2024 = 1710028800.0;  // 2024-03-10 00:00:00 UTC
constexpr double march31st2024 = 1711843200.0;  // 2024-03-31 00:00:00 UTC, the night clocks go forward in Europe
// The offset in a TZ string is what must be added to local time to get UTC, so -1 means one hour
// ahead of UTC. The March rule gives no time and so takes effect at 02:00 local, 01:00 UTC.
constexpr const char* centralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

WallTime unix(double seconds) { return WallTime::fromUnixSeconds(seconds); }

TEST(EventTimeFormatter, MillisecondsAreTruncatedNeverRoundedUp) {
    FixedTimeZone utc("UTC0");
    const EventTimeFormatter formatter;
    const double noon = march10th2024 + 12 * 3600 + 34 * 60 + 56;
    EXPECT_EQ(formatter.format(unix(noon)), "12:34:56.000");
    // 999.6 ms is cut to 999; rounding would give 1000 and carry into the next second.
    EXPECT_EQ(formatter.format(unix(noon + 0.9996)), "12:34:56.999");
    EXPECT_EQ(formatter.format(unix(noon + 0.0009)), "12:34:56.000");
    EXPECT_EQ(formatter.format(unix(noon + 0.125)), "12:34:56.125");
    EXPECT_EQ(formatter.format(unix(noon + 0.5)), "12:34:56.500");
    EXPECT_EQ(formatter.format(unix(noon + 0.999999)), "12:34:56.999");
}

TEST(EventTimeFormatter, AroundMidnight) {
    FixedTimeZone utc("UTC0");
    const EventTimeFormatter formatter;
    EXPECT_EQ(formatter.format(unix(march10th2024)), "00:00:00.000");
    // The split into seconds and fraction must go down, not towards zero: -0.0004 s is second -1
    // plus 0.9996 s, which reads .999 on the day before.
    EXPECT_EQ(formatter.format(unix(march10th2024 - 0.0004)), "23:59:59.999");
    EXPECT_EQ(formatter.format(unix(march10th2024 - 0.9996)), "23:59:59.000");
    EXPECT_EQ(formatter.format(WallTime{0.0}), "00:00:00.000");        // the reference date
    EXPECT_EQ(formatter.format(WallTime{-0.0004}), "23:59:59.999");    // just before it
    // -1.5 s is second -2 plus 0.5 s, hence :58.500 and not :59.500.
    EXPECT_EQ(formatter.format(unix(-1.5)), "23:59:58.500");           // before 1970
}

TEST(EventTimeFormatter, LocalTimeFollowsTheZoneAndItsChanges) {
    FixedTimeZone zone(centralEurope);
    const EventTimeFormatter formatter;
    // Local midnight in winter is 23:00 UTC the day before.
    const double january15th = 1705276800.0;  // 2024-01-15 00:00:00 UTC
    EXPECT_EQ(formatter.format(unix(january15th - 3600)), "00:00:00.000");
    EXPECT_EQ(formatter.format(unix(january15th - 3600.0004)), "23:59:59.999");
    // Clocks go forward at 01:00 UTC: one millisecond earlier it is still 01:59:59.999 local.
    EXPECT_EQ(formatter.format(unix(march31st2024 + 1800)), "01:30:00.000");
    EXPECT_EQ(formatter.format(unix(march31st2024 + 3600 - 0.001)), "01:59:59.999");
    EXPECT_EQ(formatter.format(unix(march31st2024 + 3600)), "03:00:00.000");
    // Going back over the change must give the first answer again, not one with the summer offset
    // of the call before.
    EXPECT_EQ(formatter.format(unix(march31st2024 + 1800)), "01:30:00.000");
}

TEST(EventTimeFormatter, ChangeInsideAnHour) {
    // A zone that moves its clocks at 02:30 local standard time, 01:30 UTC.
    FixedTimeZone zone("XST-1XDT,M3.5.0/2:30,M10.5.0/3");
    const EventTimeFormatter formatter;
    // 4200 s is 01:10 UTC, one hour behind local time. From 5400 s, 01:30 UTC, the offset is two
    // hours, so one offset for the whole hour would give a wrong time on one side.
    EXPECT_EQ(formatter.format(unix(march31st2024 + 3600 + 600)), "02:10:00.000");
    EXPECT_EQ(formatter.format(unix(march31st2024 + 3600 + 1800 - 0.001)), "02:29:59.999");
    EXPECT_EQ(formatter.format(unix(march31st2024 + 3600 + 1800)), "03:30:00.000");
    EXPECT_EQ(formatter.format(unix(march31st2024 + 3600 + 600)), "02:10:00.000");
}

TEST(EventTimeFormatter, TimesBeyondAnyCalendarReadAsDashes) {
    const EventTimeFormatter formatter;
    EXPECT_EQ(formatter.format(WallTime{std::numeric_limits<double>::quiet_NaN()}), "--:--:--.---");
    EXPECT_EQ(formatter.format(WallTime{std::numeric_limits<double>::infinity()}), "--:--:--.---");
    EXPECT_EQ(formatter.format(WallTime{-1e300}), "--:--:--.---");
}

TEST(EventTimeFormatter, SharedFormatterFromManyThreads) {
    FixedTimeZone zone(centralEurope);
    // Times on both sides of the change, so threads keep replacing each other's kept hour.
    std::vector<WallTime> times;
    std::vector<std::string> expected;
    const EventTimeFormatter reference;
    for (int i = 0; i < 64; ++i) {
        // i % 4 picks the hour and i * 7.25 stays below 457 s, so no time leaves its hour. For i =
        // 1 this is 01:00:07.25 UTC, already summer time: "03:00:07.250".
        times.push_back(unix(march31st2024 + (i % 4) * 3600 + i * 7.25));
        expected.push_back(reference.format(times.back()));
    }
    const EventTimeFormatter& shared = EventTimeFormatter::shared();
    EXPECT_EQ(&shared, &EventTimeFormatter::shared());
    // One counter per thread, so the increments need no lock; they are read after the join.
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                for (std::size_t i = 0; i < times.size(); ++i) {
                    // The threads start at 0, 16, 32 and 48 and wrap at 64, so each covers every
                    // time in its own order.
                    const std::size_t k = (i + static_cast<std::size_t>(t) * 16) % times.size();
                    if (shared.format(times[k]) != expected[k]) ++mismatches[static_cast<std::size_t>(t)];
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

} // namespace
} // namespace torvane
