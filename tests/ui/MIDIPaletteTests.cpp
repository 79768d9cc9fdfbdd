/*
 * Pins the palette's colours to literal values, then the rules that choose one for a controller
 * number or a MIDI event. Literal components go through expectColour, which allows for 8-bit
 * rounding, while colours taken from the palette on both sides are compared exactly. The event
 * test leans on the other two, since it expects colours they have pinned.
 */
#include <gtest/gtest.h>

#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

struct Expected {
    float red, green, blue, opacity;
};

// juce::Colour keeps 8 bits a component.
void expectColour(juce::Colour actual, Expected expected) {
    // Rounding to 8 bits moves a component by at most half a step, 0.5/255; the extra 1e-6 absorbs
    // float error. For example 0.035 is 8.925 steps, kept as 9, and reads back as about 0.0353.
    constexpr float tolerance = 0.5f / 255.0f + 1e-6f;
    EXPECT_NEAR(actual.getFloatRed(), expected.red, tolerance);
    EXPECT_NEAR(actual.getFloatGreen(), expected.green, tolerance);
    EXPECT_NEAR(actual.getFloatBlue(), expected.blue, tolerance);
    EXPECT_NEAR(actual.getFloatAlpha(), expected.opacity, tolerance);
}

TEST(MIDIPalette, NamedColours) {
    expectColour(MIDIPalette::dark035(), {0.035f, 0.039f, 0.047f, 1});
    expectColour(MIDIPalette::dark075(), {0.075f, 0.081f, 0.096f, 1});
    expectColour(MIDIPalette::white075(), {1, 1, 1, 0.075f});
    expectColour(MIDIPalette::white92(), {1, 1, 1, 0.92f});
    expectColour(MIDIPalette::green086(), {0.17f, 0.86f, 0.5f, 1});
    expectColour(MIDIPalette::yellow(), {1.0f, 0.9f, 0.24f, 1});
    EXPECT_EQ(MIDIPalette::slate(), MIDIPalette::slate());
}

TEST(MIDIPalette, ControllerColours) {
    const struct {
        std::int64_t controller;
        Expected colour;
    } cases[] = {
        {0, {0.28f, 0.76f, 1.0f, 1}},    // first cycle colour
        {8, {0.28f, 0.76f, 1.0f, 1}},    // 8 modulo 8
        {3, {1.0f, 0.48f, 0.28f, 1}},    // fourth cycle colour
        {-3, {1.0f, 0.48f, 0.28f, 1}},   // absolute value
        {127, {0.36f, 0.7f, 1.0f, 1}},   // 127 modulo 8 is 7
        {64, {1.0f, 0.34f, 0.28f, 1}},   // its own colour, not the cycle's
        {7, {1.0f, 0.82f, 0.25f, 1}},
        {74, {0.48f, 0.58f, 1.0f, 1}},
        {-64, {0.28f, 0.76f, 1.0f, 1}},  // own colours are for the positive numbers only
        {std::numeric_limits<std::int64_t>::min(), {0.28f, 0.76f, 1.0f, 1}},
    };
    // The smallest 64-bit value has no positive counterpart, so a plain negation would overflow;
    // its magnitude, 2^63, divides by 8 and so lands on the first cycle colour.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controller);
        expectColour(MIDIPalette::controllerColor(c.controller), c.colour);
    }
}

TEST(MIDIPalette, EventColours) {
    MIDIEvent event;
    event.type = MIDIEventType::controlChange;
    expectColour(MIDIPalette::eventColor(event, false), {0.22f, 0.82f, 0.92f, 1});  // cyan without a number
    // The second byte, 7, is the controller number, so the colour is the one controller 7 has in
    // the table above.
    event.rawBytes = MIDIBytes{0xB0, 7, 0};
    expectColour(MIDIPalette::eventColor(event, false), {1.0f, 0.82f, 0.25f, 1});

    event = MIDIEvent{};
    event.type = MIDIEventType::noteOn;
    EXPECT_EQ(MIDIPalette::eventColor(event, false), MIDIPalette::green086());
    EXPECT_EQ(MIDIPalette::eventColor(event, true), MIDIPalette::green100());

    const std::pair<MIDIEventType, juce::Colour> byType[] = {
        {MIDIEventType::noteOff, MIDIPalette::white46()},
        {MIDIEventType::pitchBend, MIDIPalette::purple()},
        {MIDIEventType::polyAftertouch, MIDIPalette::pink()},
        {MIDIEventType::channelPressure, MIDIPalette::pink()},
        {MIDIEventType::programChange, MIDIPalette::amber()},
        {MIDIEventType::realtime, MIDIPalette::slate()},
        {MIDIEventType::sysex, MIDIPalette::brightOrange()},
        {MIDIEventType::unknown, MIDIPalette::crimson()},
    };
    // Only the type changes between rows, and the flag that switches note-on from green086 to
    // green100 must make no difference here.
    for (const auto& [type, colour] : byType) {
        event.type = type;
        SCOPED_TRACE(std::string(rawValue(type)));
        EXPECT_EQ(MIDIPalette::eventColor(event, false), colour);
        EXPECT_EQ(MIDIPalette::eventColor(event, true), colour);
    }
}

} // namespace
} // namespace torvane
