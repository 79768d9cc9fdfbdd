/*
 * Feeds raw MIDI bytes into a running engine and checks where each message ends up: channel state,
 * log, meters, clock tempo, or nowhere. Bytes enter through a connected source or the engine's
 * virtual destination, are parsed and filtered, and then take effect at once or wait for a batch
 * or a publish. The tests therefore play first, look at what is already visible, and move time on
 * with advanceSeconds to see the rest. The sources are plugged in before the engine starts, and a
 * test selects an input before it plays.
 */
#include "EngineFixture.h"
#include "platform/midi/PacketTime.h"

namespace torvane::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The three sources have the identifiers 11, 12 and 13, which tests pass to monitor(). Tests that
// need the clock box as a clock source take inputSources->at(2), so they rely on it being third in
// the engine's list.
class RouterTest : public EngineFixture {
protected:
    MidiObjectRef keys = noMidiObject;
    MidiObjectRef pads = noMidiObject;
    MidiObjectRef clockBox = noMidiObject;

    void SetUp() override {
        keys = plugSource({.displayName = "Keys", .uniqueID = 11});
        pads = plugSource({.displayName = "Pads", .uniqueID = 12, .deviceName = "Pad Box"});
        clockBox = plugSource({.displayName = "Clock", .uniqueID = 13, .deviceName = "Clock Box"});
        start();
    }
    // Setting the selection and acting on it are separate steps: the first call records the
    // choice, the second brings the connections in line with it.
    void monitor(std::int32_t selection) {
        engine->setInputSelection(selection);
        engine->applyInputSelection();
    }
    // Goes to the destination the engine itself offers, so no source and no connection is
    // involved. The pump lets the engine take the bytes in before the caller looks at the result.
    void playVirtual(Bytes bytes) {
        midi.sendToDestination(engine->virtualDestination(), MIDIPacketList::fromBytes(bytes));
        pump();
    }
    // What the log holds now (published or not), as raw bytes.
    std::vector<Bytes> logged() const {
        // Reads storage(), which has an event as soon as it is routed, and not the published
        // events, which follow up to 80 ms later. Callers can thus check the log without moving
        // the clock.
        std::vector<Bytes> result;
        for (const MIDIEvent& event : engine->globalLog().storage()) result.push_back(event.rawBytes.vector());
        return result;
    }
    // Takes the channel number as a user counts it, from 1, while a status byte counts from 0: a
    // note sent with 0x92 shows up in channel(3).
    const ChannelState& channel(int number) const { return engine->channels->at(static_cast<std::size_t>(number - 1)); }
    // Plays 24 clock ticks a beat at `bpm` for `beats` beats from a source.
    void playClock(MidiObjectRef source, double bpm, int beats) {
        // At 120 BPM a beat lasts 0.5 s, so a tick is about 20.8 ms and four beats are 96 ticks
        // over 2 s.
        const double tick = 60.0 / bpm / 24.0;
        for (int i = 0; i < beats * 24; ++i) {
            play(source, {0xF8});
            advanceSeconds(tick);
        }
    }
};

TEST_F(RouterTest, NoteFromAConnectedSourceIsAppliedAtOnceAndLoggedWithItsSource) {
    monitor(11);
    play(keys, {0x92, 60, 100});
    EXPECT_EQ(channel(3).latestNoteNumber, 60);
    ASSERT_EQ(engine->globalLog().storage().size(), 1u);
    const MIDIEvent& event = engine->globalLog().storage()[0];
    EXPECT_EQ(event.sourceID, 11);
    EXPECT_EQ(event.sourceDisplayName, "Keys");
    EXPECT_TRUE(engine->globalLog().events->empty());  // published within 80 ms
    advanceSeconds(0.08);
    EXPECT_EQ(engine->globalLog().events->size(), 1u);

    // The same from a source connected for its clock alone is dropped.
    engine->selectClockSource(engine->inputSources->at(2));
    // Proves that the clock box is connected, so that the note below is dropped by routing and not
    // for want of a connection.
    ASSERT_EQ(engine->connectedClockEndpoint(), clockBox);
    play(clockBox, {0x93, 61, 100});
    EXPECT_EQ(channel(4).latestNoteNumber, std::nullopt);
    EXPECT_EQ(logged().size(), 1u);
}

