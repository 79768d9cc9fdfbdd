/*
 * Pins the exact strings that the event text functions produce, so a change in wording, rounding
 * or spacing fails a row. Events are built either by decoding real bytes or by setting a type
 * alone, which leaves the bytes and values absent and brings out the placeholder texts. Tables of
 * events and expected strings then run through the long, compact, note-list, monitor and hex
 * forms. Pitch bends also take a display range, since the same bend reads differently under each.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CommaLocale.h"
#include "model/MIDIEventText.h"

namespace torvane {
namespace {

using R = PitchBendDisplayRange;

// A failed decode is reported without ending the test: EXPECT_TRUE records it, and value_or
// supplies a default event, so an empty optional is never dereferenced.
MIDIEvent decode(std::vector<std::uint8_t> bytes) {
    auto event = MIDIEvent::fromBytes(MIDIBytes(std::move(bytes)), WallTime{});
    EXPECT_TRUE(event.has_value());
    return event.value_or(MIDIEvent{});
}

// The parser gives real-time and system-exclusive messages their types; decoding alone does not.
MIDIEvent systemEvent(MIDIEventType type, std::vector<std::uint8_t> bytes) {
    MIDIEvent event = decode(std::move(bytes));
    event.type = type;
    return event;
}

// An event with a type but no raw bytes, for checking what the texts show when a value is missing,
// such as "Pitch Bend --".
MIDIEvent ofType(MIDIEventType type) {
    MIDIEvent event;
    event.type = type;
    return event;
}

TEST(NoteName, SharpsAndOctaveFromMinusOne) {
    // The octave is number / 12 - 1 and the remainder picks the name: 61 / 12 is 5 with remainder
    // 1, giving C#4, and 127 / 12 is 10 with remainder 7, giving G9.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "C-1"}, {59, "B3"}, {60, "C4"}, {61, "C#4"}, {70, "A#4"}, {127, "G9"},
    };
    for (const auto& [number, name] : cases) EXPECT_EQ(noteName(number), name) << number;
}

TEST(RealtimeName, ByFirstByte) {
    const std::pair<std::uint8_t, std::optional<std::string_view>> cases[] = {
        {0xF8, "Clock"},        {0xF9, std::nullopt}, {0xFA, "Start"}, {0xFB, "Continue"},
        {0xFC, "Stop"},         {0xFD, std::nullopt}, {0xFE, "Active Sense"},
        {0xFF, "Reset"},        {0xF7, std::nullopt}, {0x90, std::nullopt},
    };
    for (const auto& [byte, name] : cases) {
        // The type stays realtime in every row, so the rows for F7 and 90 show that the name
        // depends on the byte itself.
        MIDIEvent event = ofType(MIDIEventType::realtime);
        event.rawBytes = MIDIBytes{byte};
        EXPECT_EQ(realtimeName(event), name) << int(byte);
    }
    EXPECT_FALSE(realtimeName(ofType(MIDIEventType::realtime)).has_value());
}

struct TextCase {
    MIDIEvent event;
    const char* human;
    const char* compact;
    const char* compactNote;
};

// The long, compact and compact-note texts of every kind of event, with a two-semitone source.
TEST(EventTexts, EveryTypeInItsThreeForms) {
    // A missing note reads "--", while a missing velocity reads 0.
    MIDIEvent noteOnWithoutFields = ofType(MIDIEventType::noteOn);

    // In the bend rows, 7F 7F is 127 + 127 * 128 = 16383; less the centre 8192 that is 8191, which
    // rounds to +2.0 of two semitones. 00 30 is 6144, or -2048 from the centre, a quarter of the
    // range downward: half a semitone, shown as -50 ct. The sustain rows sit on both sides of the
    // switch point, 64 reading On and 63 Off.
    const TextCase cases[] = {
        {decode({0x90, 0x3C, 0x64}), "Note On C4 Vel 100", "Note On C4 Vel 100", "On C4 V100"},
        {decode({0x80, 0x3C, 0x40}), "Note Off C4 Vel 64", "Note Off C4 Vel 64", "Off C4 V64"},
        {decode({0x90, 0x3C, 0x00}), "Note Off C4", "Note Off C4", "Off C4"},
        {noteOnWithoutFields, "Note On -- Vel 0", "Note On -- Vel 0", "On -- V0"},
        {decode({0xB0, 0x07, 0x64}), "CC07 Volume 100", "CC07 100", "CC07 Volume 100"},
        {decode({0xB0, 0x01, 0x40}), "CC01 Modulation 64", "CC01 64", "CC01 Modulation 64"},
        {decode({0xB0, 0x05, 0x00}), "CC05 Portamento Time 0", "CC05 0", "CC05 Portamento Time 0"},
        {decode({0xB0, 0x40, 0x40}), "CC64 Sustain On", "CC64 On", "CC64 Sustain On"},
        {decode({0xB0, 0x40, 0x3F}), "CC64 Sustain Off", "CC64 Off", "CC64 Sustain Off"},
        {decode({0xB0, 0x78, 0x00}), "CC120 All Sound Off 0", "CC120 0", "CC120 All Sound Off 0"},
        {decode({0xE0, 0x7F, 0x7F}), "Pitch Bend +2.0 st", "Pitch Bend +2.0 st", "Pitch Bend +2.0 st"},
        {decode({0xE0, 0x00, 0x30}), "Pitch Bend -50 ct", "Pitch Bend -50 ct", "Pitch Bend -50 ct"},
        {ofType(MIDIEventType::pitchBend), "Pitch Bend --", "Pitch Bend --", "Pitch Bend --"},
        {decode({0xA0, 0x3A, 0x2D}), "Poly AT A#3 45", "Poly AT A#3 45", "Poly AT A#3 45"},
        {decode({0xD0, 0x28}), "Channel Pressure 40", "Ch Pressure 40", "Channel Pressure 40"},
        {decode({0xC0, 0x0C}), "Program Change 12", "PC 12", "Program Change 12"},
        {systemEvent(MIDIEventType::realtime, {0xF8}), "Clock", "Clock", "Clock"},
        {systemEvent(MIDIEventType::realtime, {0xFE}), "Active Sense", "Active Sense", "Active Sense"},
        {systemEvent(MIDIEventType::realtime, {0xF9}), "Realtime", "Realtime", "Realtime"},
        {systemEvent(MIDIEventType::realtime, {0xFD}), "Realtime", "Realtime", "Realtime"},
        {systemEvent(MIDIEventType::sysex, {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}), "SysEx 6 bytes", "SysEx 6 bytes",
         "SysEx 6 bytes"},
        {decode({0xF2, 0x10, 0x20}), "Unknown F2 10 20", "F2 10 20", "Unknown F2 10 20"},
        {ofType(MIDIEventType::unknown), "Unknown", "Unknown", "Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.human);
        EXPECT_EQ(humanReadableText(c.event, R::semitones2), c.human);
        EXPECT_EQ(compactText(c.event, R::semitones2), c.compact);
        EXPECT_EQ(compactNoteText(c.event), c.compactNote);
    }
    // Controller numbers no message can carry, as views holding values may show them.
    EXPECT_EQ(controllerText(200, 5), "CC200 Poly On 5");
    EXPECT_EQ(compactControllerText(200, 5), "CC200 5");
    // The label keeps the number as given, while the name is that of the nearest valid controller:
    // 127 Poly On for 200, and 0 Bank Select for -5.
    EXPECT_EQ(controllerText(-5, 5), "CC-5 Bank Select 5");
    EXPECT_EQ(compactControllerText(-5, 5), "CC-5 5");
}

// The plugin's monitor lists: shorter words, bytes of a system-exclusive message as "b", and a
// real-time byte without a name read as a clock.
TEST(EventTexts, CompactMonitorTextOfEveryType) {
    // Rows without bytes differ by type: a control change falls back to controller 0 and value 0,
    // a bend to "--", and an unknown event to an empty string where the longer forms say
    // "Unknown".
    const std::pair<MIDIEvent, const char*> cases[] = {
        {decode({0x90, 0x3C, 0x64}), "On C4 V100"},
        {decode({0x80, 0x3C, 0x40}), "Off C4 V64"},
        {decode({0xB0, 0x40, 0x3F}), "CC64 Off"},
        {decode({0xB0, 0x40, 0x40}), "CC64 On"},
        {decode({0xB0, 0x07, 0x64}), "CC07 100"},
        {ofType(MIDIEventType::controlChange), "CC00 0"},
        {decode({0xE0, 0x7F, 0x7F}), "Bend +2.0 st"},
        {ofType(MIDIEventType::pitchBend), "Bend --"},
        {decode({0xA0, 0x3A, 0x2D}), "Poly AT A#3 45"},
        {ofType(MIDIEventType::polyAftertouch), "Poly AT -- 0"},
        {decode({0xD0, 0x28}), "Pressure 40"},
        {decode({0xC0, 0x0C}), "PC 12"},
        {systemEvent(MIDIEventType::realtime, {0xFA}), "Start"},
        {systemEvent(MIDIEventType::realtime, {0xF9}), "Clock"},
        {systemEvent(MIDIEventType::sysex, {0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0xF7}), "SysEx 12b"},
        {decode({0xF2, 0x10, 0x20}), "F2 10 20"},
        {ofType(MIDIEventType::unknown), ""},
    };
    for (const auto& [event, text] : cases) EXPECT_EQ(compactMonitorText(event, R::semitones2), text);
    EXPECT_EQ(compactMonitorText(decode({0xE0, 0x7F, 0x7F}), R::noBends), "Bend PB 0");
    // 00 60 is 96 * 128 - 8192 = 4096, half of the upward range, so 48 semitones give +24, written
    // without a decimal.
    EXPECT_EQ(compactMonitorText(decode({0xE0, 0x00, 0x60}), R::semitones48), "Bend +24 st");
}

TEST(EventTexts, PitchBendFollowsTheSourceRange) {
    // Sizes below one semitone are written in cents, and -1 of 8192 rounds to "0 ct" with no minus
    // sign. Bends beyond the 14-bit range are held at its ends, so 20000 with four semitones reads
    // +4.0 st. A missing bend reads "--" even with noBends.
    const struct {
        std::optional<std::int64_t> bend;
        R range;
        const char* text;
    } cases[] = {
        {0, R::noBends, "PB 0"},        {8191, R::noBends, "PB 0"},     {-8192, R::noBends, "PB 0"},
        {std::nullopt, R::noBends, "--"}, {4096, R::semitones48, "+24 st"}, {4096, R::semitones1, "+50 ct"},
        {-8192, R::semitones2, "-2.0 st"}, {0, R::semitones12, "0 ct"},   {-1, R::semitones1, "0 ct"},
        {20000, R::semitones4, "+4.0 st"}, {-20000, R::semitones48, "-48 st"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pitchBendValueText(c.bend, c.range), c.text) << rawValue(c.range);
        // The same from an event, for the bends a message can carry.
        if (c.bend && (*c.bend < -8192 || *c.bend > 8191)) continue;
        MIDIEvent event = ofType(MIDIEventType::pitchBend);
        if (c.bend) {
            // Splits the bend into two 7-bit bytes, low part first: 4096 + 8192 = 12288 gives 00
            // and 60. The skip above is needed because 20000 + 8192 = 28192 would make a high byte
            // of 220, which is no data byte.
            const auto raw = static_cast<std::uint16_t>(*c.bend + 8192);
            event.rawBytes = MIDIBytes{0xE0, static_cast<std::uint8_t>(raw & 0x7F), static_cast<std::uint8_t>(raw >> 7)};
        }
        EXPECT_EQ(pitchBendValueText(event, c.range), c.text) << rawValue(c.range);
        EXPECT_EQ(humanReadableText(event, c.range), std::string("Pitch Bend ") + c.text);
    }
    // The channel note lists always read bends with two semitones.
    EXPECT_EQ(compactNoteText(decode({0xE0, 0x00, 0x60})), "Pitch Bend +1.0 st");
}

// A 9n message with velocity 0 decodes as a note off but has no release velocity to show, so its
// suffix is empty; an 8n message shows its velocity even when that is 0. The caller supplies the
// label in front of the number.
TEST(EventTexts, NoteOffVelocityOnlyForAnEightNMessage) {
    EXPECT_EQ(noteOffVelocitySuffix(decode({0x85, 0x3C, 0x00}), " Vel "), " Vel 0");
    EXPECT_EQ(noteOffVelocitySuffix(decode({0x95, 0x3C, 0x00}), " Vel "), "");
    EXPECT_EQ(noteOffVelocitySuffix(decode({0x95, 0x3C, 0x10}), " Vel "), "");  // a note-on
    EXPECT_EQ(noteOffVelocitySuffix(ofType(MIDIEventType::noteOff), " V"), "");  // no bytes, no velocity
}

TEST(EventTexts, HexTextAndDisplayModes) {
    const MIDIEvent noteOn = decode({0x90, 0x3C, 0x64});
    EXPECT_EQ(rawHexText(noteOn), "90 3C 64");
    EXPECT_EQ(rawHexText(ofType(MIDIEventType::unknown)), "");
    EXPECT_EQ(rawHexText(decode({0xF0, 0x00, 0xAB, 0xF7})), "F0 00 AB F7");
    EXPECT_EQ(displayText(noteOn, MIDIDisplayMode::humanReadable, R::semitones2), "Note On C4 Vel 100");
    EXPECT_EQ(displayText(noteOn, MIDIDisplayMode::rawHex, R::semitones2), "90 3C 64");
    // The hybrid form is the readable text, four spaces and the hex in brackets.
    EXPECT_EQ(displayText(noteOn, MIDIDisplayMode::hybrid, R::semitones2), "Note On C4 Vel 100    [90 3C 64]");
    EXPECT_EQ(displayText(decode({0xE0, 0x00, 0x60}), MIDIDisplayMode::hybrid, R::noBends),
              "Pitch Bend PB 0    [E0 00 60]");
}

TEST(EventTexts, LongSysexHexText) {
    std::vector<std::uint8_t> bytes(300, 0x11);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    const MIDIEvent sysex = systemEvent(MIDIEventType::sysex, bytes);
    EXPECT_EQ(humanReadableText(sysex, R::semitones2), "SysEx 300 bytes");
    const std::string hex = rawHexText(sysex);
    // Two digits and a space per byte, less the space after the last one: 899 characters, so
    // nothing is cut from a long message.
    EXPECT_EQ(hex.size(), 300u * 3 - 1);
    EXPECT_EQ(hex.substr(0, 6), "F0 11 ");
    EXPECT_EQ(hex.substr(hex.size() - 5), "11 F7");
}

TEST(EventTexts, IndependentOfADecimalCommaLocale) {
    testing::CommaLocale comma;
    // Without such a locale the comparisons would pass whatever the code does with locales, so the
    // test is skipped instead.
    if (!comma.active()) GTEST_SKIP() << "a locale with a decimal comma is not available on this machine";
    EXPECT_EQ(controllerText(7, 1234567), "CC07 Volume 1234567");
    EXPECT_EQ(humanReadableText(decode({0xE0, 0x7F, 0x7F}), R::semitones2), "Pitch Bend +2.0 st");
    // 00 50 is 80 * 128 - 8192 = 2048, a quarter of eight semitones.
    EXPECT_EQ(compactText(decode({0xE0, 0x00, 0x50}), R::semitones8), "Pitch Bend +2.0 st");
}

} // namespace
} // namespace torvane
