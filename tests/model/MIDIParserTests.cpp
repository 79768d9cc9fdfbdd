/*
 * Feeds hand-written and random byte chunks to the parser and compares the resulting events,
 * mostly by type and bytes. Table tests go through runCases, which checks the exact event list and
 * then the general invariants, each with a parser of its own. Other tests keep one parser across
 * calls to see what it carries along: running status, an open system-exclusive message and the
 * unfinished bytes of a packet. Of the random tests, one builds traffic together with its expected
 * events, while the other checks the invariants alone, as arbitrary bytes come with no expected
 * list.
 */
#include <gtest/gtest.h>

#include <random>

#include "model/MIDIParser.h"
#include "MIDIParserInvariants.h"

namespace torvane {
namespace {

using testing::Bytes;
using Type = MIDIEventType;

// An event as the tables write it: its type and bytes.
struct Seen {
    Type type;
    Bytes bytes;
    friend bool operator==(const Seen&, const Seen&) = default;
    // GoogleTest finds this printer through the argument's type and uses it when a comparison
    // fails, so the report shows types and hex bytes.
    friend std::ostream& operator<<(std::ostream& out, const Seen& seen) {
        out << rawValue(seen.type) << '[';
        for (std::size_t i = 0; i < seen.bytes.size(); ++i) {
            if (i > 0) out << ' ';
            // The int cast keeps a byte from printing as a character, and std::dec undoes the
            // sticky hex setting for whatever is written next.
            out << std::hex << std::uppercase << int(seen.bytes[i]) << std::dec;
        }
        return out << ']';
    }
};

// The caller's parser keeps its state between chunks and after the call, and parse appends to the
// list, so the events of all chunks end up in order. No ChunkEnd is given, so an unfinished
// channel message ends with its chunk.
std::vector<MIDIEvent> parseChunks(MIDIParser& parser, const std::vector<Bytes>& chunks) {
    std::vector<MIDIEvent> events;
    for (const Bytes& chunk : chunks) parser.parse(chunk, WallTime{5.0}, events);
    return events;
}

// Drops ids and timestamps, since fresh ids would make any two runs differ.
std::vector<Seen> seen(const std::vector<MIDIEvent>& events) {
    std::vector<Seen> result;
    for (const MIDIEvent& event : events) result.push_back({event.type, event.rawBytes.vector()});
    return result;
}

// Each call starts a new parser, so running status or an open message can't pass from one table
// row to the next.
std::vector<Seen> seen(const std::vector<Bytes>& chunks) {
    MIDIParser parser;
    return seen(parseChunks(parser, chunks));
}

struct Case {
    const char* name;
    std::vector<Bytes> chunks;
    std::vector<Seen> events;
};

// checkParse parses the chunks again by itself and returns the first broken invariant as text, so
// an empty string means that all of them hold.
void runCases(std::span<const Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(seen(c.chunks), c.events);
        EXPECT_EQ(testing::checkParse(c.chunks), "");
    }
}

TEST(MIDIParser, ChannelMessagesAndRunningStatus) {
    // What a chunk's end does to an unfinished message depends on where its status came from. With
    // the status in the message, 90 3C becomes an unknown event and the later 64 is skipped. Under
    // running status the lone 3E is dropped but the status stays, so 40 50 reads as a new note and
    // not as the rest of 3E. Program changes take one data byte, so 05, 06 and 07 after a single
    // C2 make three.
    const Case cases[] = {
        {"note on, then running status", {{0x90, 0x3C, 0x64, 0x3E, 0x50}},
         {{Type::noteOn, {0x90, 0x3C, 0x64}}, {Type::noteOn, {0x90, 0x3E, 0x50}}}},
        {"velocity 0 is a note off", {{0x90, 0x3C, 0x00}}, {{Type::noteOff, {0x90, 0x3C, 0x00}}}},
        {"running status across chunks", {{0x90, 0x3C, 0x64}, {0x3E, 0x50}},
         {{Type::noteOn, {0x90, 0x3C, 0x64}}, {Type::noteOn, {0x90, 0x3E, 0x50}}}},
        {"two-byte running status", {{0xC2, 0x05, 0x06}, {0x07}},
         {{Type::programChange, {0xC2, 0x05}}, {Type::programChange, {0xC2, 0x06}}, {Type::programChange, {0xC2, 0x07}}}},
        {"message split across chunks becomes unknown, rest is skipped", {{0x90, 0x3C}, {0x64}},
         {{Type::unknown, {0x90, 0x3C}}}},
        {"lone running-status byte at chunk end is dropped, status kept", {{0x90, 0x3C, 0x64, 0x3E}, {0x40, 0x50}},
         {{Type::noteOn, {0x90, 0x3C, 0x64}}, {Type::noteOn, {0x90, 0x40, 0x50}}}},
        {"data bytes without running status are skipped", {{0x3C, 0x64, 0xB0, 0x07, 0x7F}},
         {{Type::controlChange, {0xB0, 0x07, 0x7F}}}},
        {"real-time between messages keeps running status", {{0x90, 0x3C, 0x64, 0xF8, 0x3E, 0x50}},
         {{Type::noteOn, {0x90, 0x3C, 0x64}}, {Type::realtime, {0xF8}}, {Type::noteOn, {0x90, 0x3E, 0x50}}}},
        {"every channel kind", {{0xA1, 1, 2, 0xB1, 3, 4, 0xD1, 5, 0xE1, 0, 0x40}},
         {{Type::polyAftertouch, {0xA1, 1, 2}}, {Type::controlChange, {0xB1, 3, 4}},
          {Type::channelPressure, {0xD1, 5}}, {Type::pitchBend, {0xE1, 0, 0x40}}}},
        {"empty chunk", {{}}, {}},
    };
    runCases(cases);
}

TEST(MIDIParser, SystemCommonAndUnparseableRests) {
    // Data after a system common message has no status to belong to, which is why 3E 50 after F6
    // gives nothing. F4 takes everything up to the chunk's end, even F8 and a complete note on,
    // into one event. The next chunk is read normally, but without running status, so its 3E 50 is
    // skipped.
    const Case cases[] = {
        {"system common messages are unknown and clear running status",
         {{0x90, 0x3C, 0x64, 0xF1, 0x10, 0xF2, 0x01, 0x02, 0xF3, 0x05, 0xF6, 0x3E, 0x50}},
         {{Type::noteOn, {0x90, 0x3C, 0x64}}, {Type::unknown, {0xF1, 0x10}}, {Type::unknown, {0xF2, 0x01, 0x02}},
          {Type::unknown, {0xF3, 0x05}}, {Type::unknown, {0xF6}}}},
        {"F6 alone", {{0xF6}}, {{Type::unknown, {0xF6}}}},
        {"F4 turns the rest of the chunk into one event", {{0x90, 0x3C, 0x64, 0xF4, 0x01, 0xF8, 0x90, 0x3C, 0x64}, {0x3E, 0x50}},
         {{Type::noteOn, {0x90, 0x3C, 0x64}}, {Type::unknown, {0xF4, 0x01, 0xF8, 0x90, 0x3C, 0x64}}}},
        {"F5 likewise", {{0xF5}, {0x90, 0x3C, 0x64}}, {{Type::unknown, {0xF5}}, {Type::noteOn, {0x90, 0x3C, 0x64}}}},
        {"stray F7", {{0x01, 0xF7, 0x02, 0x03}}, {{Type::unknown, {0xF7, 0x02, 0x03}}}},
        {"system common split across chunks", {{0xF2, 0x01}, {0x02}}, {{Type::unknown, {0xF2, 0x01}}}},
    };
    runCases(cases);
}

// Real-time bytes inside an unfinished message and status bytes where data was expected.
TEST(MIDIParser, InterruptedMessages) {
    // A real-time event comes out at once, hence ahead of the message around it, and its byte
    // doesn't enter that message. A new status byte discards the unfinished message without a
    // trace, unlike a chunk end, which turns it into an unknown event if it had its own status. So
    // 90 3C F8 at a chunk end gives F8 and then unknown 90 3C.
    const Case cases[] = {
        {"clock inside a note on", {{0x90, 0x3C, 0xF8, 0x64}},
         {{Type::realtime, {0xF8}}, {Type::noteOn, {0x90, 0x3C, 0x64}}}},
        {"status abandons a running-status message", {{0x90, 0x3C, 0x64, 0x3E, 0x80, 0x3C, 0x00}},
         {{Type::noteOn, {0x90, 0x3C, 0x64}}, {Type::noteOff, {0x80, 0x3C, 0x00}}}},
        {"status abandons a fresh message", {{0x90, 0x3C, 0x80, 0x3C, 0x00}}, {{Type::noteOff, {0x80, 0x3C, 0x00}}}},
        {"real-time inside a running-status message", {{0x90, 0x3C, 0x64, 0x3E, 0xFE, 0x50}},
         {{Type::noteOn, {0x90, 0x3C, 0x64}}, {Type::realtime, {0xFE}}, {Type::noteOn, {0x90, 0x3E, 0x50}}}},
        {"real-time inside system common", {{0xF2, 0x01, 0xFA, 0x02}},
         {{Type::realtime, {0xFA}}, {Type::unknown, {0xF2, 0x01, 0x02}}}},
        {"status abandons system common", {{0xF2, 0x01, 0xB0, 0x07, 0x7F}}, {{Type::controlChange, {0xB0, 0x07, 0x7F}}}},
        {"F0 abandons a message", {{0x90, 0x3C, 0xF0, 0x01, 0xF7}}, {{Type::sysex, {0xF0, 0x01, 0xF7}}}},
        {"F4 abandons a message", {{0x90, 0xF4, 0x01}}, {{Type::unknown, {0xF4, 0x01}}}},
        {"unfinished at chunk end, real-time emitted", {{0x90, 0x3C, 0xF8}, {0x64}},
         {{Type::realtime, {0xF8}}, {Type::unknown, {0x90, 0x3C}}}},
        {"unfinished running-status message dropped, real-time emitted", {{0x90, 0x3C, 0x64, 0x3E, 0xF8}, {0x40, 0x50}},
         {{Type::noteOn, {0x90, 0x3C, 0x64}}, {Type::realtime, {0xF8}}, {Type::noteOn, {0x90, 0x40, 0x50}}}},
    };
    runCases(cases);
}

TEST(MIDIParser, InterruptedNoteKeepsItsVelocity) {
    // The tables list raw bytes; this reads the decoded fields. Hex 64 is velocity 100, so the F8
    // in between has not taken its place.
    const auto events = MIDIParser().parse(Bytes{0x90, 0x3C, 0xF8, 0x64}, WallTime{});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].velocity(), 100);
    // The abandoned 3E must vanish completely: had it been kept, the note off could take it as its
    // note instead of 60.
    const auto offs = MIDIParser().parse(Bytes{0x90, 0x3C, 0x64, 0x3E, 0x80, 0x3C, 0x00}, WallTime{});
    ASSERT_EQ(offs.size(), 2u);
    EXPECT_EQ(offs[1].type, Type::noteOff);
    EXPECT_EQ(offs[1].noteNumber(), 60);
    EXPECT_EQ(offs[1].velocity(), 0);
}

