#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "app/channels/ChannelGridView.h"
#include "platform/time/ManualScheduler.h"

namespace torvane {

// The channel area at a given size: sixteen strips with the label rail, the channel stack, or the
// empty state, over channels in the fixture states and stores holding published meter values.
class ChannelGridSpecimen final : public juce::Component {
public:
    enum class Kind { strips, stack, empty };
    ChannelGridSpecimen(Kind kind, int width, int height, int channelCount);
    ~ChannelGridSpecimen() override;
    void resized() override;

private:
    ManualScheduler scheduler_;
    ManualWallClock clock_;
    SharedTicker ticker_{scheduler_, std::chrono::milliseconds(500)};
    std::shared_ptr<WatchedCCDisplayStore> controllers_;
    std::shared_ptr<ExpressionDisplayStore> expression_;
    std::unique_ptr<ChannelGridView> grid_;
};

} // namespace torvane