TEST_F(RouterTest, NothingGetsThroughWithoutInputOrInStandby) {
    // Both rounds use the same engine. The checks for an empty log and no last tick hold in the
    // standby round only because the first round let nothing through either.
    for (const bool standby : {false, true}) {
        SCOPED_TRACE(standby ? "standby" : "no input");
        if (standby) {
            monitor(InputSelection::allID);
            engine->enterStandby();
        } else {
            monitor(InputSelection::noneID);
            // Still delivered by the service: connect as a clock source would.
            ASSERT_TRUE(midi.connectSource(engine->inputPort(), keys, keys));
        }
        // The counts are read after the selection is made, so that changes caused by selecting are
        // not mistaken for changes caused by playing.
        const auto channelsBefore = engine->channels.changeCount();
        const auto tempoBefore = engine->midiClockTempoState.changeCount();
        for (int i = 0; i < 48; ++i) play(keys, {0xF8});
        // One packet with a note, a controller, a pitch bend and a system exclusive message, so
        // that each route is tried: channel state, both kinds of meter and the log.
        play(keys, {0x90, 60, 100, 0xB0, 1, 5, 0xE0, 0, 0x50, 0xF0, 1, 0xF7});
        playVirtual({0x90, 62, 100});
        // Longer than the 16 ms and 100 ms batches and the 80 ms publish, so anything queued by
        // mistake would have surfaced before the checks.
        advanceSeconds(0.2);
        EXPECT_EQ(engine->channels.changeCount(), channelsBefore);
        EXPECT_EQ(engine->midiClockTempoState.changeCount(), tempoBefore);
        EXPECT_EQ(engine->clockTempoTracker().lastTickAt(), std::nullopt);
        EXPECT_TRUE(logged().empty());
        EXPECT_TRUE(engine->watchedCCDisplay().displays[0].values->empty());
        EXPECT_EQ(engine->expressionDisplay().displays[0].pitchBend.get(), std::nullopt);
    }
}

TEST_F(RouterTest, ClockOnlySourceMovesTheTempoButNeverReachesTheLog) {
    monitor(11);
    engine->selectClockSource(engine->inputSources->at(2));
    playClock(clockBox, 120, 4);
    // Asserted and not just expected, because the next line dereferences the value.
    ASSERT_TRUE(engine->midiClockTempoState->displayBPM);
    EXPECT_NEAR(*engine->midiClockTempoState->displayBPM, 120, 1);
    EXPECT_TRUE(engine->midiClockTempoState->isActive);
    EXPECT_GT(engine->clockBeatPulseID.get(), 0u);
    EXPECT_TRUE(logged().empty());

    // Clock of the monitored source reaches the log but, not being the chosen source, not the tempo.
    const auto pulses = engine->clockBeatPulseID.get();
    play(keys, {0xF8});
    EXPECT_EQ(logged(), std::vector<Bytes>{{0xF8}});
    EXPECT_EQ(engine->clockBeatPulseID.get(), pulses);

    // Real-time filter off: clock neither moves the tempo nor reaches the log.
    GlobalFilters filters;
    filters.realtime = false;
    engine->globalFilters = filters;
    // Setting the filter takes effect at once: the tempo turns inactive without any time passing
    // or another tick arriving.
    EXPECT_FALSE(engine->midiClockTempoState->isActive);
    EXPECT_NEAR(*engine->midiClockTempoState->displayBPM, 120, 1);  // the last tempo stays shown
    // Keys is still the monitored source, and its clock was logged a moment ago, so the unchanged
    // log size shows the filter at work.
    play(keys, {0xF8});
    EXPECT_EQ(logged().size(), 1u);
}