TEST(MIDIParser, SystemExclusive) {
    // A message that starts and ends in one chunk is taken as it stands, F8 included. Once it is
    // left open, later chunks are treated differently: real-time bytes leave at once as events and
    // don't enter the buffer, while other status bytes, even F0, are stored until F7 completes the
    // message.
    const Case cases[] = {
        {"whole", {{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}, {{Type::sysex, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}}},
        {"split", {{0xF0, 0x7E, 0x7F}, {0x09, 0x01, 0xF7}}, {{Type::sysex, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}}},
        {"split in three, F7 alone", {{0xF0, 0x01}, {0x02}, {0xF7, 0x90, 0x3C, 0x64}},
         {{Type::sysex, {0xF0, 0x01, 0x02, 0xF7}}, {Type::noteOn, {0x90, 0x3C, 0x64}}}},
        {"whole keeps real-time bytes inside", {{0xF0, 0x01, 0xF8, 0x02, 0xF7}}, {{Type::sysex, {0xF0, 0x01, 0xF8, 0x02, 0xF7}}}},
        {"split emits real-time bytes at once", {{0xF0, 0x01}, {0xF8, 0x02, 0xF7}},
         {{Type::realtime, {0xF8}}, {Type::sysex, {0xF0, 0x01, 0x02, 0xF7}}}},
        {"open message takes status bytes and F0", {{0xF0, 0x01}, {0x90, 0xF0, 0x02, 0xF7}},
         {{Type::sysex, {0xF0, 0x01, 0x90, 0xF0, 0x02, 0xF7}}}},
        {"clears running status", {{0x90, 0x3C, 0x64, 0xF0, 0x01, 0xF7, 0x3E, 0x50}},
         {{Type::noteOn, {0x90, 0x3C, 0x64}}, {Type::sysex, {0xF0, 0x01, 0xF7}}}},
        {"two in one chunk", {{0xF0, 0x01, 0xF7, 0xF0, 0x02, 0xF7}},
         {{Type::sysex, {0xF0, 0x01, 0xF7}}, {Type::sysex, {0xF0, 0x02, 0xF7}}}},
    };
    runCases(cases);
}

TEST(MIDIParser, ResetForgetsRunningStatusAndOpenMessage) {
    MIDIParser parser;
    parseChunks(parser, {{0x90, 0x3C, 0x64}, {0xF0, 0x01, 0x02}});
    EXPECT_EQ(parser.openSysExSize(), 3u);
    parser.reset();
    EXPECT_EQ(parser.openSysExSize(), 0u);
    EXPECT_EQ(parser.runningStatus(), std::nullopt);
    // Without the reset, 03 F7 would complete the open message as F0 01 02 03 F7. After it, 03 is
    // data without a status and is skipped, and F7 is a stray that takes the rest of the chunk.
    EXPECT_EQ(seen(parseChunks(parser, {{0x03, 0xF7, 0x3E, 0x50}})), (std::vector<Seen>{{Type::unknown, {0xF7, 0x3E, 0x50}}}));
}

TEST(MIDIParser, EventsGetFreshIdsAndTheGivenTime) {
    MIDIParser parser;
    // F0 F7 is a complete system-exclusive message with no data, so this one call yields three
    // kinds of event.
    const auto events = parser.parse(Bytes{0x90, 0x3C, 0x64, 0xF8, 0xF0, 0xF7}, WallTime{123.5});
    ASSERT_EQ(events.size(), 3u);
    for (const MIDIEvent& event : events) EXPECT_EQ(event.timestamp, WallTime{123.5});
    EXPECT_NE(events[0].id, events[1].id);
    EXPECT_NE(events[1].id, events[2].id);
}

// The limits of an open system-exclusive message, at 1 MiB.
TEST(MIDIParser, SystemExclusiveSizeLimits) {
    constexpr std::size_t limit = MIDIParser::maxSysExSize;
    const auto open = [](std::size_t size) {  // F0 and data bytes, `size` in all
        Bytes bytes(size, 0x11);
        bytes[0] = 0xF0;
        return bytes;
    };
    const auto data = [](std::size_t size) { return Bytes(size, 0x22); };
    // `size` counts F0 and F7, so it must be at least 2.
    const auto sysexOf = [](std::size_t size) {
        Bytes bytes(size, 0x11);
        bytes[0] = 0xF0;
        bytes[size - 1] = 0xF7;
        return bytes;
    };
    struct LimitCase {
        const char* name;
        std::vector<Bytes> chunks;
        // Bytes still buffered after the last chunk; 0 means that no message is open.
        std::size_t openAfter;
        std::vector<std::size_t> sysexSizes;  // sizes of the sysex events, in order
        std::vector<Seen> otherEvents;
    };
    // The limit counts F0 and F7. With limit - 1 bytes open, F7 makes exactly the limit and the
    // message completes; with the limit already reached, F7 is one too many and goes with the
    // discarded message instead of coming back as a stray. With limit - 10 open and 20 more, the
    // 11th byte discards the message, the other nine are skipped as data without a status, and the
    // F7 of the next chunk is a stray.
    const LimitCase cases[] = {
        {"tail of exactly the limit opens", {open(limit)}, limit, {}, {}},
        {"tail one past the limit is dropped", {open(limit + 1), {0x01, 0xF7, 0x02}}, 0, {}, {{Type::unknown, {0xF7, 0x02}}}},
        {"message of exactly the limit completes", {open(limit - 1), {0xF7}}, 0, {limit}, {}},
        {"one more byte discards it, F7 included", {open(limit), {0xF7, 0x90, 0x3C, 0x64}}, 0, {},
         {{Type::noteOn, {0x90, 0x3C, 0x64}}}},
        {"growing past the limit discards, the rest is read afresh",
         {open(limit - 10), data(20), {0xF7}}, 0, {}, {{Type::unknown, {0xF7}}}},
        {"real-time bytes pass a full buffer", {open(limit), {0xF8}}, limit, {}, {{Type::realtime, {0xF8}}}},
        {"a message ending in its chunk has no limit", {sysexOf(limit + 100)}, 0, {limit + 100}, {}},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        MIDIParser parser;
        const auto events = parseChunks(parser, c.chunks);
        EXPECT_EQ(parser.openSysExSize(), c.openAfter);
        std::vector<std::size_t> sysexSizes;
        std::vector<Seen> others;
        for (const MIDIEvent& event : events) {
            if (event.type == Type::sysex) sysexSizes.push_back(event.rawBytes.size());
            else others.push_back({event.type, event.rawBytes.vector()});
        }
        EXPECT_EQ(sysexSizes, c.sysexSizes);
        EXPECT_EQ(others, c.otherEvents);
    }
}

TEST(MIDIParser, LongMessageInSmallChunksArrivesWhole) {
    Bytes message(300'000);
    // Every filler value stays below 80 hex, so none is taken for a status or pulled out as
    // real-time, and the repeating count from 0 to 127 reveals lost, doubled or swapped bytes.
    for (std::size_t i = 0; i < message.size(); ++i) message[i] = static_cast<std::uint8_t>(i % 0x80);
    message.front() = 0xF0;
    message.back() = 0xF7;
    for (std::size_t chunkSize : {1u, 7u, 256u, 4096u}) {
        SCOPED_TRACE(chunkSize);
        MIDIParser parser;
        std::vector<MIDIEvent> events;
        // The last chunk is cut to what is left: 300000 bytes in chunks of 7 end with a single
        // byte. No chunk needs a continuing mark, as an open system-exclusive message outlives its
        // chunk anyway.
        for (std::size_t at = 0; at < message.size(); at += chunkSize)
            parser.parse(std::span(message).subspan(at, std::min(chunkSize, message.size() - at)), WallTime{}, events);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].rawBytes.vector(), message);
    }
}

