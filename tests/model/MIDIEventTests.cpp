/*
 * Checks how message bytes become a MIDIEvent, and how the value types it is built on behave.
 * fromBytes picks the type from the first byte and fills the fields that belong to it; the others
 * stay empty. The MIDIBytes tests cover short contents held inline and long ones shared between
 * copies, and the InternedText test makes equal texts from several threads at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "model/MIDIEvent.h"

namespace torvane {
namespace {

// For bytes that make an event; an empty message gives none and must go to fromBytes directly.
MIDIEvent decode(std::initializer_list<std::uint8_t> bytes) {
    auto event = MIDIEvent::fromBytes(MIDIBytes(bytes), WallTime{});
    EXPECT_TRUE(event.has_value());
    return *event;
}

TEST(MIDIEventDecoding, ChannelMessagesFillTheirFields) {
    const auto on = decode({0x93, 60, 100});
    EXPECT_EQ(on.type, MIDIEventType::noteOn);
    // The low four bits of the status byte count channels from 0 and the field from 1, so 0x93 is
    // channel 4.
    EXPECT_EQ(on.channel(), 4);
    EXPECT_EQ(on.noteNumber(), 60);
    EXPECT_EQ(on.velocity(), 100);
    EXPECT_FALSE(on.controllerNumber().has_value());

    const auto zeroVelocity = decode({0x90, 60, 0});
    // A note on with velocity 0 is a note off by MIDI convention; the velocity stays readable as
    // 0.
    EXPECT_EQ(zeroVelocity.type, MIDIEventType::noteOff);
    EXPECT_EQ(zeroVelocity.velocity(), 0);
    EXPECT_TRUE(zeroVelocity.isNoteEvent());

    const auto poly = decode({0xA0, 61, 33});
    EXPECT_EQ(poly.type, MIDIEventType::polyAftertouch);
    EXPECT_EQ(poly.pressure(), 33);
    EXPECT_FALSE(poly.velocity().has_value());

    const auto cc = decode({0xBF, 7, 127});
    EXPECT_EQ(cc.channel(), 16);
    EXPECT_EQ(cc.controllerNumber(), 7);
    EXPECT_EQ(cc.controllerValue(), 127);

    EXPECT_EQ(decode({0xC1, 5}).programNumber(), 5);
    EXPECT_EQ(decode({0xD2, 9}).pressure(), 9);
}

TEST(MIDIEventDecoding, PitchBendIsCentredOnZero) {
    // The first data byte holds the low seven bits and the second the high seven, less 8192: 0x40
    // * 128 - 8192 = 0. Two bytes of 0x7F make 16383, hence 8191.
    EXPECT_EQ(decode({0xE0, 0x00, 0x40}).pitchBend(), 0);
    EXPECT_EQ(decode({0xE0, 0x00, 0x00}).pitchBend(), -8192);
    EXPECT_EQ(decode({0xE0, 0x7F, 0x7F}).pitchBend(), 8191);
}

TEST(MIDIEventDecoding, SystemAndStrayBytesAreUnknownWithoutFields) {
    // The last message starts with a data byte, without a status. In all three the bytes are kept
    // as they came.
    for (auto bytes : {std::vector<std::uint8_t>{0xF2, 1, 2}, {0xF6}, {0x3C, 0x40}}) {
        const auto event = *MIDIEvent::fromBytes(bytes, WallTime{});
        EXPECT_EQ(event.type, MIDIEventType::unknown);
        EXPECT_FALSE(event.channel().has_value());
        EXPECT_EQ(event.rawBytes.vector(), bytes);
    }
    EXPECT_FALSE(MIDIEvent::fromBytes(MIDIBytes{}, WallTime{}).has_value());
}

TEST(MIDIEventIdentity, EqualFieldsWithDifferentIdentifiersDiffer) {
    const auto a = decode({0x90, 60, 100});
    auto b = a;
    // A copy keeps the identifier and is equal; the identifier takes part in the comparison.
    EXPECT_EQ(a, b);
    b.id = Uuid::random();
    EXPECT_NE(a, b);
}

TEST(MIDIEventTypeRawValue, RoundTripsAndRejectsOthers) {
    for (const auto type : allMIDIEventTypes) EXPECT_EQ(midiEventTypeFromRawValue(rawValue(type)), type);
    EXPECT_FALSE(midiEventTypeFromRawValue("NoteOn").has_value());
}

TEST(MIDIBytes, LongMessagesShareStorageButCompareByContent) {
    std::vector<std::uint8_t> sysex(300, 0x11);
    sysex.front() = 0xF0;
    sysex.back() = 0xF7;
    const MIDIBytes a{std::span<const std::uint8_t>(sysex)};
    const MIDIBytes copy = a;
    // 300 bytes are too long to be held inline, so a copy points to the same storage.
    EXPECT_EQ(copy.data(), a.data());
    EXPECT_EQ(MIDIBytes(std::vector<std::uint8_t>(sysex)), a);
    EXPECT_NE(MIDIBytes({0xF8}), a);
}

TEST(MIDIBytes, InlineUpToFifteenBytesAndValueSemantics) {
    // 15 and 16 lie on either side of the inline limit, so both kinds of storage go through the
    // same copies and moves.
    for (const std::size_t size : {0u, 1u, 3u, 15u, 16u, 300u}) {
        SCOPED_TRACE(size);
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i);
        MIDIBytes original{std::span<const std::uint8_t>(bytes)};
        EXPECT_EQ(original.vector(), bytes);
        MIDIBytes copy = original;
        MIDIBytes assigned{0xF8};
        assigned = copy;
        MIDIBytes moved = std::move(copy);
        EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from value is empty
        EXPECT_EQ(moved.vector(), bytes);
        EXPECT_EQ(assigned.vector(), bytes);
        assigned = std::move(moved);
        EXPECT_EQ(assigned, original);
        // The shared storage of a long message lives on with its last copy.
        original = MIDIBytes{0x90, 0x3C, 0x40};
        // `copy` and `moved` have been moved from and `original` was overwritten, so `assigned` is
        // the last holder of the bytes.
        EXPECT_EQ(assigned.vector(), bytes);
    }
    // The length of 2 leaves the third byte out.
    EXPECT_EQ(MIDIBytes::ofShortMessage({0xC0, 0x05, 0x77}, 2).vector(), (std::vector<std::uint8_t>{0xC0, 0x05}));
}

TEST(InternedText, EqualTextsShareAHandleAcrossThreads) {
    const InternedText keys("Keystation 88 MK3 MIDI Port One");
    EXPECT_EQ(keys, "Keystation 88 MK3 MIDI Port One");
    EXPECT_EQ(keys, InternedText(std::string("Keystation 88 MK3 MIDI Port One")));
    EXPECT_NE(keys, InternedText("Pads"));
    EXPECT_FALSE(InternedText().has_value());
    EXPECT_EQ(InternedText(), std::nullopt);
    EXPECT_NE(InternedText(""), InternedText());  // an empty text is a text
    EXPECT_EQ(InternedText().value_or("Unknown"), "Unknown");

    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread appends to its own inner vector and no lock
    // is needed.
    std::vector<std::vector<InternedText>> seen(8);
    for (std::size_t t = 0; t < seen.size(); ++t) {
        threads.emplace_back([t, &seen] {
            // 7 and 600 have no common factor, so each thread meets all 600 names once, starting
            // at a different one. The same names are thus made by eight threads at the same time.
            for (int i = 0; i < 600; ++i) seen[t].emplace_back("Source " + std::to_string((i * 7 + t) % 600));
        });
    }
    for (auto& thread : threads) thread.join();
    for (std::size_t t = 0; t < seen.size(); ++t) {
        for (int i = 0; i < 600; ++i) {
            const std::string expected = "Source " + std::to_string((i * 7 + t) % 600);
            ASSERT_EQ(seen[t][static_cast<std::size_t>(i)].view(), expected);
            // Handles made in different threads must equal one made now from the same text.
            ASSERT_EQ(seen[t][static_cast<std::size_t>(i)], InternedText(expected));
        }
    }
}

} // namespace
} // namespace torvane
