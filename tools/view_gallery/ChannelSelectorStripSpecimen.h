#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/channels/ChannelSelectorStrip.h"

namespace torvane {

// The channel selector strip in both uses: visibility in one row (and in two when narrow) and
// inspection in two rows of the inspector column.
class ChannelSelectorStripSpecimen final : public juce::Component {
public:
    ChannelSelectorStripSpecimen();
    void paint(juce::Graphics& g) override;

private:
    ChannelSelectorStrip oneRow_;
    ChannelSelectorStrip narrow_;
    ChannelSelectorStrip inspector_;
};

} // namespace torvane