TEST_F(RouterTest, EventsCarryTheSourcesNameAsTheListHasItNow) {
    monitor(InputSelection::allID);
    play(keys, {0x90, 60, 100});
    play(pads, {0x90, 61, 100});
    // Keys again straight after Pads: the name has to belong to the sender of each event, not to
    // whichever source came before.
    play(keys, {0x90, 62, 100});
    midi.setProperty(keys, MidiProperty::displayName, std::string("Stage Keys"));
    // The new name counts once the engine has refreshed its list. Events logged earlier keep the
    // name they were given, which is why the expected list has both Keys and Stage Keys under the
    // identifier 11.
    engine->refreshInputSources();
    play(keys, {0x90, 63, 100});
    std::vector<std::pair<std::optional<std::int64_t>, std::string>> sources;
    for (const MIDIEvent& event : engine->globalLog().storage()) sources.emplace_back(event.sourceID, std::string(event.sourceDisplayName.view()));
    using Source = std::pair<std::optional<std::int64_t>, std::string>;
    EXPECT_EQ(sources, (std::vector<Source>{{11, "Keys"}, {12, "Pads"}, {11, "Keys"}, {11, "Stage Keys"}}));
}

TEST_F(RouterTest, VirtualDestinationEventsNeedItOrAllInputsSelected) {
    const std::vector<std::pair<std::int32_t, bool>> table = {
        {11, false}, {InputSelection::noneID, false}, {InputSelection::allID, true},
        {InputSelection::virtualDestinationID, true}};
    for (const auto& [selection, routed] : table) {
        SCOPED_TRACE(selection);
        // Clearing first makes the note on channel 1 and the first log entry belong to this round.
        // Without it the last round would find the note of the round before it.
        engine->clearAllMIDIData();
        monitor(selection);
        playVirtual({0x90, 64, 90});
        EXPECT_EQ(channel(1).latestNoteNumber.has_value(), routed);
        if (routed) {
            const MIDIEvent& event = engine->globalLog().storage()[0];
            // The same value as InputSelection::virtualDestinationID: these events have no source
            // endpoint whose identifier they could carry.
            EXPECT_EQ(event.sourceID, -3);
            EXPECT_EQ(event.sourceDisplayName, "Torvane Virtual Input");
        }
    }
}

TEST_F(RouterTest, WhereEachKindOfMessageGoes) {
    monitor(11);
    // Unknown: activity only, never the log.
    advanceSeconds(1);
    play(keys, {0xF2, 0x10, 0x20});
    EXPECT_EQ(engine->lastMIDIActivityAt.get(), clock.now());
    EXPECT_TRUE(logged().empty());
    // System exclusive: the log, no channel.
    play(keys, {0xF0, 0x7E, 0x01, 0xF7});
    EXPECT_EQ(logged(), (std::vector<Bytes>{{0xF0, 0x7E, 0x01, 0xF7}}));
    // Sustain at once, CC 7 in the 100 ms batch but its meter within 16 ms, CC 20 in the 16 ms batch.
    play(keys, {0xB0, 64, 127, 0xB0, 7, 90, 0xB0, 20, 33});
    EXPECT_EQ(channel(1).watchedCCValues.count(64), 1u);
    EXPECT_EQ(channel(1).watchedCCValues.count(7), 0u);
    EXPECT_EQ(engine->channelBatcher().pendingEvents(ChannelUpdateBatcher::Batch::displayBackfill).size(), 1u);
    EXPECT_EQ(engine->channelBatcher().pendingEvents(ChannelUpdateBatcher::Batch::visual).size(), 1u);
    advanceSeconds(0.016);
    // The meter runs ahead of the channel state: at 16 ms it shows 90 for CC 7, while the channel
    // has no value for it yet.
    EXPECT_EQ(engine->watchedCCDisplay().displays[0].values->value(7), 90);
    EXPECT_EQ(channel(1).watchedCCValues.at(20), 33);
    EXPECT_EQ(channel(1).watchedCCValues.count(7), 0u);
    // 116 ms after the packet, so the 100 ms batch has run.
    advanceSeconds(0.1);
    EXPECT_EQ(channel(1).watchedCCValues.at(7), 90);
    // The system exclusive message and the three controllers. The message starting with 0xF2 is
    // not among them.
    EXPECT_EQ(logged().size(), 4u);
    // A filtered type is dropped before activity.
    GlobalFilters filters;
    filters.notes = false;
    engine->globalFilters = filters;
    play(keys, {0x90, 60, 1});
    EXPECT_EQ(channel(1).latestNoteNumber, std::nullopt);
}

