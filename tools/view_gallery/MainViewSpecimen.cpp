#include "tools/view_gallery/MainViewSpecimen.h"

#include <cmath>

#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/midi/memory/MemoryMidiService.h"
#include "tools/view_gallery/ChannelFixtures.h"

namespace torvane {

MainViewSpecimen::MainViewSpecimen(Kind kind) {
    auto midi = std::make_shared<MemoryMidiService>();
    midi->addSource({{{MidiProperty::displayName, std::string("Keys")}, {MidiProperty::name, std::string("Keys")},
                      {MidiProperty::uniqueId, std::int32_t{11}}},
                     {},
                     {}});
    root_ = std::make_unique<MIDIContentRootView>(
        RootServices{std::make_shared<InMemoryUserDefaults>(), midi, MidiBackend::none});
    auto& engine = root_->engine();
    engine.refreshInputSources();
    engine.setInputSelection(InputSelection::allID);
    engine.applyInputSelection();
    engine.showGlobalLog = false;
    // A few channels in the fixture states, applied at once.
    const ChannelState played[] = {fixtures::busy(1), fixtures::held(2), fixtures::idle(3)};
    engine.channels.modify([&](std::vector<ChannelState>& channels) {
        for (const auto& state : played) channels[static_cast<std::size_t>(state.id - 1)] = state;
    });
    for (const auto& [number, value] : fixtures::controllerValues().entries()) engine.watchedCCDisplay().update(value, number, 1);
    engine.watchedCCDisplay().publish();

    auto& actions = root_->content().actions();
    if (kind == Kind::stack) engine.layoutMode = ChannelGridLayout::channelStack;
    if (kind == Kind::inspector) actions.inspectChannel(1);
    if (kind == Kind::grid) actions.applyVisibleChannels({1, 2, 3, 4, 5, 6, 7, 8}, false);
    const auto size = actions.windowLayoutRequest().fittedWindowSize();
    addAndMakeVisible(*root_);
    setSize(static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(std::min(size.height, 900.0))));
}

MainViewSpecimen::~MainViewSpecimen() { root_.reset(); }

} // namespace torvane
