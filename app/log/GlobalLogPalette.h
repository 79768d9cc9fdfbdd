#pragma once

#include <juce_graphics/juce_graphics.h>

namespace torvane {

// The stream log's own fourteen colours (sRGB; an opacity here is part of the colour, and the
// panel may apply another on top). Each is made once, on first use.
namespace GlobalLogPalette {
const juce::Colour& backgroundEdge();    // first and last stop of the background
const juce::Colour& backgroundCentre();  // middle stop of the background
const juce::Colour& title();
const juce::Colour& titleGlow();
const juce::Colour& accent();     // count, channel numbers, chevrons, "SysEx", full bytes
const juce::Colour& eventText();  // event text and system-exclusive preview
const juce::Colour& timeText();   // times and the empty-list text
const juce::Colour& dot();
const juce::Colour& line();       // count outline, system-exclusive outline, panel edges
const juce::Colour& countFill();
const juce::Colour& sysExFill();
const juce::Colour& sourceText();
const juce::Colour& sourceFill();
const juce::Colour& sourceStroke();
} // namespace GlobalLogPalette

} // namespace torvane