// A packet handed over in chunks (all but the last marked as continuing it) reads exactly as the
// whole packet does: messages straddling a chunk boundary stay whole, and the packet's end is where
// an unfinished message ends.
TEST(MIDIParser, PacketInContinuingChunksReadsAsTheWholePacket) {
    // One status and 150 pairs make 301 bytes. The velocity 1 + i % 127 stays within 1 to 127, as
    // a 0 would turn the note on into a note off.
    auto runningStatusNotes = [] {
        Bytes packet{0x90};
        for (int i = 0; i < 150; ++i) packet.insert(packet.end(), {std::uint8_t(i % 128), std::uint8_t(1 + i % 127)});
        return packet;
    };
    auto notesWithStatus = [] {
        Bytes packet;
        for (int i = 0; i < 100; ++i) packet.insert(packet.end(), {0x91, std::uint8_t(i), 0x40});
        return packet;
    };
    // 602 bytes in all, which chunks of 256 split into 256, 256 and 90; the program change lies in
    // the third.
    auto sysExOverThreeArrays = [] {
        Bytes packet(600, 0x11);
        packet.front() = 0xF0;
        packet.back() = 0xF7;
        packet.push_back(0xC2);
        packet.push_back(0x05);
        return packet;
    };
    auto endsUnfinished = [&] {
        Bytes packet = notesWithStatus();
        packet.insert(packet.end(), {0x92, 0x3C});  // 302 bytes, the last message cut by the packet's end
        return packet;
    };
    // 255 bytes are 85 whole notes, so F4 is the last byte of the first 256-byte chunk and the
    // five bytes after it fall in the next. They must still join one event, the 86th.
    auto unparseableTail = [&] {
        Bytes packet = notesWithStatus();
        packet.resize(255);
        packet.insert(packet.end(), {0xF4, 0x01, 0x02, 0x90, 0x3C, 0x40});
        return packet;
    };
    const struct {
        const char* name;
        Bytes packet;
        // Counted by hand, because the expected list comes from the parser itself: an error common
        // to whole and split parsing could otherwise pass.
        std::size_t events;
    } cases[] = {
        {"a note status and 150 note/velocity pairs", runningStatusNotes(), 150},
        {"a status on every message", notesWithStatus(), 100},
        {"a system-exclusive message over three arrays, then a program change", sysExOverThreeArrays(), 2},
        {"the packet ends inside a message", endsUnfinished(), 101},
        {"an unparseable tail across the boundary", unparseableTail(), 86},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MIDIParser whole;
        const auto expected = seen(whole.parse(c.packet, WallTime{}));
        EXPECT_EQ(expected.size(), c.events);
        for (std::size_t chunkSize : {1u, 2u, 3u, 100u, 256u}) {
            SCOPED_TRACE(chunkSize);
            MIDIParser parser;
            std::vector<MIDIEvent> events;
            const std::span<const std::uint8_t> bytes(c.packet);
            for (std::size_t at = 0; at < bytes.size(); at += chunkSize) {
                const std::size_t length = std::min(chunkSize, bytes.size() - at);
                // The chunk that reaches the packet's end is the one marked so. Marking an earlier
                // one would cut a straddling message there, turning it into an unknown event or
                // dropping it.
                parser.parse(bytes.subspan(at, length), WallTime{}, events,
                             at + length == bytes.size() ? MIDIParser::ChunkEnd::endsPacket
                                                         : MIDIParser::ChunkEnd::continuesPacket);
            }
            EXPECT_EQ(seen(events), expected);
            // The next packet starts clean: nothing unfinished leaks into it.
            EXPECT_EQ(seen(parser.parse(Bytes{0x80, 0x3C, 0x00}, WallTime{})), (std::vector<Seen>{{Type::noteOff, {0x80, 0x3C, 0x00}}}));
        }
    }
    // The repro: from the 127th event on, the split packet used to read one byte off.
    MIDIParser parser;
    const Bytes packet = runningStatusNotes();
    const auto events = seen(parser.parse(packet, WallTime{}));
    // In 256-byte chunks the first holds the status and 255 data bytes: 127 pairs and the note of
    // the next one. That next event has index 127, with note 127 and velocity 1 + 127 % 127 = 1.
    EXPECT_EQ(events[127], (Seen{Type::noteOn, {0x90, 127, 1}}));
}

