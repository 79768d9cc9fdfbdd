/*
 * Picks colours for MIDI events and controller numbers, building each anew from constants with no
 * shared state, so calls may come in any order. An event's colour follows its type; a control
 * change that carries a number goes on to controllerColor, which seeks an exact match in one table
 * and otherwise takes an entry of a second by remainder. The event choice uses the named colours
 * below, so changing green086, say, also recolours a note-on that is not highlighted.
 */
#include "ui/MIDIPalette.h"

#include <array>

namespace torvane::MIDIPalette {
namespace {

juce::Colour rgb(float red, float green, float blue) { return juce::Colour::fromFloatRGBA(red, green, blue, 1.0f); }

juce::Colour white(float opacity) { return juce::Colour::fromFloatRGBA(1.0f, 1.0f, 1.0f, opacity); }

// Plain floats from 0 to 1, so that the tables below can be constexpr; rgb turns an entry into an
// opaque colour at each lookup.
struct RGB {
    float red, green, blue;
};

struct OwnControllerColour {
    std::int64_t controller;
    RGB colour;
};

// Searched from the top for an equal number, so the order has no meaning unless a number is
// entered twice: then the first entry wins.
constexpr std::array<OwnControllerColour, 8> ownControllerColours = {{
    {1, {0.32f, 0.74f, 1.0f}},
    {2, {0.18f, 0.86f, 0.64f}},
    {7, {1.0f, 0.82f, 0.25f}},
    {11, {1.0f, 0.55f, 0.25f}},
    {16, {1.0f, 0.36f, 0.72f}},
    {63, {0.62f, 0.42f, 1.0f}},
    {64, {1.0f, 0.34f, 0.28f}},
    {74, {0.48f, 0.58f, 1.0f}},
}};

// Indexed by a remainder from 0 to 7: the size must match the modulo in controllerColor, and
// reordering the entries recolours controllers.
constexpr std::array<RGB, 8> cycleColours = {{
    {0.28f, 0.76f, 1.0f},
    {0.2f, 0.86f, 0.58f},
    {1.0f, 0.77f, 0.24f},
    {1.0f, 0.48f, 0.28f},
    {0.95f, 0.38f, 0.82f},
    {0.58f, 0.46f, 1.0f},
    {0.92f, 0.36f, 0.36f},
    {0.36f, 0.7f, 1.0f},
}};

} // namespace

juce::Colour dark035() { return rgb(0.035f, 0.039f, 0.047f); }
juce::Colour dark075() { return rgb(0.075f, 0.081f, 0.096f); }
juce::Colour dark095() { return rgb(0.095f, 0.102f, 0.118f); }
juce::Colour dark056() { return rgb(0.056f, 0.061f, 0.073f); }
juce::Colour dark067() { return rgb(0.067f, 0.071f, 0.08f); }
juce::Colour dark043() { return rgb(0.043f, 0.047f, 0.055f); }

// Only the opacity differs, so what these look like depends on what they are drawn over.
juce::Colour white075() { return white(0.075f); }
juce::Colour white92() { return white(0.92f); }
juce::Colour white58() { return white(0.58f); }
juce::Colour white30() { return white(0.3f); }
juce::Colour white13() { return white(0.13f); }
juce::Colour green078() { return rgb(0.12f, 0.78f, 0.42f); }

juce::Colour green086() { return rgb(0.17f, 0.86f, 0.5f); }
juce::Colour green100() { return rgb(0.43f, 1.0f, 0.6f); }
juce::Colour white46() { return white(0.46f); }
juce::Colour purple() { return rgb(0.72f, 0.45f, 1.0f); }
juce::Colour cyan() { return rgb(0.22f, 0.82f, 0.92f); }
juce::Colour blue() { return rgb(0.36f, 0.68f, 1.0f); }
juce::Colour orange() { return rgb(0.82f, 0.5f, 0.18f); }
juce::Colour pink() { return rgb(1.0f, 0.38f, 0.78f); }
juce::Colour amber() { return rgb(0.96f, 0.67f, 0.25f); }
juce::Colour grey() { return rgb(0.34f, 0.34f, 0.38f); }
juce::Colour red() { return rgb(0.85f, 0.16f, 0.14f); }
juce::Colour brightOrange() { return rgb(1.0f, 0.46f, 0.18f); }
juce::Colour slate() { return rgb(0.48f, 0.58f, 0.66f); }
juce::Colour crimson() { return rgb(0.9f, 0.22f, 0.26f); }
juce::Colour yellow() { return rgb(1.0f, 0.9f, 0.24f); }

juce::Colour controllerColor(std::int64_t controllerNumber) {
    for (const auto& own : ownControllerColours) {
        if (own.controller == controllerNumber) {
            return rgb(own.colour.red, own.colour.green, own.colour.blue);
        }
    }
    // Taken modulo 8 before the sign is dropped, so the most negative number cannot overflow.
    const auto index = static_cast<std::size_t>(controllerNumber % 8 < 0 ? -(controllerNumber % 8) : controllerNumber % 8);
    // For example, 19 and -3 both give index 3. The sign matters above, though: 1 has its own
    // colour, while -1 comes here with index 1.
    const RGB& colour = cycleColours[index];
    return rgb(colour.red, colour.green, colour.blue);
}

juce::Colour eventColor(const MIDIEvent& event, bool highlighted) {
    switch (event.type) {
    case MIDIEventType::noteOn: return highlighted ? green100() : green086();
    case MIDIEventType::noteOff: return white46();
    case MIDIEventType::controlChange:
        // The number is optional, so it is tested before it is read.
        return event.controllerNumber() ? controllerColor(*event.controllerNumber()) : cyan();
    case MIDIEventType::pitchBend: return purple();
    case MIDIEventType::polyAftertouch:
    case MIDIEventType::channelPressure: return pink();
    case MIDIEventType::programChange: return amber();
    case MIDIEventType::realtime: return slate();
    case MIDIEventType::sysex: return brightOrange();
    case MIDIEventType::unknown: return crimson();
    }
    // Reached only by a value outside the cases above; with no default there, a compiler can warn
    // of an enumerator left out.
    return crimson();
}

} // namespace torvane::MIDIPalette
