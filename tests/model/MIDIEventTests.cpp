#include <gtest/gtest.h>

#include "model/MIDIEvent.h"

namespace torvane {
namespace {

MIDIEvent decode(std::initializer_list<std::uint8_t> bytes) {
    auto event = MIDIEvent::fromBytes(MIDIBytes(bytes), WallTime{});
    EXPECT_TRUE(event.has_value());
    return *event;
}

TEST(MIDIEventDecoding, ChannelMessagesFillTheirFields) {
    const auto on = decode({0x93, 60, 100});
    EXPECT_EQ(on.type, MIDIEventType::noteOn);
    EXPECT_EQ(on.channel(), 4);
    EXPECT_EQ(on.noteNumber(), 60);
    EXPECT_EQ(on.velocity(), 100);
    EXPECT_FALSE(on.controllerNumber().has_value());

    const auto zeroVelocity = decode({0x90, 60, 0});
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
    EXPECT_EQ(decode({0xE0, 0x00, 0x40}).pitchBend(), 0);
    EXPECT_EQ(decode({0xE0, 0x00, 0x00}).pitchBend(), -8192);
    EXPECT_EQ(decode({0xE0, 0x7F, 0x7F}).pitchBend(), 8191);
}

TEST(MIDIEventDecoding, SystemAndStrayBytesAreUnknownWithoutFields) {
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
    EXPECT_EQ(copy.data(), a.data());
    EXPECT_EQ(MIDIBytes(std::vector<std::uint8_t>(sysex)), a);
    EXPECT_NE(MIDIBytes({0xF8}), a);
}

} // namespace
} // namespace torvane
