/*
 * Plays hand-written host messages through a RenderCore and checks its two outlets: the output,
 * which receives them unchanged, and the bridge's queue, which keeps stamped records of them. The
 * fixture shares one bridge, clock, core and block between the render calls of a test, so queue
 * depth and counters add up from call to call. A test renders, compares what the output recorded,
 * then drains the queue or reads its statistics. The last test needs no core and reads the panic
 * table directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <thread>
#include <vector>

#include "audiounit/engine/RenderCore.h"

namespace torvane {
namespace {

struct SentMessage {
    std::int64_t sampleTime;
    std::uint8_t cable;
    std::vector<std::uint8_t> bytes;
    friend bool operator==(const SentMessage&, const SentMessage&) = default;
};

struct RecordingOutput {
    std::vector<SentMessage> sent;
    bool accepts = true;
    // Records the message before answering, so a refused one appears in sent too. The bytes are
    // copied, as the span is a view of memory that belongs to the caller.
    bool send(std::int64_t sampleTime, std::uint8_t cable, std::span<const std::uint8_t> bytes) {
        sent.push_back({sampleTime, cable, {bytes.begin(), bytes.end()}});
        return accepts;
    }
};

struct Message {
    std::int64_t sampleTime;
    std::uint8_t cable;
    std::vector<std::uint8_t> bytes;
};

// The events hold spans into the byte vectors of messages, so that argument must outlive them and
// stay unchanged until render has returned.
std::vector<HostMIDIEvent> hostEvents(const std::vector<Message>& messages) {
    std::vector<HostMIDIEvent> events;
    for (const auto& m : messages) {
        events.push_back({m.sampleTime, m.cable, std::span<const std::uint8_t>(m.bytes)});
    }
    return events;
}

class RenderCoreTest : public ::testing::Test {
protected:
    std::vector<ZKWHostMIDIQueuedEvent> drainQueue() {
        // Room for a full queue lets one dequeue call empty it; the returned count then trims the
        // unused records.
        std::vector<ZKWHostMIDIQueuedEvent> records(ZKWHostMIDIEventQueueCapacity);
        records.resize(ZKWHostMIDIEventQueueDequeue(bridge.queue(), records.data(), records.size()));
        return records;
    }
    ZKWHostMIDIEventQueueStatistics stats() { return ZKWHostMIDIEventQueueGetStatistics(bridge.queue()); }

    AUv3HostMIDIEventBridge bridge;
    ManualWallClock clock{WallTime{1000.0}};
    // Built from the bridge and the clock, so it has to be declared after both: members are
    // constructed in this order.
    RenderCore core{bridge, clock};
    RecordingOutput output;
    RenderBlock block{1000, 256, 44100.0};
};

TEST_F(RenderCoreTest, MessagesAreQueuedStampedAndPassedThroughWithTheHostsOffset) {
    const std::vector<Message> messages = {
        {10, 0, {0x90, 0x3C, 0x64}},
        {immediateSampleTime + 20, 1, {0xC2, 0x05}},
        {5000, 0, {0xF8}},
        {30, 0, {0xF2, 0x01, 0x02}},
    };
    core.render(block, 0, hostEvents(messages), output);

    ASSERT_EQ(output.sent.size(), 4u);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        EXPECT_EQ(output.sent[i], (SentMessage{messages[i].sampleTime, messages[i].cable, messages[i].bytes}));
    }
    const auto records = drainQueue();
    ASSERT_EQ(records.size(), 4u);
    // The block starts at 1000, so offset 10 becomes 1010; 5000 is not below the 256 frames and
    // stays absolute.
    EXPECT_EQ(records[0].sampleTime, 1010);
    EXPECT_EQ(records[0].timestampReferenceSeconds, 1000.0);  // the anchor
    EXPECT_EQ(records[0].length, 3);
    EXPECT_EQ(records[1].sampleTime, 1020);
    EXPECT_EQ(records[1].cable, 1);
    EXPECT_EQ(records[1].length, 2);
    EXPECT_EQ(records[1].byte2, 0);
    // Sample 1020 lies 10 after the anchor at 1010, which adds 10 / 44100 s, although the manual
    // clock has not moved.
    EXPECT_DOUBLE_EQ(records[1].timestampReferenceSeconds, 1000.0 + 10.0 / 44100.0);
    EXPECT_EQ(records[2].sampleTime, 5000);
    EXPECT_EQ(records[2].byte0, 0xF8);
    EXPECT_EQ(records[2].byte1, 0);
    EXPECT_EQ(records[3].byte2, 0x02);
    EXPECT_EQ(stats().passedThrough, 4u);
}

TEST_F(RenderCoreTest, LongMessagesAreIgnoredAndEmptyOnesOnlyPassThrough) {
    const std::vector<Message> messages = {
        {0, 0, {0xF0, 0x7E, 0x00, 0x09, 0x01, 0xF7}},
        {1, 0, {0x90, 0x3C, 0x64, 0x00}},
        {2, 0, {}},
    };
    core.render(block, 0, hostEvents(messages), output);
    ASSERT_EQ(output.sent.size(), 1u);
    EXPECT_EQ(output.sent[0], (SentMessage{2, 0, {}}));
    EXPECT_TRUE(drainQueue().empty());
    EXPECT_EQ(stats().received, 0u);
    EXPECT_EQ(stats().passedThrough, 1u);
}

TEST_F(RenderCoreTest, RefusedOutputAndFullQueueAreCountedApart) {
    output.accepts = false;
    const std::vector<Message> one = {{0, 0, {0x80, 0x3C, 0x00}}};
    core.render(block, 0, hostEvents(one), output);
    EXPECT_EQ(stats().passedThrough, 0u);
    EXPECT_EQ(stats().currentDepth, 1u);

    output.accepts = true;
    for (int i = 1; i < ZKWHostMIDIEventQueueCapacity; ++i) {
        core.render(block, 0, hostEvents(one), output);
    }
    output.sent.clear();
    core.render(block, 0, hostEvents(one), output);  // the queue is full now
    EXPECT_EQ(output.sent.size(), 1u);
    EXPECT_EQ(stats().dropped, 1u);
    // The refused first send is not counted; the 4095 sends of the loop and the one whose record
    // was dropped make 4096.
    EXPECT_EQ(stats().passedThrough, 4096u);
}

TEST_F(RenderCoreTest, PanicPrecedesHostMIDIAndAtMostFourRequestsWait) {
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(core.requestPanic());
    }
    EXPECT_EQ(core.pendingPanicRequests(), 4);
    const int requests = core.takePendingPanicRequests();
    EXPECT_EQ(requests, 4);
    EXPECT_EQ(core.pendingPanicRequests(), 0);

    const std::vector<Message> host = {{0, 0, {0x90, 0x3C, 0x64}}};
    core.render(block, requests, hostEvents(host), output);
    // Sixteen channels of five messages make 80 for a request, so four requests fill indices 0 to
    // 319 and the host's note comes last at 320.
    ASSERT_EQ(output.sent.size(), 4u * 80u + 1u);
    for (std::size_t i = 0; i < 320; ++i) {
        const auto& expected = midiPanicMessages[i % 80];
        EXPECT_EQ(output.sent[i], (SentMessage{0, 0, {expected.begin(), expected.end()}}));
    }
    EXPECT_EQ(output.sent.back().bytes, (std::vector<std::uint8_t>{0x90, 0x3C, 0x64}));
    // Panic messages are neither queued nor counted as passed through.
    EXPECT_EQ(drainQueue().size(), 1u);
    EXPECT_EQ(stats().passedThrough, 1u);
}

TEST(MIDIPanic, SequencePerChannel) {
    const std::vector<std::vector<std::uint8_t>> firstChannel = {
        {0xB0, 123, 0}, {0xB0, 120, 0}, {0xB0, 121, 0}, {0xB0, 64, 0}, {0xE0, 0x00, 0x40}};
    for (std::size_t i = 0; i < firstChannel.size(); ++i) {
        EXPECT_EQ(std::vector<std::uint8_t>(midiPanicMessages[i].begin(), midiPanicMessages[i].end()),
                  firstChannel[i]);
    }
    // Five messages to a channel put the sixteenth channel at indices 75 to 79.
    EXPECT_EQ(midiPanicMessages[75][0], 0xBF);
    EXPECT_EQ(midiPanicMessages[79][0], 0xEF);
}

} // namespace
} // namespace torvane
