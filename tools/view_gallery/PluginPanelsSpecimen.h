#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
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

#include "audiounit/panels/SelectedChannelMonitorView.h"
#include "tools/view_gallery/InspectorStoreRig.h"

namespace torvane {

// The inspector build's panel on a real store: idle, fresh with held notes, paused, the all-channels
// mode with an event list 262 points high, and the editor's own form (no layout, not filling) with a
// full list.
class InspectorPanelSpecimen final : public juce::Component {
public:
    enum class Kind { idle, freshHeld, paused, allChannels, editorForm };
    explicit InspectorPanelSpecimen(Kind kind);
    void paint(juce::Graphics& g) override;

    // Plays a lead line on channel 1: program changes, three held notes, controllers, bend, pressure.
    static void playLead(InspectorStoreRig& rig);

private:
    InspectorStoreRig rig_;
    SelectedChannelMonitorView view_;
};

} // namespace torvane

#include "audiounit/views/AUv3MonitorView.h"

namespace torvane {

// A build's whole editor at its size on a real store that has heard a lead line.
class PluginEditorSpecimen final : public juce::Component {
public:
    using Setup = std::function<void(AUv3MonitorView&, InspectorStoreRig&)>;
    PluginEditorSpecimen(AUv3ProductVariant variant, int width, int height, Setup setup = {});

private:
    InspectorStoreRig rig_;
    std::unique_ptr<AUv3MonitorView> view_;
};

} // namespace torvane