// Well-formed traffic with real-time bytes anywhere outside system-exclusive messages gives exactly
// its messages, whether or not it uses running status.
TEST(MIDIParserRandom, WellFormedTrafficWithRealtimeInterleaved) {
    // Fixed seeds make a failure repeatable, as std::mt19937 gives the same numbers on every
    // platform.
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto below = [&random](int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); };
        const auto dataByte = [&] { return static_cast<std::uint8_t>(below(0x80)); };
        Bytes stream;
        std::vector<Seen> expected;
        int running = -1;  // the running status, -1 for none
        // The byte joins `expected` right away, while the message around it is added after its
        // last byte; that is the order in which the parser emits them.
        const auto maybeRealtime = [&] {
            if (below(4) == 0) {
                const std::uint8_t rt = static_cast<std::uint8_t>(0xF8 + below(8));
                stream.push_back(rt);
                expected.push_back({Type::realtime, {rt}});
            }
        };
        for (int m = 0; m < 200; ++m) {
            const int kind = below(10);
            if (kind < 7) {
                const std::uint8_t status = static_cast<std::uint8_t>(0x80 + below(0x70));
                // C0 to DF, program change and channel pressure, carry one data byte: D5 & E0 is
                // C0, while B5 & E0 is A0.
                const std::size_t length = (status & 0xE0) == 0xC0 ? 2 : 3;
                Bytes message{status};
                for (std::size_t i = 1; i < length; ++i) message.push_back(dataByte());
                // The status may be left out just when the last one was the same and nothing has
                // cleared it since. The expected message keeps it in either case, as the parser
                // puts it back.
                const bool useRunning = running == status && below(2) == 0;
                if (!useRunning) stream.push_back(status);
                for (std::size_t i = 1; i < length; ++i) {
                    maybeRealtime();
                    stream.push_back(message[i]);
                }
                // The type comes from fromBytes because a random velocity of 0 makes a 9n message
                // a note off.
                expected.push_back({MIDIEvent::fromBytes(message, WallTime{})->type, message});
                running = status;
            } else if (kind < 9) {
                // F4 and F5 are absent, as either would take the rest of the stream into one
                // event.
                const std::uint8_t status = std::array<std::uint8_t, 4>{0xF1, 0xF2, 0xF3, 0xF6}[below(4)];
                const std::size_t length = status == 0xF6 ? 1 : status == 0xF2 ? 3 : 2;
                Bytes message{status};
                stream.push_back(status);
                for (std::size_t i = 1; i < length; ++i) {
                    maybeRealtime();
                    message.push_back(dataByte());
                    stream.push_back(message.back());
                }
                expected.push_back({Type::unknown, message});
                running = -1;
            } else {
                // No real-time bytes go inside, since a message that is whole in its chunk keeps
                // them and they would not come out as events.
                Bytes message{0xF0};
                for (int i = below(20); i > 0; --i) message.push_back(dataByte());
                message.push_back(0xF7);
                stream.insert(stream.end(), message.begin(), message.end());
                expected.push_back({Type::sysex, message});
                running = -1;
            }
            maybeRealtime();
        }
        // The whole stream is one chunk, so no message is cut by a chunk end.
        EXPECT_EQ(seen(std::vector<Bytes>{stream}), expected);
    }
}

