#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

#include "app/shell/MIDIContentRootView.h"

namespace torvane {

// The application's main view at its fitted size (or the size given) on an engine over the in-memory MIDI service,
// monitoring every input, with a few channels played: the strips of the grid, the channel stack or
// the single-channel inspector.
class MainViewSpecimen final : public juce::Component {
public:
    enum class Kind { grid, stack, inspector };
    explicit MainViewSpecimen(Kind kind, std::optional<juce::Point<int>> size = std::nullopt);
    ~MainViewSpecimen() override;
    void resized() override { root_->setBounds(getLocalBounds()); }

private:
    std::unique_ptr<MIDIContentRootView> root_;
};

} // namespace torvane
