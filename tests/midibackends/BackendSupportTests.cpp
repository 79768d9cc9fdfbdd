/*
 * Checks the parts on which MIDI backends can build: ids derived from names, packets cut to size
 * and stamped, packet lists whose buffers are used again, and the table of clients and ports the
 * application itself creates. The first three are tested by comparing plain values. The table
 * hands out references, delivers packets to port callbacks and notifies clients, and its tests are
 * about what may still run during and after a removal.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/midi/OwnObjects.h"
#include "platform/midi/RecycledPacketList.h"
#include "platform/midi/ServicePackets.h"
#include "platform/midi/StableUniqueId.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;

TEST(StableUniqueId, IsFnv1aOfTheName) {
    EXPECT_EQ(fnv1a32(""), 0x811C9DC5u);
    EXPECT_EQ(fnv1a32("a"), 0xE40C292Cu);
    EXPECT_EQ(fnv1a32("foobar"), 0xBF9CF968u);
    EXPECT_EQ(stableUniqueId("Keys:out"), stableUniqueId("Keys:out"));
    EXPECT_NE(stableUniqueId("Keys:out"), stableUniqueId("Keys:in"));
    // The plain hash 0xBF9CF968 has its top bit set and would be negative as a signed number;
    // without that bit it is 0x3F9CF968.
    EXPECT_EQ(stableUniqueId("foobar"), 0x3F9CF968) << "the top bit is cleared, so ids stay positive";
}

TEST(StableUniqueId, KeepsOutOfTheEngineSubstituteRange) {
    // Find names whose plain hash falls into 0x60000000–0x6FFFFFFF; they move to 0x7…….
    int folded = 0;
    // With the top bit cleared, the upper hex digit is 0 to 7, so about one name in eight should
    // land on 6 and 2000 names give plenty of cases.
    for (int i = 0; i < 2000; ++i) {
        const std::string name = "client:port " + std::to_string(i);
        const std::uint32_t plain = fnv1a32(name) & 0x7FFF'FFFFu;
        const std::int32_t id = stableUniqueId(name);
        EXPECT_GT(id, 0);
        EXPECT_NE(id >> 28, 6) << name;
        if ((plain >> 28) == 6) {
            // Setting bit 28 turns the upper digit 6 into 7 and leaves the other bits alone.
            EXPECT_EQ(static_cast<std::uint32_t>(id), plain | 0x1000'0000u);
            ++folded;
        }
    }
    // Without a single folded name the check inside the loop would have tested nothing.
    EXPECT_GT(folded, 0);
}

TEST(ServicePackets, LongBytesBecomeConsecutivePacketsOfAtMost256) {
    std::vector<std::uint8_t> bytes(1000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
    MIDIPacketList list;
    addPacketsAtMost256(list, std::vector<std::uint8_t>{0xF8}, 7);
    addPacketsAtMost256(list, bytes, 9);
    // Empty input adds no packet: one packet for 0xF8 and four for the 1000 bytes make the five
    // expected below.
    addPacketsAtMost256(list, {}, 9);
    ASSERT_EQ(list.packets.size(), 5u);
    std::vector<std::uint8_t> joined;
    for (std::size_t i = 1; i < 5; ++i) {
        // 1000 bytes are three packets of 256 and a last one of 232, all with the timestamp of the
        // call.
        EXPECT_EQ(list.packets[i].bytes.size(), i < 4 ? 256u : 232u);
        EXPECT_EQ(list.packets[i].timestamp, 9u);
        joined.insert(joined.end(), list.packets[i].bytes.begin(), list.packets[i].bytes.end());
    }
    EXPECT_EQ(joined, bytes);
}

TEST(RecycledPacketList, ListsFilledAgainAfterRecyclingHoldOnlyTheirOwnPackets) {
    std::vector<std::uint8_t> longMessage(300, 0x22);
    RecycledPacketList recycled;
    // The 300 bytes are cut into 256 and 44, which with the next message leaves buffers of three
    // different lengths to be used again.
    recycled.add(longMessage, 1);
    recycled.add(std::vector<std::uint8_t>{0x90, 60, 100}, 2);
    recycled.recycle();
    EXPECT_TRUE(recycled.empty());

    // Buffers of other lengths come back for these; each packet holds exactly its own bytes.
    MIDIPacketList expected;
    addPacketsAtMost256(expected, std::vector<std::uint8_t>{0xF8}, 3);
    addPacketsAtMost256(expected, longMessage, 4);
    addPacketsAtMost256(expected, {}, 5);
    recycled.add(std::vector<std::uint8_t>{0xF8}, 3);
    recycled.add(longMessage, 4);
    recycled.add({}, 5);
    EXPECT_EQ(recycled.list(), expected);
    EXPECT_EQ(recycled.size(), 3u);
}

TEST(ServicePackets, TimestampsAreNanosecondsOfWallTime) {
    EXPECT_EQ(packetTimestamp(WallTime{1.5}), 1'500'000'000u);
    // A time before zero gives 0, since a negative count would wrap to a huge unsigned one.
    EXPECT_EQ(packetTimestamp(WallTime{-3}), 0u);
    const WallTime time{788'918'400.123456};
    EXPECT_NEAR(wallTimeOfPacket(packetTimestamp(time)) - time, 0.0, 1e-6);
}

class OwnObjectsTest : public ::testing::Test {
protected:
    MidiRefCounter refs;
    // Built from `refs`, which therefore has to be declared first.
    OwnObjects objects{refs};
    std::atomic<int> reads{0};
    MidiReadCallback counting() {
        return [this](const MIDIPacketList&, MidiConnectionRef) { ++reads; };
    }
};

TEST_F(OwnObjectsTest, PortsBelongToALiveClientAndGoWithIt) {
    const MidiObjectRef client = objects.addClient({});
    const MidiObjectRef input = objects.addPort(client, OwnPortKind::input, "In", counting());
    const MidiObjectRef output = objects.addPort(client, OwnPortKind::output, "Out");
    // A port is no client, so nothing can be added under it and the null reference comes back.
    EXPECT_EQ(objects.addPort(input, OwnPortKind::input, "Nested"), noMidiObject);
    EXPECT_TRUE(objects.port(input, OwnPortKind::input));
    EXPECT_FALSE(objects.port(input, OwnPortKind::output));

    const auto removed = objects.remove(client);
    EXPECT_TRUE(removed.found);
    EXPECT_EQ(removed.ports.size(), 2u);
    EXPECT_FALSE(objects.port(output));
    // Delivery to a removed port is dropped quietly, so a packet that arrives late does no harm.
    objects.deliver(input, {}, 1);
    EXPECT_EQ(reads, 0);
    EXPECT_FALSE(objects.remove(client).found);
}

// Three flags fix the order of the threads: the callback is held inside the first delivery, the
// removal starts meanwhile, and the second delivery comes only after the removal has returned.
TEST_F(OwnObjectsTest, RemoveWaitsForARunningCallbackAndNoneRunsAfterIt) {
    std::atomic<bool> inCallback{false};
    std::atomic<bool> release{false};
    std::atomic<bool> removed{false};
    const MidiObjectRef client = objects.addClient({});
    const MidiObjectRef input = objects.addPort(client, OwnPortKind::input, "In", [&](const MIDIPacketList&, MidiConnectionRef) {
        inCallback = true;
        while (!release) std::this_thread::sleep_for(1ms);
        ++reads;
    });
    std::thread service([&] {
        objects.deliver(input, {}, std::nullopt);
        while (!removed) std::this_thread::sleep_for(1ms);
        objects.deliver(input, {}, std::nullopt);
    });
    while (!inCallback) std::this_thread::sleep_for(1ms);
    std::thread disposer([&] {
        (void)objects.remove(input);
        removed = true;
    });
    // Gives the disposer time to get into remove(). If that did not wait for the callback,
    // `removed` would normally be true by now.
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(removed) << "waits while the callback runs";
    // Has to come before the joins: the disposer waits for the callback, and the callback waits
    // for this flag.
    release = true;
    disposer.join();
    service.join();
    EXPECT_EQ(reads, 1) << "nothing is delivered after the removal";
}

TEST_F(OwnObjectsTest, ACallbackMayDisposeOfOtherObjects) {
    std::vector<MidiNotification> second;
    MidiObjectRef other = noMidiObject;
    // The callback captures `other` by reference, so it sees the client added on the next line.
    // Calling remove() from inside a notification must neither block nor let the removed client
    // have its turn.
    objects.addClient([&](MidiNotification) { (void)objects.remove(other); });
    other = objects.addClient([&](MidiNotification notification) { second.push_back(notification); });
    objects.notifyAll(MidiNotification::objectAdded);
    EXPECT_TRUE(second.empty()) << "disposed of by the first client's callback before its turn";
}

} // namespace
} // namespace torvane
