#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane {

// The application font in its three weights, the system fallback, and digits in proportional and
// in tabular layout side by side.
class TypographySpecimen final : public juce::Component {
public:
    TypographySpecimen();
    void paint(juce::Graphics& g) override;
};

} // namespace torvane
