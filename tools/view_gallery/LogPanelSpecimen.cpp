/*
 * Sets up three log panels side by side, each on a store of its own. The constructor fills and
 * publishes a store, then makes its panel, sets the options and opens a system-exclusive message
 * by its id. Last, it sends the narrow panel's list a mouse press and drag to leave text selected.
 * The stores are shared pointers held by the specimen, and the panels refer to them.
 */
#include "tools/view_gallery/LogPanelSpecimen.h"

#include <vector>

namespace torvane {

LogPanelSpecimen::LogPanelSpecimen()
    : empty_(GlobalMIDIStreamStore::create(scheduler_)),
      full_(GlobalMIDIStreamStore::create(scheduler_)),
      narrow_(GlobalMIDIStreamStore::create(scheduler_)) {
    WallTime at{760'000'000.0};
    const char* sources[] = {"Keystation 88", "Drum Pads", "", "A Very Long Source Name From A USB MIDI Interface"};
    std::vector<std::uint8_t> sysex{0xF0};
    // The start byte, 298 data bytes and the end byte make 300. The remainder keeps data below
    // 0x80, as MIDI requires between the two.
    for (int i = 1; i < 299; ++i) sysex.push_back(static_cast<std::uint8_t>(i % 128));
    sysex.push_back(0xF7);
    MIDIEvent open(Uuid::random(), MIDIEventType::sysex, MIDIBytes(sysex), at);
    open.sourceDisplayName = "Drum Pads";
    full_->append(open);
    for (int i = 0; i < 60; ++i) {
        at = at + 0.021;
        // Cycles through note on, controller and pitch bend while the channel counts up. For i = 4
        // the bytes are 0xB4, 44 and 8: a controller message on the fifth channel. All have the
        // full three bytes, so the result can be used without a check.
        auto event = *MIDIEvent::fromBytes(
            MIDIBytes{static_cast<std::uint8_t>((i % 3 == 0 ? 0x90 : i % 3 == 1 ? 0xB0 : 0xE0) | (i % 16)),
                      static_cast<std::uint8_t>(40 + i % 40), static_cast<std::uint8_t>(i * 2 % 128)},
            at);
        event.sourceDisplayName = sources[i % 4];
        full_->append(event);
    }
    full_->append(MIDIEvent(Uuid::random(), MIDIEventType::sysex, MIDIBytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, at + 0.01));
    empty_->publish();
    full_->publish();
    const ResponsiveMetrics metrics{ResponsiveMetrics::referenceSize, 1.0};
    emptyPanel_ = std::make_unique<GlobalLogPanel>(*empty_);
    emptyPanel_->setOptions(MIDIDisplayMode::humanReadable, PitchBendDisplayRange::semitones2, false, metrics);
    emptyPanel_->setBounds(0, 0, 380, 780);
    fullPanel_ = std::make_unique<GlobalLogPanel>(*full_);
    fullPanel_->setOptions(MIDIDisplayMode::hybrid, PitchBendDisplayRange::semitones2, true, metrics);
    fullPanel_->setBounds(396, 0, 380, 780);
    fullPanel_->toggleSysEx(open.id);
    // The open message is the oldest: show the end of the list.
    fullPanel_->viewport().setViewPosition(0, 100000);
    addAndMakeVisible(*emptyPanel_);
    addAndMakeVisible(*fullPanel_);

    std::vector<std::uint8_t> medium{0xF0, 0x41, 0x10, 0x42, 0x12};
    // Gives 5 + 34 + 1 = 40 bytes, with data running from 0x40 to 0x61.
    for (int i = 0; i < 34; ++i) medium.push_back(static_cast<std::uint8_t>(0x40 + i));
    medium.push_back(0xF7);
    MIDIEvent opened(Uuid::random(), MIDIEventType::sysex, MIDIBytes(medium), at);
    narrow_->append(opened);
    narrow_->append(MIDIEvent(Uuid::random(), MIDIEventType::sysex, MIDIBytes(sysex), at + 0.1));
    narrow_->append(MIDIEvent(Uuid::random(), MIDIEventType::sysex, MIDIBytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, at + 0.2));
    // Appended last and so the newest. The list has its oldest message at the end, which puts this
    // note in the top row, where the drag below selects.
    narrow_->append(*MIDIEvent::fromBytes(MIDIBytes{0x90, 0x3C, 0x64}, at + 0.3));
    narrow_->publish();
    narrowPanel_ = std::make_unique<GlobalLogPanel>(*narrow_);
    narrowPanel_->setOptions(MIDIDisplayMode::hybrid, PitchBendDisplayRange::semitones2, false, metrics);
    narrowPanel_->setBounds(792, 0, 300, 780);
    narrowPanel_->toggleSysEx(opened.id);
    addAndMakeVisible(*narrowPanel_);
    // A selection across the note's text, made as a drag would make it.
    auto& list = *narrowPanel_->viewport().getViewedComponent();
    const auto event = [&](float x, float y) {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &list,
                                &list, now, {x, y}, now, 1, false);
    };
    // Both points are in the list's own coordinates and share a height of 6, so the drag stays
    // within one row.
    list.mouseDown(event(200.0f, 6.0f));
    list.mouseDrag(event(262.0f, 6.0f));
    setSize(1092, 780);
}

LogPanelSpecimen::~LogPanelSpecimen() {
    // The panels go before the stores they show. The narrow one is left to member destruction,
    // which also removes it before its store, as it is declared later.
    emptyPanel_.reset();
    fullPanel_.reset();
}

} // namespace torvane