TEST_F(RouterTest, BatchesCoalesceAndApplyInTimeOrder) {
    monitor(11);
    // CC 7 (watched) shown at 100: 100 skipped, 101 queued, 100 replaces it.
    play(keys, {0xB0, 7, 100});
    advanceSeconds(0.2);
    const auto applied = engine->channels.changeCount();
    // Equal to the value already shown and nothing is waiting, so it is not even queued.
    play(keys, {0xB0, 7, 100});
    EXPECT_TRUE(engine->channelBatcher().pendingEvents(ChannelUpdateBatcher::Batch::displayBackfill).empty());
    play(keys, {0xB0, 7, 101});
    // Again equal to the value shown, but now 101 is waiting. Skipping this one would let the
    // outdated 101 win, so it has to take its place in the batch.
    play(keys, {0xB0, 7, 100});
    advanceSeconds(0.2);
    EXPECT_EQ(channel(1).watchedCCValues.at(7), 100);
    EXPECT_EQ(engine->channels.changeCount(), applied + 1);

    // A controller, then a Note On 5 ms later: the note brings the controller with it.
    play(keys, {0xB1, 20, 5});
    // Less than 16 ms, so the controller is still waiting when the note arrives. Applying the note
    // alone would put the two in the wrong order.
    advanceSeconds(0.005);
    const auto beforeNote = engine->channels.changeCount();
    play(keys, {0x91, 60, 100});
    EXPECT_EQ(channel(2).watchedCCValues.at(20), 5);
    EXPECT_EQ(channel(2).latestNoteNumber, 60);
    EXPECT_EQ(engine->channels.changeCount(), beforeNote + 2);  // the flush, then the note

    // 100 bends in 50 ms: one application with the last, the meter following within 16 ms.
    const auto beforeBends = engine->channels.changeCount();
    const auto meterBefore = engine->expressionDisplay().displays[0].pitchBend.changeCount();
    for (int i = 0; i < 100; ++i) {
        const auto bend = static_cast<std::uint8_t>(i);
        play(keys, {0xE0, 0, bend});
        advanceSeconds(0.0005);
        // The pause stretches the run to 66 ms, still within the 100 ms batch, but gives the meter
        // its 16 ms to catch up.
        if (i == 40) {
            advanceSeconds(0.016);
            // The second data byte holds the upper seven bits and 8192 is the centre: 40 * 128 -
            // 8192 = -3072.
            EXPECT_EQ(engine->expressionDisplay().displays[0].pitchBend.get(), (40 << 7) - 8192);
        }
    }
    advanceSeconds(0.1);
    EXPECT_EQ(engine->channels.changeCount(), beforeBends + 1);
    EXPECT_EQ(channel(1).pitchBend, (99 << 7) - 8192);
    // At least two meter changes against the single change of the channel state.
    EXPECT_GT(engine->expressionDisplay().displays[0].pitchBend.changeCount(), meterBefore + 1);
}

TEST_F(RouterTest, EventsTakeTheArrivalTimeOfTheirPacket) {
    monitor(11);
    const WallTime arrived = clock.now() - 0.5;
    MIDIPacketList list;
    // The system exclusive message starts in this packet and ends in the next. It takes the time
    // of the packet that completes it, so arrived + 0.004 is expected for it.
    list.add(Bytes{0x90, 60, 100, 0xF8, 0xF0, 0x01}, packetTimestamp(arrived));
    list.add(Bytes{0x02, 0xF7, 0xF8}, packetTimestamp(arrived + 0.004));
    list.add(Bytes{0x80, 60, 0}, 0);  // no arrival time: the parse time stands in
    midi.deliver(keys, list);
    // Time moves on between delivery and the check, so the event without a timestamp can be told
    // apart: it must carry the later time, not the one at delivery.
    advanceSeconds(0.01);
    pump();

    const auto& log = engine->globalLog().storage();
    ASSERT_EQ(logged(), (std::vector<Bytes>{{0x90, 60, 100}, {0xF8}, {0xF0, 0x01, 0x02, 0xF7}, {0xF8}, {0x80, 60, 0}}));
    const std::vector<WallTime> expected{arrived, arrived, arrived + 0.004, arrived + 0.004, clock.now()};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The tolerance allows for rounding when a time is turned into a packet timestamp and
        // back.
        EXPECT_NEAR(log[i].timestamp - expected[i], 0.0, 1e-6) << "event " << i;
    }
}

