/*
 * Runs the whole main view on in-memory services, with one made-up MIDI source and preset content.
 * The constructor selects the input, fills the log, writes channel states and controller values
 * into the engine, and then applies the layout that the kind asks for. Only after that does it ask
 * for the fitted window size, since the layout decides it.
 */
#include "tools/view_gallery/MainViewSpecimen.h"

#include <cmath>

#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/midi/memory/MemoryMidiService.h"
#include "tools/view_gallery/ChannelFixtures.h"

#include <vector>

namespace torvane {

MainViewSpecimen::MainViewSpecimen(Kind kind, std::optional<juce::Point<int>> size) {
    auto midi = std::make_shared<MemoryMidiService>();
    midi->addSource({{{MidiProperty::displayName, std::string("Keys")}, {MidiProperty::name, std::string("Keys")},
                      {MidiProperty::uniqueId, std::int32_t{11}}},
                     {},
                     {}});
    // Defaults kept in memory leave the user's own settings alone.
    root_ = std::make_unique<MIDIContentRootView>(
        RootServices{std::make_shared<InMemoryUserDefaults>(), midi, MidiBackend::none});
    auto& engine = root_->engine();
    // The source has to be known to the engine before the selection of all inputs is applied.
    engine.refreshInputSources();
    engine.setInputSelection(InputSelection::allID);
    engine.applyInputSelection();
    engine.showGlobalLog = kind == Kind::inspector;
    // The stream log: a note, controllers, a clock tick and a long system-exclusive message, from
    // two sources.
    auto& log = engine.globalLog();
    // Starts two seconds before the fixture time. The 39 messages below, 13 ms apart, take about
    // half a second, so all of them lie in the past.
    WallTime at = fixtures::now - 2.0;
    const auto add = [&](std::vector<std::uint8_t> bytes, const char* source) {
        at = at + 0.013;
        // System exclusive and real time come whole from the parser; made here as it makes them.
        std::optional<MIDIEvent> event;
        // The first byte picks the way the event is made. Bytes that fromBytes turns into no event
        // are dropped, though their 13 ms still pass.
        if (bytes.front() == 0xF0) {
            event = MIDIEvent(Uuid::random(), MIDIEventType::sysex, MIDIBytes(bytes), at);
        } else if (bytes.front() == 0xF8) {
            event = MIDIEvent(Uuid::random(), MIDIEventType::realtime, MIDIBytes(bytes), at);
        } else {
            event = MIDIEvent::fromBytes(std::span<const std::uint8_t>(bytes), at);
        }
        if (!event) return;
        event->sourceDisplayName = source;
        log.append(*event);
    };
    std::vector<std::uint8_t> sysex{0xF0, 0x43, 0x10, 0x4C};
    // Counts from 0 to 39, all valid data bytes; with head and end the message has 45 bytes.
    for (int i = 0; i < 40; ++i) sysex.push_back(static_cast<std::uint8_t>(i));
    sysex.push_back(0xF7);
    add(sysex, "Keys");
    for (int i = 0; i < 12; ++i) {
        add({0x90, static_cast<std::uint8_t>(60 + i), 100}, "Keys");
        add({0xB1, 1, static_cast<std::uint8_t>(i * 10)}, "  Pads  ");
        add({0x80, static_cast<std::uint8_t>(60 + i), 0}, "Keys");
    }
    add({0xF8}, "");
    add({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, "Pads");
    log.publish();
    // A few channels in the fixture states, applied at once.
    const ChannelState played[] = {fixtures::busy(1), fixtures::held(2), fixtures::idle(3)};
    engine.channels.modify([&](std::vector<ChannelState>& channels) {
        // Channel ids start at 1 and the vector at 0, so the busy channel 1 lands in slot 0. Other
        // channels keep their state.
        for (const auto& state : played) channels[static_cast<std::size_t>(state.id - 1)] = state;
    });
    for (const auto& [number, value] : fixtures::controllerValues().entries()) engine.watchedCCDisplay().update(value, number, 1);
    engine.watchedCCDisplay().publish();

    auto& actions = root_->content().actions();
    if (kind == Kind::stack) engine.layoutMode = ChannelGridLayout::channelStack;
    if (kind == Kind::inspector) actions.inspectChannel(1);
    if (kind == Kind::grid) actions.applyVisibleChannels({1, 2, 3, 4, 5, 6, 7, 8}, false);
    const auto fitted = actions.windowLayoutRequest().fittedWindowSize();
    addAndMakeVisible(*root_);
    // A size from the caller wins over the fitted one.
    if (size) {
        setSize(size->x, size->y);
    } else {
        // Rounds up so that nothing is cut off, and caps the height at 900: a fitted height of
        // 640.3 gives 641, one of 1200 gives 900.
        setSize(static_cast<int>(std::ceil(fitted.width)), static_cast<int>(std::ceil(std::min(fitted.height, 900.0))));
    }
}

MainViewSpecimen::~MainViewSpecimen() { root_.reset(); }

} // namespace torvane
