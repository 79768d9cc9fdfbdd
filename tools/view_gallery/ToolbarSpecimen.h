#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane {

// The toolbar's pieces in their states: the status pill in its four looks (and flaring), the tempo
// badge idle, running and stopped, every icon button with the panic button lit and dark, and the
// trailing group's text buttons.
class ToolbarSpecimen final : public juce::Component {
public:
    ToolbarSpecimen();
    void paint(juce::Graphics& g) override;
};

} // namespace torvane
