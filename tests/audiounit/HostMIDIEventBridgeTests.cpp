/*
 * Feeds raw host records into the bridge's queue through the C enqueue function, drains them, and
 * compares the parsed events with what was sent. The fixture builds a fresh bridge for each test,
 * so running status or a half-read system exclusive message carries from one drain to the next
 * inside a test but not between tests. The decoded counter is read back from the queue's own
 * statistics.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "audiounit/engine/AUv3HostMIDIEventBridge.h"

namespace torvane {
namespace {

class HostMIDIEventBridgeTest : public ::testing::Test {
protected:
    // Pads the list to three bytes so that the indexed reads stay in range. The length is passed
    // separately, so a test can supply more bytes than it declares.
    void enqueue(double seconds, std::uint8_t length, std::vector<std::uint8_t> bytes) {
        bytes.resize(3, 0);
        ASSERT_TRUE(ZKWHostMIDIEventQueueEnqueue(bridge.queue(), seconds, 0, 0, length, bytes[0], bytes[1], bytes[2]));
    }
    std::uint64_t decoded() { return ZKWHostMIDIEventQueueGetStatistics(bridge.queue()).decoded; }

    AUv3HostMIDIEventBridge bridge;
};

TEST_F(HostMIDIEventBridgeTest, EmptyQueueGivesNothingAndCountsNothing) {
    EXPECT_TRUE(bridge.drainEvents().empty());
    EXPECT_EQ(decoded(), 0u);
}

TEST_F(HostMIDIEventBridgeTest, DrainsAtMost512InOrderKeepingTheirTimes) {
    for (int i = 0; i < 600; ++i) {
        enqueue(1000.0 + i, 3, {0xB0, 7, static_cast<std::uint8_t>(i % 128)});
    }
    const auto first = bridge.drainEvents();
    ASSERT_EQ(first.size(), 512u);
    const auto second = bridge.drainEvents();
    // One drain stops at 512, so 600 - 512 = 88 records wait for the next. The first of them has
    // the time 1000 + 512 = 1512.
    ASSERT_EQ(second.size(), 88u);
    EXPECT_EQ(first.front().timestamp, WallTime{1000.0});
    EXPECT_EQ(first.back().timestamp, WallTime{1511.0});
    EXPECT_EQ(second.front().timestamp, WallTime{1512.0});
    EXPECT_EQ(second.back().controllerValue(), 599 % 128);
    EXPECT_EQ(decoded(), 600u);
    EXPECT_TRUE(bridge.drainEvents().empty());
}

TEST_F(HostMIDIEventBridgeTest, ANoteOnComesBackWithItsStampedTime) {
    enqueue(1000.25, 3, {0x90, 0x3C, 0x64});
    const auto events = bridge.drainEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, MIDIEventType::noteOn);
    EXPECT_EQ(events[0].noteNumber(), 60);
    EXPECT_EQ(events[0].velocity(), 100);
    EXPECT_EQ(events[0].timestamp, WallTime{1000.25});
    EXPECT_FALSE(events[0].sourceID.has_value());
}

TEST_F(HostMIDIEventBridgeTest, RunningStatusAndSystemExclusiveCarryAcrossRecordsAndDrains) {
    enqueue(1.0, 3, {0x90, 0x3C, 0x64});
    // 0x3E is below 0x80 and so a data byte; the record has no status of its own and is read under
    // the 0x90 of the record before.
    enqueue(2.0, 2, {0x3E, 0x64});
    auto events = bridge.drainEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].type, MIDIEventType::noteOn);
    EXPECT_EQ(events[1].noteNumber(), 0x3E);
    EXPECT_EQ(events[1].timestamp, WallTime{2.0});

    enqueue(3.0, 3, {0xF0, 0x7E, 0x00});
    EXPECT_TRUE(bridge.drainEvents().empty());
    // A real-time byte may fall inside a system exclusive message without ending it. It therefore
    // comes out first, and the longer message takes the time of the record that holds its closing
    // 0xF7.
    enqueue(4.0, 1, {0xF8});
    enqueue(5.0, 3, {0x09, 0x01, 0xF7});
    events = bridge.drainEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, MIDIEventType::realtime);
    EXPECT_EQ(events[0].timestamp, WallTime{4.0});
    EXPECT_EQ(events[1].type, MIDIEventType::sysex);
    EXPECT_EQ(events[1].rawBytes, (MIDIBytes{0xF0, 0x7E, 0x00, 0x09, 0x01, 0xF7}));
    EXPECT_EQ(events[1].timestamp, WallTime{5.0});
    EXPECT_EQ(decoded(), 4u);  // events, not records
}

TEST_F(HostMIDIEventBridgeTest, BytesBeyondTheLengthAreNotParsed) {
    enqueue(1.0, 1, {0xF8, 0x90, 0x40});
    const auto events = bridge.drainEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].rawBytes, (MIDIBytes{0xF8}));
}

} // namespace
} // namespace torvane
