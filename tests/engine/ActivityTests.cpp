/*
 * Covers what the engine does as time passes: the waiting flag, the end and return of the MIDI
 * clock tempo, the beat pulses and the fading of channel activity. Tests select the source plugged
 * by the fixture, play raw bytes into it and move the clock, which lets the engine's once-a-second
 * tick run. Results are read from published values, and change counts taken before a tick show
 * whether it published again.
 */
#include "EngineFixture.h"

namespace torvane::testing {
namespace {

class ActivityTest : public EngineFixture {
protected:
    MidiObjectRef keys = noMidiObject;

    void SetUp() override {
        keys = plugSource({.displayName = "Keys", .uniqueID = 11});
        start();
    }
    void monitor(std::int32_t selection) {
        engine->setInputSelection(selection);
        engine->applyInputSelection();
    }
    // Sends one timing clock byte (0xF8) per tick at 24 ticks a beat: 120 BPM gives 60 / 120 / 24
    // = 20.8 ms between ticks, so 96 ticks take 2 s. The wait follows the tick, which leaves the
    // clock one interval past the last one.
    void playClock(double bpm, int ticks) {
        for (int i = 0; i < ticks; ++i) {
            play(keys, {0xF8});
            advanceSeconds(60.0 / bpm / 24.0);
        }
    }
    const ChannelState& channel(int number) const { return engine->channels->at(static_cast<std::size_t>(number - 1)); }
};

TEST_F(ActivityTest, WaitingForActivityAfterTenSilentSeconds) {
    // Ticks come once a second from start-up, where monitoring notes activity.
    monitor(11);
    // The steps add up: 9 s is short of the limit, one more second makes 10.
    const std::vector<std::pair<double, bool>> table = {{9.0, false}, {1.0, true}};
    for (const auto& [seconds, waiting] : table) {
        advanceSeconds(seconds);
        EXPECT_EQ(engine->isWaitingForMIDIActivity.get(), waiting) << seconds;
    }
    // Each second's tick publishes only a change: a still window re-evaluates nothing.
    const auto published = engine->isWaitingForMIDIActivity.changeCount();
    advanceSeconds(5.0);
    EXPECT_TRUE(engine->isWaitingForMIDIActivity.get());
    EXPECT_EQ(engine->isWaitingForMIDIActivity.changeCount(), published);
    // Active sensing (0xFE) carries no note or value, yet it ends the wait at once, before another
    // tick.
    play(keys, {0xFE});
    EXPECT_FALSE(engine->isWaitingForMIDIActivity.get());
}

TEST_F(ActivityTest, NoWaitingWhileTheSelectedSourceIsMissing) {
    AppSettings settings;
    // The fixture plugs source 11 alone, so 77 is monitored without a connection. The 30 s below
    // are far past the ten-second limit.
    settings.selectedInputID = 77;
    saveStartupState(settings);
    restart();
    advanceSeconds(30);
    EXPECT_TRUE(engine->isMonitoring.get());
    EXPECT_TRUE(engine->connectedEndpoints().empty());
    EXPECT_FALSE(engine->isWaitingForMIDIActivity.get());
}

TEST_F(ActivityTest, ClockTimesOutAfterOneAndAQuarterSeconds) {
    monitor(11);
    advanceSeconds(0.5);  // clear of the tick edge
    playClock(120, 96);
    ASSERT_TRUE(engine->midiClockTempoState->isActive);
    const WallTime lastTick = *engine->clockTempoTracker().lastTickAt();
    // The once-a-second check ends the tempo at its first run at least 1.25 s after the last tick.
    while (engine->midiClockTempoState->isActive) advanceSeconds(0.05);
    EXPECT_GE(clock.now() - lastTick, 1.25);
    // Upper bound: 1.25 s, up to 1 s until the next check and one loop step of 0.05 s make 2.3 s.
    EXPECT_LT(clock.now() - lastTick, 2.3);
    EXPECT_NEAR(*engine->midiClockTempoState->displayBPM, 120, 1);
}

TEST_F(ActivityTest, StopAndStartKeepTheLastTempo) {
    monitor(11);
    playClock(120, 96);
    const auto tempo = engine->midiClockTempoState->displayBPM;
    ASSERT_TRUE(tempo);
    play(keys, {0xFC});
    EXPECT_FALSE(engine->midiClockTempoState->isActive);
    EXPECT_EQ(engine->midiClockTempoState->displayBPM, tempo);
    const auto pulses = engine->clockBeatPulseID.get();
    play(keys, {0xFA});
    // The first tick after a start already gives a pulse and shows the kept tempo, before new
    // intervals could be measured.
    play(keys, {0xF8});
    EXPECT_TRUE(engine->midiClockTempoState->isActive);
    EXPECT_EQ(engine->midiClockTempoState->displayBPM, tempo);
    EXPECT_EQ(engine->clockBeatPulseID.get(), pulses + 1);
}

TEST_F(ActivityTest, BeatPulsesOnlyOnceATempoIsKnown) {
    monitor(11);
    playClock(120, 5);  // fewer than six intervals
    EXPECT_EQ(engine->clockBeatPulseID.get(), 0u);
    // These 96 ticks bring the total to 101, a little over four beats; a pulse may be lost while
    // the tempo is still unknown.
    playClock(120, 24 * 4);
    EXPECT_GE(engine->clockBeatPulseID.get(), 3u);
    EXPECT_LE(engine->clockBeatPulseID.get(), 4u);
}

TEST_F(ActivityTest, ChannelsFadeOnlyAfterMoreThanFiveSecondsWithoutHeldNotes) {
    monitor(11);
    // Note 60 goes on and off on channel 1, then note 62 goes on and stays held on channel 2.
    play(keys, {0x90, 60, 100, 0x80, 60, 0, 0x91, 62, 100});
    const WallTime played = clock.now();
    struct Row {
        double at;  // seconds after the events
        bool channel1Active;
    };
    for (const Row& row : {Row{5.0, true}, Row{5.5, false}}) {
        clock.set(played + row.at);
        // Calling the tick directly tests the limit at exactly 5.0 s, where the channel must still
        // be active.
        engine->handleInactivityTick();
        EXPECT_EQ(channel(1).activityTimestamp.has_value(), row.channel1Active) << row.at;
    }
    EXPECT_EQ(channel(1).activityIntensity, 0.0);
    EXPECT_EQ(channel(1).latestNoteNumber, 60);  // values stay
    EXPECT_TRUE(channel(2).activityTimestamp.has_value());  // a held note never fades
    EXPECT_TRUE(channel(2).noteIsOn);

    const auto changes = engine->channels.changeCount();
    engine->handleInactivityTick();
    EXPECT_EQ(engine->channels.changeCount(), changes);  // nothing left to fade: nothing published
}

TEST_F(ActivityTest, StandbyMarksTheClockStoppedAtEveryTick) {
    monitor(11);
    playClock(120, 96);
    engine->enterStandby();
    EXPECT_FALSE(engine->midiClockTempoState->isActive);
    engine->isWaitingForMIDIActivity = true;
    advanceSeconds(1);
    EXPECT_FALSE(engine->isWaitingForMIDIActivity.get());
    EXPECT_TRUE(engine->midiClockTempoState->displayBPM);

    // Idle without a clock-only connection: the tempo goes back to its initial state.
    engine->stopMonitoring();
    engine->isPaused = false;
    // The tempo value that survived standby is dropped by this tick, not just marked stopped.
    advanceSeconds(1);
    EXPECT_EQ(engine->midiClockTempoState.get(), MIDIClockTempoState::inactive);
    EXPECT_FALSE(engine->midiClockTempoState->displayBPM);
}

} // namespace
} // namespace torvane::testing
