/*
 * Stages three selector popovers and one long input list on a single engine and sets them out in a
 * row. The steps depend on their order: a source is added, selected and then removed before the
 * first three models are made, and the forty extra ports and the new selection come only
 * afterwards, for the fourth.
 */
#include "tools/view_gallery/PopoversSpecimen.h"

#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/midi/memory/MemoryMidiService.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

MemoryMidiEndpoint source(const std::string& name, std::int32_t id, bool offline = false) {
    MidiPropertyMap properties{{MidiProperty::displayName, name}, {MidiProperty::name, name}, {MidiProperty::uniqueId, id}};
    // The property is added only for an offline source; for the others it is absent, not zero.
    if (offline) properties[MidiProperty::offline] = std::int32_t{1};
    return {properties, {}, {}};
}

} // namespace

PopoversSpecimen::PopoversSpecimen() : midi_(std::make_shared<MemoryMidiService>()) {
    const auto saved = midi_->addSource(source("Keystation 88", 11));
    midi_->addSource(source("Drum Pads", 12, true));
    midi_->addSource(source("USB MIDI Interface Port 1 with a Very Long Name", 13));
    root_ = std::make_unique<MIDIContentRootView>(
        RootServices{std::make_shared<InMemoryUserDefaults>(), midi_, MidiBackend::none});
    auto& engine = root_->engine();
    engine.refreshInputSources();
    engine.setInputSelection(11);
    engine.applyInputSelection();
    // front() needs a list that is not empty, so this has to follow the refresh that found the
    // added sources.
    engine.selectClockSource(engine.inputSources->front());
    // Removed only after it was selected, so the selection still names ID 11 while the refreshed
    // list no longer has it.
    midi_->removeEndpoint(saved);
    engine.refreshInputSources();
    engine.refreshOutputDestinations();
    engine.selectedPanicDestinationID = std::nullopt;

    auto& content = root_->content();
    const ResponsiveMetrics metrics{ResponsiveMetrics::referenceSize, 1.0};
    content.state().highlightedMIDIInputPopoverRowID = "source-13";
    content.state().highlightedClockSourcePopoverRowID = "auto";
    content.state().highlightedPanicDestinationPopoverRowID = "none";
    int x = 16;
    for (const auto kind : {SelectorPopoverKind::input, SelectorPopoverKind::clockSource, SelectorPopoverKind::panicDestination}) {
        auto popover = std::make_unique<SelectorPopoverContent>(root_->scheduler());
        popover->setModel(SelectorPopoverModel::make(kind, content.actions(), metrics, 1000.0));
        popover->setTopLeftPosition(x, 16);
        x += popover->getWidth() + 16;
        addAndMakeVisible(*popover);
        contents_.push_back(std::move(popover));
    }
    // Forty sources in a short list: it scrolls, centred on the selected one.
    for (std::int32_t id = 100; id < 140; ++id) midi_->addSource(source("Port " + std::to_string(id - 99), id));
    engine.refreshInputSources();
    // IDs start at 100 and names at 1, so 130 is "Port 31", well down the list.
    engine.setInputSelection(130);
    engine.applyInputSelection();
    // Clears the highlight set for the first popover, so that it does not carry over into this
    // list.
    content.state().highlightedMIDIInputPopoverRowID.reset();
    auto list = std::make_unique<SelectorPopoverContent>(root_->scheduler());
    list->setModel(SelectorPopoverModel::make(SelectorPopoverKind::input, content.actions(), metrics, 500.0));
    list->setTopLeftPosition(x, 16);
    // The centring waits for a turn of the main thread; the gallery takes its picture at once.
    list->viewport().setViewPosition(0, 900);
    x += list->getWidth() + 16;
    addAndMakeVisible(*list);
    contents_.push_back(std::move(list));
    int height = 0;
    for (const auto& popover : contents_) height = std::max(height, popover->getBottom());
    // x already includes the gap after the last popover; only the height still needs its 16
    // points.
    setSize(x, height + 16);
}

PopoversSpecimen::~PopoversSpecimen() {
    // The popovers were built with the root's scheduler and actions, so they go before it.
    contents_.clear();
    root_.reset();
}

void PopoversSpecimen::paint(juce::Graphics& g) { g.fillAll(MIDIPalette::dark035()); }

} // namespace torvane
