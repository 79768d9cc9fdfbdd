#include <gtest/gtest.h>

#include <numeric>

#include "model/MIDIParser.h"
#include "platform/midi/MIDIPacketList.h"

namespace torvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes counting(std::size_t size, std::uint8_t first = 0) {
    Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

MIDIPacketList listOf(const std::vector<Bytes>& packets) {
    MIDIPacketList list;
    std::uint64_t timestamp = 1000;
    for (const Bytes& packet : packets) list.add(packet, timestamp++);
    return list;
}

TEST(MIDIPacketListByteArrays, CutsPacketsIntoArraysOfAtMost256Bytes) {
    const Bytes long300 = counting(300);
    const Bytes exactly256 = counting(256, 7);
    const Bytes long600 = counting(600, 3);
    struct Case {
        const char* name;
        std::vector<Bytes> packets;
        std::vector<Bytes> arrays;
    };
    const Case cases[] = {
        {"empty list", {}, {}},
        {"empty packets give nothing", {{}, {0xF8}, {}}, {{0xF8}}},
        {"short packets in order", {{0x90, 60, 100}, {0x80, 60, 0}}, {{0x90, 60, 100}, {0x80, 60, 0}}},
        {"256 bytes stay whole", {exactly256}, {exactly256}},
        {"300 bytes split, next packet still found",
         {long300, {0x90, 60, 100}},
         {Bytes(long300.begin(), long300.begin() + 256), Bytes(long300.begin() + 256, long300.end()), {0x90, 60, 100}}},
        {"600 bytes in three arrays",
         {long600},
         {Bytes(long600.begin(), long600.begin() + 256), Bytes(long600.begin() + 256, long600.begin() + 512),
          Bytes(long600.begin() + 512, long600.end())}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(byteArrays(listOf(c.packets)), c.arrays);
        // The same through the wire layout.
        const auto parsed = MIDIPacketList::parse(listOf(c.packets).serialise());
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(byteArrays(*parsed), c.arrays);
    }
}

// A long system-exclusive message reaches the parser whole, whether it has a packet of its own
// or shares one with the message after it.
TEST(MIDIPacketListByteArrays, LongSysExReachesTheParserWhole) {
    Bytes sysex = counting(300);
    for (auto& byte : sysex) byte &= 0x7F;
    sysex.front() = 0xF0;
    sysex.back() = 0xF7;
    Bytes shared = sysex;
    shared.insert(shared.end(), {0x90, 0x3C, 0x64});
    for (const auto& packets : {std::vector<Bytes>{sysex, {0x90, 0x3C, 0x64}}, std::vector<Bytes>{shared}}) {
        SCOPED_TRACE(packets.size());
        MIDIParser parser;
        std::vector<MIDIEvent> events;
        for (const Bytes& array : byteArrays(listOf(packets))) parser.parse(array, WallTime{}, events);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].type, MIDIEventType::sysex);
        EXPECT_EQ(events[0].rawBytes.vector(), sysex);
        EXPECT_EQ(events[1].type, MIDIEventType::noteOn);
        EXPECT_EQ(parser.openSysExSize(), 0u);
    }
}

TEST(MIDIPacketListLayout, IsCountThenPackedPackets) {
    const auto layout = listOf({{0x90, 60, 100}, {}}).serialise();
    const Bytes expected = {
        2, 0, 0, 0,                                              // count
        0xE8, 0x03, 0, 0, 0, 0, 0, 0, 3, 0, 0x90, 60, 100,      // time stamp 1000, length 3, data
        0xE9, 0x03, 0, 0, 0, 0, 0, 0, 0, 0,                      // time stamp 1001, length 0
    };
    EXPECT_EQ(layout, expected);
    EXPECT_EQ(MIDIPacketList::parse(layout), listOf({{0x90, 60, 100}, {}}));
}

TEST(MIDIPacketListLayout, RoundTripsAndSplitsPacketsTooLongForA16BitLength) {
    const Bytes huge = counting(70'000);
    MIDIPacketList list = MIDIPacketList::fromBytes(huge, 42);
    list.add(Bytes{0xF8}, 43);
    const auto parsed = MIDIPacketList::parse(list.serialise());
    ASSERT_TRUE(parsed.has_value());
    ASSERT_EQ(parsed->packets.size(), 3u);
    EXPECT_EQ(parsed->packets[0].bytes.size(), 65'535u);
    EXPECT_EQ(parsed->packets[1].timestamp, 42u);
    Bytes joined = parsed->packets[0].bytes;
    joined.insert(joined.end(), parsed->packets[1].bytes.begin(), parsed->packets[1].bytes.end());
    EXPECT_EQ(joined, huge);
    EXPECT_EQ(parsed->packets[2], (MIDIPacket{43, {0xF8}}));
}

TEST(MIDIPacketListLayout, RefusesTruncatedDataAndIgnoresSpareBytes) {
    const Bytes layout = listOf({{0x90, 60, 100}, {0xF8}}).serialise();
    for (std::size_t size = 0; size < layout.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(MIDIPacketList::parse(std::span(layout).first(size)).has_value());
    }
    Bytes padded = layout;
    padded.resize(layout.size() + 32, 0xAA);
    EXPECT_EQ(MIDIPacketList::parse(padded), listOf({{0x90, 60, 100}, {0xF8}}));
    // A count far larger than the data is refused without reserving for it.
    EXPECT_FALSE(MIDIPacketList::parse(Bytes{0xFF, 0xFF, 0xFF, 0xFF}).has_value());
    EXPECT_EQ(MIDIPacketList::parse(Bytes{0, 0, 0, 0}), MIDIPacketList{});
}

} // namespace
} // namespace torvane
