#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane {

// Channel boxes of every size class (tiny, compact, regular, large) in four states: a channel that
// received nothing, a busy one, one holding a chord and an idle one.
class ChannelBoxesSpecimen final : public juce::Component {
public:
    ChannelBoxesSpecimen();
    void paint(juce::Graphics& g) override;
};

} // namespace torvane