TEST_F(RouterTest, AClockHandedOnInLateBatchesShowsTheTempoItWasSentAt) {
    // No clock source is chosen in this test, so the clock of the monitored source drives the
    // tempo.
    monitor(13);
    // 120 BPM, each tick stamped on arrival, handed on four at a time up to 30 ms after the last.
    const double tick = 60.0 / 120.0 / 24.0;
    const WallTime start = clock.now();
    for (int batch = 0; batch < 48; ++batch) {
        MIDIPacketList list;
        for (int i = 0; i < 4; ++i) list.add(Bytes{0xF8}, packetTimestamp(start + (batch * 4 + i) * tick));
        // Runs through 0, 5, up to 30 ms and starts again, so the gaps between deliveries vary
        // from about 53 to 88 ms although the ticks are evenly spaced.
        const double lag = 0.005 * (batch % 7);
        // Advances to an absolute time, so that lags do not add up. The step stays positive even
        // when the lag falls from 30 ms to 0: 83.3 - 30 = 53.3 ms.
        advanceSeconds((start + (batch * 4 + 3) * tick + lag) - clock.now());
        midi.deliver(clockBox, list);
        pump();
    }
    ASSERT_TRUE(engine->midiClockTempoState->displayBPM);
    // Compared exactly: uneven delivery must not move the displayed tempo at all.
    EXPECT_EQ(*engine->midiClockTempoState->displayBPM, 120.0);
    EXPECT_TRUE(engine->midiClockTempoState->isActive);
}

TEST_F(RouterTest, EachSourceHasItsOwnParser) {
    monitor(InputSelection::allID);
    // System exclusive from two sources, interleaved packet by packet, stays intact.
    play(keys, {0xF0, 0x01, 0x02});
    play(pads, {0xF0, 0x11, 0x12});
    play(keys, {0x03, 0xF7});
    play(pads, {0x13, 0xF7});
    EXPECT_EQ(logged(), (std::vector<Bytes>{{0xF0, 0x01, 0x02, 0x03, 0xF7}, {0xF0, 0x11, 0x12, 0x13, 0xF7}}));

    // Running status of one source is never used for another.
    play(keys, {0x95, 60, 100});
    // Data bytes without a status. Pads has sent no channel message, so there is no running status
    // to complete them and they are lost, although Keys has just set one.
    play(pads, {61, 100});
    play(keys, {62, 100});
    EXPECT_EQ(channel(6).latestNoteNumber, 62);
    std::vector<std::int32_t> sources;
    for (const MIDIEvent& event : engine->globalLog().storage()) sources.push_back(event.sourceID.value_or(0));
    // Two system exclusive messages, then two notes from Keys. A fourth source of 12 would mean
    // that the bytes from Pads had borrowed the status of Keys.
    EXPECT_EQ(sources, (std::vector<std::int32_t>{11, 12, 11, 11}));
}

TEST_F(RouterTest, LongSystemExclusiveArrivesWhole) {
    monitor(11);
    Bytes message{0xF0};
    // The mask keeps the data bytes below 0x80, as a higher one would be read as a status and end
    // the message. With its start and end bytes the message has 2048 bytes.
    for (int i = 0; i < 2046; ++i) message.push_back(static_cast<std::uint8_t>(i & 0x7F));
    message.push_back(0xF7);
    play(keys, message);  // one 2 KB packet: cut into parser arrays, never shortened
    // A plain note afterwards shows that the parser has left the long message properly.
    play(keys, {0x90, 60, 100});
    ASSERT_EQ(logged().size(), 2u);
    EXPECT_EQ(logged()[0], message);
}

