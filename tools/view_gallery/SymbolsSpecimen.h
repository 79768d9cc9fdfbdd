#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane {

// Every symbol of the icon set at 12, 18 and 36 points, with its name.
class SymbolsSpecimen final : public juce::Component {
public:
    SymbolsSpecimen();
    void paint(juce::Graphics& g) override;
};

} // namespace torvane
