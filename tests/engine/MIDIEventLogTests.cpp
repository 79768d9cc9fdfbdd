/*
 * Checks a bounded event buffer and the logs taken from it as snapshots. Events are numbered
 * through their timestamps, so the expected content of a log is a plain range of numbers, compared
 * through times() and range(). The tests cover which events survive when the buffer is full, and
 * that a snapshot keeps its content while the buffer appends, clears and writes over its storage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "app/engine/MIDIEventLog.h"

namespace torvane {
namespace {

// The stream log searches and slices logs by position.
static_assert(std::random_access_iterator<MIDIEventLog::const_iterator>);

MIDIEvent numbered(int n) {
    // The remainder keeps the data byte within 0 to 127, while the timestamp carries the full
    // number: 130 gives the byte 2 and the time 130.
    const auto value = static_cast<std::uint8_t>(n % 128);
    MIDIEvent event = *MIDIEvent::fromBytes(MIDIBytes{0xB0, 1, value}, WallTime{static_cast<double>(n)});
    event.sourceDisplayName = "A source name longer than a short string";
    return event;
}

std::vector<double> times(const MIDIEventLog& log) {
    std::vector<double> result;
    for (const MIDIEvent& event : log) result.push_back(event.timestamp.secondsSinceReferenceDate);
    return result;
}

// Both ends are included, and a first above last gives an empty list.
std::vector<double> range(int first, int last) {
    std::vector<double> result;
    for (int n = first; n <= last; ++n) result.push_back(n);
    return result;
}

TEST(MIDIEventLogBuffer, KeepsTheNewestEventsOldestFirstAcrossChunkBoundaries) {
    struct Case {
        std::size_t capacity;
        int appends;
    };
    // The cases lie below, at and past the capacity, with sizes on both sides of 64. Capacity 65
    // with 129 appends must keep events 65 to 129.
    for (const Case c : {Case{1, 3}, Case{63, 200}, Case{64, 64}, Case{64, 65}, Case{65, 129}, Case{1000, 1001},
                         Case{1000, 5000}, Case{1000, 10}}) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << ", appends " << c.appends);
        MIDIEventLogBuffer buffer(c.capacity);
        for (int n = 1; n <= c.appends; ++n) buffer.append(numbered(n));
        const int kept = std::min(c.appends, static_cast<int>(c.capacity));
        const MIDIEventLog log = buffer.snapshot();
        EXPECT_EQ(buffer.size(), static_cast<std::size_t>(kept));
        EXPECT_EQ(times(log), range(c.appends - kept + 1, c.appends));
        EXPECT_EQ(log.back().timestamp.secondsSinceReferenceDate, c.appends);
        EXPECT_EQ(log.end() - log.begin(), kept);
        EXPECT_EQ(log.toVector().size(), static_cast<std::size_t>(kept));
    }
}

TEST(MIDIEventLogBuffer, ASnapshotNeverChangesWhileTheBufferGoesOn) {
    MIDIEventLogBuffer buffer(100);
    for (int n = 1; n <= 130; ++n) buffer.append(numbered(n));
    const MIDIEventLog before = buffer.snapshot();
    // 130 appends into 100 places drop the first 30.
    ASSERT_EQ(times(before), range(31, 130));

    // Another 870 appends replace the buffer's whole content several times while the snapshot is
    // still held.
    for (int n = 131; n <= 1000; ++n) buffer.append(numbered(n));
    EXPECT_EQ(times(before), range(31, 130));
    EXPECT_EQ(before.front().sourceDisplayName, "A source name longer than a short string");

    const MIDIEventLog atClear = buffer.snapshot();
    buffer.clear();
    EXPECT_EQ(buffer.size(), 0u);
    EXPECT_TRUE(buffer.snapshot().empty());
    for (int n = 1; n <= 300; ++n) buffer.append(numbered(5000 + n));
    // The snapshot taken just before clear() still has the last 100 of 1000 events, and the
    // refilled buffer has 5201 to 5300 out of 5001 to 5300.
    EXPECT_EQ(times(atClear), range(901, 1000));
    EXPECT_EQ(times(buffer.snapshot()), range(5201, 5300));
}

TEST(MIDIEventLogBuffer, ChunksAreWrittenAgainOnlyOnceNoSnapshotHoldsThem) {
    // Snapshots taken and dropped as publications and exports do, a few alive at any time.
    MIDIEventLogBuffer buffer(1000);
    struct Held {
        MIDIEventLog log;
        // Number of the newest event at the time of the snapshot, from which the expected range is
        // worked out.
        int last;
    };
    std::vector<Held> held;
    for (int n = 1; n <= 20000; ++n) {
        buffer.append(numbered(n));
        if (n % 150 != 0) continue;
        held.push_back({buffer.snapshot(), n});
        // A snapshot is checked when three newer ones exist, 450 appends after it was taken. The
        // one from 150 is checked at 600 and must read 1 to 150; the one from 1050 must read 51 to
        // 1050.
        if (held.size() > 3) {
            const Held& oldest = held.front();
            EXPECT_EQ(times(oldest.log), range(std::max(1, oldest.last - 999), oldest.last)) << "taken at " << oldest.last;
            // The reference to the oldest entry is invalid from here on, so the check has to come
            // first.
            held.erase(held.begin());
        }
    }
    EXPECT_EQ(times(buffer.snapshot()), range(19001, 20000));
}

TEST(MIDIEventLogBuffer, SnapshotsShareSystemExclusiveBytes) {
    std::vector<std::uint8_t> bytes(2048, 0x11);
    // The first and last byte frame the block as one complete system exclusive message, which
    // fromBytes() must accept because its result is dereferenced unchecked.
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    const MIDIEvent sysex = *MIDIEvent::fromBytes(MIDIBytes(std::move(bytes)), WallTime{});
    MIDIEventLogBuffer buffer(10);
    buffer.append(sysex);
    const MIDIEventLog first = buffer.snapshot();
    const MIDIEventLog second = first;
    // Equal addresses, not just equal bytes, show that neither the append, the snapshot nor the
    // copy of the log duplicated the 2048 bytes.
    EXPECT_EQ(first[0].rawBytes.data(), sysex.rawBytes.data());
    EXPECT_EQ(second[0].rawBytes.data(), sysex.rawBytes.data());
    EXPECT_EQ(second[0], sysex);
}

} // namespace
} // namespace torvane
