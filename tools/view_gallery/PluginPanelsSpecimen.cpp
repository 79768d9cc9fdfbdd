#include "tools/view_gallery/PluginPanelsSpecimen.h"

#include "audiounit/engine/AUv3MonitorStore.h"
#include "tools/view_gallery/ChannelFixtures.h"
#include "ui/MIDIPalette.h"

namespace torvane {

std::map<std::int64_t, ChannelState> MultiChannelPanelSpecimen::states(int channels) {
    std::map<std::int64_t, ChannelState> states;
    for (std::int64_t channel = 1; channel <= channels; ++channel) {
        switch (channel % 6) {
        case 1: states.emplace(channel, fixtures::held(channel)); break;
        case 2: states.emplace(channel, fixtures::busy(channel)); break;
        case 3: {
            auto recent = fixtures::empty(channel);
            fixtures::play(recent, {0x90, 67, 88}, fixtures::now - 2.0);
            fixtures::play(recent, {0x80, 67, 0}, fixtures::now - 2.0);
            fixtures::play(recent, {0xC0, 12}, fixtures::now - 2.0);
            states.emplace(channel, recent);
            break;
        }
        case 4: states.emplace(channel, fixtures::idle(channel)); break;
        case 5: states.emplace(channel, fixtures::empty(channel)); break;
        default: break;  // no state
        }
    }
    return states;
}

MultiChannelMonitorInputs MultiChannelPanelSpecimen::inputs(const std::map<std::int64_t, ChannelState>& states, int channels,
                                                            MultiChannelMonitorLayout layout, double areaHeight, bool fixedRail) {
    MultiChannelMonitorInputs in;
    in.title = channels > 8 ? "Torvane x16" : "Torvane x8";
    in.layout = layout;
    for (int channel = 1; channel <= channels; ++channel) in.channelNumbers.push_back(channel);
    in.channelStates = &states;
    in.meters.watchedControllers = MIDIControllerDefinition::definitions(defaultWatchedCCNumbers(), 10);
    in.meters.controllerLabel = [](const MIDIControllerDefinition& d) {
        return shortControllerLabel(d.number, MonitorWatchedCCLabelStyle::nameAndCCNumber);
    };
    in.visualNow = fixtures::now;
    in.panelHeight = areaHeight;
    if (fixedRail) in.horizontalMetrics = MultiChannelMonitorHorizontalMetrics{100, 120, 8, 132, true};
    in.channelLabel = [](std::int64_t channel) -> std::optional<std::string> {
        if (channel == 1) return "Lead Synth";
        if (channel == 2) return "Drum Machine with a Long Name";
        return std::nullopt;
    };
    in.eventDisplayText = [](const MIDIEvent& event) { return AUv3MonitorStore::eventTypeLabel(event, PitchBendDisplayRange::semitones2); };
    return in;
}

MultiChannelPanelSpecimen::MultiChannelPanelSpecimen(int channels, MultiChannelMonitorLayout layout, int width, int height, bool fixedRail)
    : states_(states(channels)) {
    const double area = height - MultiChannelMonitorModel::panelHeightFor(0.0);
    view_.setInputs(inputs(states_, channels, layout, area, fixedRail));
    view_.setBounds(0, 0, width, height);
    addAndMakeVisible(view_);
    setSize(width, height);
}

void MultiChannelPanelSpecimen::paint(juce::Graphics& g) { g.fillAll(MIDIPalette::dark035()); }

} // namespace torvane
