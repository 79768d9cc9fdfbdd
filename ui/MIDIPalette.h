#pragma once

#include <cstdint>

#include <juce_graphics/juce_graphics.h>

#include "model/MIDIEvent.h"

namespace torvane {

// The application's fixed colours: dark surfaces, white text tints and an accent per kind of MIDI
// message. Views apply further opacities where they need them.
namespace MIDIPalette {

// Surfaces, darkest first by use: window, header, raised and inactive panels.
juce::Colour dark035();
juce::Colour dark075();
juce::Colour dark095();
juce::Colour dark056();
juce::Colour dark067();
juce::Colour dark043();

// White at an opacity: hairlines, primary, secondary and tertiary text.
juce::Colour white075();
juce::Colour white92();
juce::Colour white58();
juce::Colour white30();
// The plugins' quiet outlines and separators.
juce::Colour white13();

// Accents.
juce::Colour green086();
juce::Colour green100();
juce::Colour white46();
juce::Colour purple();
juce::Colour cyan();
juce::Colour blue();
juce::Colour orange();
juce::Colour pink();
juce::Colour amber();
juce::Colour grey();
juce::Colour red();
juce::Colour brightOrange();
juce::Colour slate();
juce::Colour crimson();
juce::Colour yellow();
// The outline of the plugin inspector's event list.
juce::Colour green078();

// The colour of a controller number: eight common controllers have their own, every other number
// one of eight cycle colours by its absolute value.
juce::Colour controllerColor(std::int64_t controllerNumber);

// The colour of an event by its type; `highlighted` matters for note-on alone.
juce::Colour eventColor(const MIDIEvent& event, bool highlighted);

} // namespace MIDIPalette
} // namespace torvane