// Any bytes in any chunking: no crash, the open buffer within its limit, events well formed and
// taken in order from the input.
TEST(MIDIParserRandom, ArbitraryBytesInArbitraryChunkings) {
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto below = [&random](std::uint32_t n) { return random() % n; };
        // Mostly data bytes, with status, real-time and system-exclusive bytes often enough to
        // interrupt everything. Some seeds make long streams of almost only data bytes, so open
        // system-exclusive messages run into their limit.
        const auto anyByte = [&]() -> std::uint8_t {
            // Shares of 100: 55 data, 25 channel status, 8 spread over F0 to FF, then 4 each of
            // F0, F7 and real-time.
            const std::uint32_t pick = below(100);
            if (pick < 55) return static_cast<std::uint8_t>(below(0x80));
            if (pick < 80) return static_cast<std::uint8_t>(0x80 + below(0x70));
            if (pick < 88) return static_cast<std::uint8_t>(0xF0 + below(16));
            if (pick < 92) return 0xF0;
            if (pick < 96) return 0xF7;
            return static_cast<std::uint8_t>(0xF8 + below(8));
        };
        const bool longSysEx = seed % 50 == 0;
        // Long streams have at least 1,100,000 bytes, above the limit of 1,048,576. The others
        // have 0 to 3999, so an empty input is possible too.
        Bytes stream(longSysEx ? 1'100'000 + below(100'000) : below(4000));
        // In a long stream about one byte in 100,000 comes from the full mix, some eleven in all,
        // and few of those are the F7 that would close the message.
        for (auto& byte : stream)
            byte = longSysEx && below(100'000) != 0 ? static_cast<std::uint8_t>(below(0x80)) : anyByte();
        // Opens a message at the very start; without it the data would mostly be skipped for want
        // of a status.
        if (longSysEx) stream[0] = 0xF0;
        for (int chunking = 0; chunking < 6; ++chunking) {
            SCOPED_TRACE(chunking);
            if (longSysEx && (chunking == 1 || chunking == 3)) continue;  // a million tiny chunks add nothing
            std::vector<Bytes> chunks;
            std::size_t at = 0;
            while (at < stream.size()) {
                // Chunkings 4 and 5 share a rule but draw new lengths, up to 399, so their
                // boundaries differ. A drawn length of 0 adds an empty chunk, and the loop goes on
                // to another draw.
                std::size_t length = chunking == 0   ? stream.size()
                                     : chunking == 1 ? 1
                                     : chunking == 2 ? 256
                                                     : below(chunking == 3 ? 8 : 400);
                length = std::min(length, stream.size() - at);
                chunks.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(at),
                                    stream.begin() + static_cast<std::ptrdiff_t>(at + length));
                at += length;
            }
            ASSERT_EQ(testing::checkParse(chunks), "");
        }
    }
}

} // namespace
} // namespace torvane
