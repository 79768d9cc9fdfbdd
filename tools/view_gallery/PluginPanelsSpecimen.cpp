/*
 * Builds three gallery components that show plugin panels in fixed states, each sized in its
 * constructor. The multi-channel one is fed hand-made channel states at a fixed time and needs no
 * store. The other two play raw MIDI bytes into an InspectorStoreRig and show what its store then
 * holds. Both start from the same lead line, so a state such as paused or a filled event list is
 * added on top of it.
 */
#include "tools/view_gallery/PluginPanelsSpecimen.h"

#include <cmath>

#include "audiounit/engine/AUv3MonitorStore.h"
#include "tools/view_gallery/ChannelFixtures.h"
#include "ui/MIDIPalette.h"

namespace torvane {

// The remainder by six picks the state, so the pattern repeats: with 8 channels, 7 is held like 1
// and 8 is busy like 2. Channel 6 (and 12) gets no map entry at all, which is a different case
// from the empty state of channel 5.
std::map<std::int64_t, ChannelState> MultiChannelPanelSpecimen::states(int channels) {
    std::map<std::int64_t, ChannelState> states;
    for (std::int64_t channel = 1; channel <= channels; ++channel) {
        switch (channel % 6) {
        case 1: states.emplace(channel, fixtures::held(channel)); break;
        case 2: states.emplace(channel, fixtures::busy(channel)); break;
        case 3: {
            auto recent = fixtures::empty(channel);
            // Note on, note off and program change share one time two seconds before the fixed
            // now, so the note is already released and only its traces remain.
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

// The result keeps the address of the states map, not a copy, so the map must outlive the inputs
// and whatever view receives them. The specimen passes its own member, declared before the view
// and so destroyed after it.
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
    // The panel's height around an empty area is taken off the total, which leaves the height for
    // the channel area itself.
    const double area = height - MultiChannelMonitorModel::panelHeightFor(0.0);
    view_.setInputs(inputs(states_, channels, layout, area, fixedRail));
    view_.setBounds(0, 0, width, height);
    addAndMakeVisible(view_);
    setSize(width, height);
}

void MultiChannelPanelSpecimen::paint(juce::Graphics& g) { g.fillAll(MIDIPalette::dark035()); }

} // namespace torvane

namespace torvane {

// No note off is sent, so 60, 64 and 67 stay held. The last of the three programs, 5, is the one
// left current, and each controller value is 20 plus its number, so CC 74 gets 94.
void InspectorPanelSpecimen::playLead(InspectorStoreRig& rig) {
    for (const std::uint8_t program : {9, 3, 5}) rig.play({0xC0, program});
    for (const std::uint8_t cc : {1, 2, 7, 11, 74}) rig.play({0xB0, cc, static_cast<std::uint8_t>(20 + cc)});
    rig.play({0xB0, 64, 127});
    // The data bytes come low part first: 80 * 128 = 10240, which is 2048 above the bend centre of
    // 8192.
    rig.play({0xE0, 0, 80});
    rig.play({0xD0, 90});
    rig.play({0x90, 60, 100});
    rig.play({0x90, 64, 96});
    rig.play({0x90, 67, 101});
    rig.play({0xF0, 0x7D, 0xF7});
    rig.play({0xFA});
    rig.play({0xF8});
}

InspectorPanelSpecimen::InspectorPanelSpecimen(Kind kind) {
    auto settings = rig_.store().monitorSettings();
    settings.channelLabels[1] = "Lead Synth";
    rig_.store().updateMonitorSettings(settings);
    int height = 560;
    switch (kind) {
    case Kind::idle: break;
    case Kind::freshHeld: playLead(rig_); break;
    case Kind::paused:
        playLead(rig_);
        // The pause comes after the lead line so that the store has taken in those events first;
        // the rig's time then runs on for two seconds.
        rig_.store().setPaused(true);
        rig_.wait(2.0);
        break;
    case Kind::allChannels:
        playLead(rig_);
        // The low four bits count channels from zero, so 1 to 7 here are MIDI channels 2 to 8.
        for (std::uint8_t channel = 1; channel < 8; ++channel) rig_.play({static_cast<std::uint8_t>(0x90 | channel), 48, 70});
        rig_.store().toggleAllChannelsMode();
        rig_.wait(1.0);
        height = 262 + 14 + 2 * SelectedChannelMonitorView::glowMargin;
        break;
    case Kind::editorForm:
        playLead(rig_);
        for (std::uint8_t value = 0; value < 24; ++value) rig_.play({0xB0, 1, static_cast<std::uint8_t>(4 * value)});
        // Measured after the events are played, because the height depends on the snapshot's
        // content; it is rounded up so that no fraction of a point is cut off.
        height = static_cast<int>(std::ceil(SelectedChannelMonitorModel::naturalHeight(rig_.store().selectedChannelSnapshot(), 380.0f))) +
                 2 * SelectedChannelMonitorView::glowMargin;
        break;
    }
    const bool fills = kind != Kind::editorForm;
    view_.setBounds(0, 0, 380 + 2 * SelectedChannelMonitorView::glowMargin, height);
    // The view gets the snapshot taken at this point, so everything it should show has to be
    // played before.
    view_.setSnapshot(rig_.store().selectedChannelSnapshot(), 8.0f, std::nullopt, fills);
    addAndMakeVisible(view_);
    setSize(view_.getWidth(), view_.getHeight());
}

void InspectorPanelSpecimen::paint(juce::Graphics& g) { g.fillAll(MIDIPalette::dark035()); }

} // namespace torvane

namespace torvane {

PluginEditorSpecimen::PluginEditorSpecimen(AUv3ProductVariant variant, int width, int height, Setup setup) : rig_(variant) {
    InspectorPanelSpecimen::playLead(rig_);
    // Statuses 1 to 11 are MIDI channels 2 to 12. The volume values run from 10 to 110 and so stay
    // within seven bits.
    for (std::uint8_t channel = 1; channel < 12; ++channel) {
        rig_.play({static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(48 + channel), 90});
        rig_.play({static_cast<std::uint8_t>(0xB0 | channel), 7, static_cast<std::uint8_t>(10 * channel)});
    }
    view_ = std::make_unique<AUv3MonitorView>(AUv3MonitorView::Services{rig_.store(), rig_.scheduler(), {}});
    view_->setBounds(0, 0, width, height);
    addAndMakeVisible(*view_);
    setSize(width, height);
    // Runs last, when the editor has its bounds and its parent, so a setup can open sheets and
    // scroll them. An empty function is skipped.
    if (setup) setup(*view_, rig_);
}

} // namespace torvane
