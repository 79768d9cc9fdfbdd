#include "app/shell/MIDIContentRootView.h"

#include "app/engine/UnavailableMidiService.h"
#include "platform/defaults/JsonFileUserDefaults.h"

namespace torvane {

RootServices MIDIContentRootView::systemServices() {
    RootServices services;
    services.defaults = std::make_unique<JsonFileUserDefaults>(JsonFileUserDefaults::defaultPath());
    auto selected = selectMidiService("Torvane Client");
    services.backend = selected.backend;
    services.midi = std::move(selected.service);
    return services;
}

MIDIContentRootView::MIDIContentRootView(RootServices services)
    : defaults_(std::move(services.defaults)),
      midi_(services.midi ? std::move(services.midi) : std::make_shared<UnavailableMidiService>()),
      backend_(services.backend) {
    setOpaque(true);
    // Before any view follows the frames: at each frame the engine's due work runs first, and
    // what it changes is shown in the same frame.
    scheduler_.followFrames(*this);
    engine_ = std::make_unique<MIDIManager>(MIDIManagerServices{scheduler_, dispatch_, *midi_, *defaults_, clock_});
    content_ = std::make_unique<ContentView>(*engine_, *defaults_,
                                             ChannelPanelComponent::Services{scheduler_, clock_, halfSecondTicker_});
    addAndMakeVisible(*content_);
}

MIDIContentRootView::~MIDIContentRootView() {
    content_.reset();
    engine_.reset();
}

} // namespace torvane
