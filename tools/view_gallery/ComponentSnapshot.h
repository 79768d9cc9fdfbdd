#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane {

// Renders a component with its children as it would be drawn at its current size; `scale` 2
// gives a double-density image.
juce::Image renderSnapshot(juce::Component& component, float scale = 1.0f);

// Writes the image as a PNG file, replacing any file of that name; false when it cannot be written.
bool writePNG(const juce::Image& image, const juce::File& file);

} // namespace torvane
