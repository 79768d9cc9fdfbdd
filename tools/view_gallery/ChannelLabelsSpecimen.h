#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

#include "app/channels/ChannelBoxView.h"
#include "app/channels/ChannelStackRowView.h"
#include "platform/time/ManualScheduler.h"

namespace torvane {

// Channel names as the boxes and stack rows show them, as live components: the display form, the
// rename field holding a name and empty (its prompt), names too long for their room, and the eye
// button of a shown and a hidden channel in boxes of both eye sizes.
class ChannelLabelsSpecimen final : public juce::Component {
public:
    ChannelLabelsSpecimen();
    ~ChannelLabelsSpecimen() override;
    void paint(juce::Graphics& g) override;

private:
    ManualScheduler scheduler_;
    ManualWallClock clock_;
    SharedTicker ticker_{scheduler_, std::chrono::milliseconds(500)};
    std::vector<std::unique_ptr<ChannelPanelComponent>> panels_;
};

} // namespace torvane
