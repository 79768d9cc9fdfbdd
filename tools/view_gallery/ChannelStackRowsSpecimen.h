#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane {

// Channel stack rows: wide rows of a busy channel (ten controllers), a held chord (three) and an
// empty channel (none, compact height), and a narrow row of an idle guitar string (six).
class ChannelStackRowsSpecimen final : public juce::Component {
public:
    ChannelStackRowsSpecimen();
    void paint(juce::Graphics& g) override;
};

} // namespace torvane