TEST_F(RouterTest, ALongPacketOfChannelMessagesIsOneStream) {
    monitor(11);
    // A note status, then 150 note/velocity pairs: 301 bytes, cut into two parser arrays inside a pair.
    Bytes packet{0x90};
    // After the status, each pair starts at an odd offset, so an array of even length ends between
    // a note number and its velocity. Note numbers wrap after 127 to stay data bytes, and the
    // velocity is not zero, because a Note On with velocity 0 means Note Off.
    for (int i = 0; i < 150; ++i) packet.insert(packet.end(), {static_cast<std::uint8_t>(i % 128), 0x40});
    play(keys, packet);
    // The same with a status on every message.
    Bytes withStatus;
    for (int i = 0; i < 100; ++i) withStatus.insert(withStatus.end(), {0x91, static_cast<std::uint8_t>(i), 0x41});
    play(keys, withStatus);
    const auto log = logged();
    ASSERT_EQ(log.size(), 250u);
    for (std::size_t i = 0; i < 150; ++i)
        EXPECT_EQ(log[i], (Bytes{0x90, static_cast<std::uint8_t>(i % 128), 0x40})) << i;
    for (std::size_t i = 0; i < 100; ++i)
        EXPECT_EQ(log[150 + i], (Bytes{0x91, static_cast<std::uint8_t>(i), 0x41})) << i;
    for (const MIDIEvent& event : engine->globalLog().storage()) EXPECT_EQ(event.type, MIDIEventType::noteOn);
}

TEST_F(RouterTest, ClearingResetsTheInputParsersButNotTheVirtualDestination) {
    monitor(InputSelection::allID);
    play(keys, {0x90, 60, 100});
    playVirtual({0x91, 60, 100});
    play(keys, {0xF0, 0x01});  // left open
    engine->clearAllMIDIData();
    for (const ChannelState& state : engine->channels.get()) EXPECT_EQ(state, ChannelState(state.id));
    EXPECT_TRUE(logged().empty());
    pump();
    play(keys, {61, 100});  // running status is gone
    play(keys, {0x02, 0xF7});  // so is the open message
    EXPECT_EQ(channel(1).latestNoteNumber, std::nullopt);
    // Only data bytes: they make a note on channel 2 because the virtual destination still
    // remembers the status 0x91 from before the clearing.
    playVirtual({62, 100});
    EXPECT_EQ(channel(2).latestNoteNumber, 62);
    EXPECT_EQ(logged().size(), 1u);
}

TEST_F(RouterTest, ClearingEmptiesStoresEvenWithAPublishPending) {
    monitor(11);
    play(keys, {0xB2, 1, 10, 0xE2, 0, 0x50, 0xD2, 9, 0x90, 60, 100, 0xB2, 30, 3});
    // Lets the first set reach the channel state, the meters and the published log, so that there
    // is something to empty.
    advanceSeconds(0.2);
    // This second set is left waiting on purpose, with no time passing before the clearing.
    play(keys, {0xB2, 1, 11, 0xE2, 0, 0x51, 0xD2, 10, 0xB2, 30, 4, 0x92, 61, 100});
    engine->isWaitingForMIDIActivity = true;
    engine->clearAllMIDIData();
    // Gives leftover batches and publishes time to run. One that survived the clearing would fill
    // the stores again here.
    advanceSeconds(0.2);
    for (const ChannelState& state : engine->channels.get()) EXPECT_EQ(state, ChannelState(state.id));
    EXPECT_TRUE(engine->globalLog().events->empty());
    EXPECT_TRUE(engine->watchedCCDisplay().displays[2].values->empty());
    EXPECT_EQ(engine->expressionDisplay().displays[2].pitchBend.get(), std::nullopt);
    EXPECT_EQ(engine->expressionDisplay().displays[2].pressure.get(), std::nullopt);
    EXPECT_EQ(engine->midiClockTempoState.get(), MIDIClockTempoState::inactive);
    EXPECT_FALSE(engine->isWaitingForMIDIActivity.get());
    // Clearing is about data only: monitoring goes on and the source stays connected.
    EXPECT_TRUE(engine->isMonitoring.get());
    EXPECT_EQ(connected(), std::vector<MidiObjectRef>{keys});
}

} // namespace
} // namespace torvane::testing
