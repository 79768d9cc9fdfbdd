#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

#include "audiounit/panels/MultiChannelMonitorView.h"

namespace torvane {

// The matrix builds' panel at an editor's size over channels in every state: held, fresh, busy,
// recent, idle and without a state.
class MultiChannelPanelSpecimen final : public juce::Component {
public:
    MultiChannelPanelSpecimen(int channels, MultiChannelMonitorLayout layout, int width, int height, bool fixedRail);
    void paint(juce::Graphics& g) override;

    // The inputs the specimen shows, over these states (for tests and benchmarks).
    static MultiChannelMonitorInputs inputs(const std::map<std::int64_t, ChannelState>& states, int channels,
                                            MultiChannelMonitorLayout layout, double areaHeight, bool fixedRail);
    static std::map<std::int64_t, ChannelState> states(int channels);

private:
    std::map<std::int64_t, ChannelState> states_;
    MultiChannelMonitorView view_;
};

} // namespace torvane
