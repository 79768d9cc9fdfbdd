#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane {

// The dashboard rows of a channel box in their states (values, none, idle, on and off, bends both
// ways, no bends), at the sizes of a tiny, a regular and a large box.
class DashboardRowsSpecimen final : public juce::Component {
public:
    DashboardRowsSpecimen();
    void paint(juce::Graphics& g) override;
};

} // namespace torvane
