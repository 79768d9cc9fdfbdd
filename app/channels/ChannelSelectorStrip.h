#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

#include "app/channels/ChannelSelectorStripModel.h"

namespace torvane {

// The channel selector strip on screen: sixteen buttons painted from the model. A button never
// takes keyboard focus (the window's keys stay with the window); its tooltip is the help text and
// its title the accessibility label. Pressing one calls onSelect with its channel.
class ChannelSelectorStrip final : public juce::Component {
public:
    ChannelSelectorStrip();
    ~ChannelSelectorStrip() override;

    std::function<void(int channel)> onSelect;

    // Lays the buttons out and repaints those whose look changed.
    void setModel(const ChannelSelectorStripModel& model);
    const ChannelSelectorStripModel& model() const { return model_; }

    // The button of a channel (1...16), for tests.
    juce::Button& buttonFor(int channel);

private:
    class ChannelButton;

    ChannelSelectorStripModel model_;
    std::array<std::unique_ptr<ChannelButton>, 16> buttons_;
};

} // namespace torvane
