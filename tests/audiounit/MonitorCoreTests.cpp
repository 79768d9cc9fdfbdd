/*
 * Feeds hand-built MIDI events into a MonitorCore and reads its public state back. Times are
 * passed in with the events, so tempo and expiry are tested without waiting on a real clock. An
 * event that is applied can reach the rolling list, the state of its channel and the clock
 * tracker, while expireStaleClock and clear change that state without an event. The display
 * queries at the end depend on which channel is selected.
 */
#include <gtest/gtest.h>

#include <vector>

#include "audiounit/engine/MonitorCore.h"

namespace torvane {
namespace {

constexpr WallTime t0{5000.0};
// The interval between clock ticks at 125 beats per minute.
constexpr double tick125 = 60.0 / (125.0 * 24.0);

// The bytes must form a message that fromBytes accepts, because its result is dereferenced
// directly.
MIDIEvent message(std::initializer_list<std::uint8_t> bytes, WallTime at = t0) {
    return *MIDIEvent::fromBytes(MIDIBytes(bytes), at);
}

// Sets the type after building the event, so the test decides how the core sees it, whatever
// fromBytes derived from the bytes.
MIDIEvent systemEvent(MIDIEventType type, std::initializer_list<std::uint8_t> bytes, WallTime at = t0) {
    MIDIEvent event = message(bytes, at);
    event.type = type;
    return event;
}

MIDIEvent realtime(std::uint8_t byte, WallTime at = t0) { return systemEvent(MIDIEventType::realtime, {byte}, at); }

// Uses the event's own timestamp as the time of receipt, which is why lastReceivedEventAt can be
// compared with event times.
void apply(MonitorCore& core, const MIDIEvent& event) { core.apply(event, event.timestamp); }

// Ticks at a steady 125 beats per minute from `from`; returns the time of the last.
WallTime tickClock(MonitorCore& core, int ticks, WallTime from) {
    WallTime at = from;
    for (int i = 0; i < ticks; ++i) {
        // Each time is computed from the start, not added to the previous one, so rounding errors
        // do not build up. One tick is 60 / (125 * 24) = 0.02 seconds.
        at = from + i * tick125;
        apply(core, realtime(0xF8, at));
    }
    return at;
}

TEST(MonitorCore, StartsWithSixteenFreshChannels) {
    const MonitorCore core;
    ASSERT_EQ(core.channelStates.size(), 16u);
    // A fresh state depends on its channel number, so each entry is compared with one built from
    // its own key.
    for (const auto& [channel, state] : core.channelStates) EXPECT_EQ(state, ChannelState(channel));
    EXPECT_EQ(core.selectedChannelNumber, 1);
    EXPECT_TRUE(core.rollingEvents.empty());
    EXPECT_EQ(core.midiClockTempoState, MIDIClockTempoState::inactive);
    EXPECT_EQ(core.clockBeatPulseID, 0);
    EXPECT_FALSE(core.lastReceivedEventAt);
}

TEST(MonitorCore, RollingListKeepsTheNewest192NewestFirst) {
    MonitorCore core;
    for (std::uint8_t i = 0; i < 200; ++i) apply(core, message({0x90, static_cast<std::uint8_t>(i % 128), 1}, t0 + i));
    ASSERT_EQ(core.rollingEvents.size(), 192u);
    EXPECT_EQ(core.rollingEvents.front().timestamp, t0 + 199);
    // Of the times t0 to t0 + 199 the oldest eight are gone, so the last of the 192 entries is t0
    // + 8.
    EXPECT_EQ(core.rollingEvents[191].timestamp, t0 + 8);
    EXPECT_EQ(core.lastReceivedEventAt, t0 + 199);
}

TEST(MonitorCore, OnlyStartContinueAndStopOfTheRealTimeMessagesAreListed) {
    MonitorCore core;
    for (const std::uint8_t byte : {0xF8, 0xFA, 0xF8, 0xFB, 0xFE, 0xF9, 0xFD, 0xFF, 0xFC}) apply(core, realtime(byte));
    std::vector<std::uint8_t> listed;
    for (const auto& event : core.rollingEvents) listed.push_back(event.rawBytes[0]);
    // The newest comes first, so Start, Continue and Stop are listed in reverse. Clock, active
    // sensing, reset and the two undefined bytes leave no entry.
    EXPECT_EQ(listed, (std::vector<std::uint8_t>{0xFC, 0xFB, 0xFA}));

    // A steady stream of active sensing leaves the notes in the list.
    apply(core, message({0x90, 60, 100}));
    // 500 is well over the 192 the list holds, so the note would have been pushed out if these
    // messages were listed.
    for (int i = 0; i < 500; ++i) apply(core, realtime(0xFE));
    EXPECT_EQ(core.rollingEvents.front().noteNumber(), 60);
}

TEST(MonitorCore, ChannelEventsReachTheirChannelOnly) {
    MonitorCore core;
    // The entry is removed to show that an event creates it again. Status 0x94 has channel nibble
    // 4, which is channel 5 when counted from 1.
    core.channelStates.erase(5);
    apply(core, message({0x94, 64, 90}));
    ASSERT_TRUE(core.channelState(5));
    EXPECT_EQ(core.channelState(5)->heldNotes.size(), 1u);
    EXPECT_EQ(core.channelState(5)->activityTimestamp, t0);

    const MonitorCore untouched;
    apply(core, realtime(0xFA));
    apply(core, systemEvent(MIDIEventType::sysex, {0xF0, 0x7E, 0xF7}));
    for (std::int64_t channel = 1; channel <= 16; ++channel) {
        // Start and system exclusive belong to no channel, so the fifteen others must still equal
        // those of an untouched core.
        if (channel == 5) continue;
        EXPECT_EQ(*core.channelState(channel), *untouched.channelState(channel)) << channel;
    }
    EXPECT_EQ(core.rollingEvents.size(), 3u);
}

TEST(MonitorCore, ClockTicksDriveTempoAndBeatPulse) {
    MonitorCore core;
    apply(core, realtime(0xFA));
    const WallTime last = tickClock(core, 48, t0);
    EXPECT_TRUE(core.midiClockTempoState.isActive);
    EXPECT_EQ(core.midiClockTempoState.displayBPM, 125.0);
    // There are 24 ticks to a beat, so 48 ticks give two pulses.
    EXPECT_EQ(core.clockBeatPulseID, 2);
    EXPECT_EQ(core.rollingEvents.size(), 1u);  // the Start alone

    // Stop keeps the tempo, inactive; the ticks after it measure afresh.
    apply(core, realtime(0xFC, last + 0.01));
    EXPECT_EQ(core.midiClockTempoState, (MIDIClockTempoState{125.0, false, std::nullopt}));
    EXPECT_TRUE(core.midiClockTempoTracker.intervals().empty());
    // Three ticks enclose two intervals. The gap of about a second since the last tick before Stop
    // must not be measured as a third.
    tickClock(core, 3, last + 1);
    EXPECT_EQ(core.midiClockTempoTracker.intervals().size(), 2u);
}

TEST(MonitorCore, ClockGoesStaleAfterOneAndAQuarterSeconds) {
    MonitorCore core;
    const WallTime last = tickClock(core, 30, t0);
    const std::int64_t pulses = core.clockBeatPulseID;
    ASSERT_TRUE(core.midiClockTempoState.isActive);

    core.expireStaleClock(last + 1.2);
    EXPECT_TRUE(core.midiClockTempoState.isActive);
    // The limit itself counts as stale: at 1.2 seconds the clock is still active, at 1.25 it is
    // not. Expiry keeps the last tempo for display and leaves the pulse count alone.
    core.expireStaleClock(last + 1.25);
    EXPECT_EQ(core.midiClockTempoState, (MIDIClockTempoState{125.0, false, std::nullopt}));
    EXPECT_FALSE(core.midiClockTempoTracker.lastTickAt());
    EXPECT_EQ(core.clockBeatPulseID, pulses);

    // Without ticks there is nothing to expire; a later tick starts measuring again.
    core.expireStaleClock(last + 100);
    // A single tick has no predecessor once the tracker is reset, so there is no interval, rather
    // than one of 200 seconds.
    apply(core, realtime(0xF8, last + 200));
    EXPECT_TRUE(core.midiClockTempoTracker.intervals().empty());
}

TEST(MonitorCore, ClearKeepsTheSelectedChannelOnly) {
    MonitorCore core;
    core.selectedChannelNumber = 7;
    apply(core, message({0x96, 60, 100}));
    // Gives the tempo, the pulse count and the tracker values that differ from a fresh core, so
    // that clearing them can be seen.
    tickClock(core, 48, t0);
    core.clear();

    const MonitorCore fresh;
    EXPECT_EQ(core.selectedChannelNumber, 7);
    EXPECT_EQ(core.channelStates, fresh.channelStates);
    EXPECT_TRUE(core.rollingEvents.empty());
    EXPECT_FALSE(core.lastReceivedEventAt);
    EXPECT_EQ(core.midiClockTempoState, MIDIClockTempoState::inactive);
    EXPECT_EQ(core.clockBeatPulseID, 0);
    // Clearing forgets the last tempo as well, whereas Stop and expiry keep it.
    EXPECT_FALSE(core.midiClockTempoTracker.lastValidDisplayBPM());
}

TEST(MonitorCore, NoteStatusAndHeldSummaryOfTheSelectedChannel) {
    MonitorCore core;
    core.selectedChannelNumber = 2;
    EXPECT_EQ(core.noteStatusLabel(), "None");
    apply(core, message({0x91, 60, 100}));
    EXPECT_EQ(core.noteStatusLabel(), "Held");
    EXPECT_FALSE(core.heldNoteSummary());  // one held note
    apply(core, message({0x91, 64, 100}));
    // The count includes every held note, but the text leaves one out: with 60, 64 and 67 held, 67
    // is not named and E4 comes before C4.
    EXPECT_EQ(core.heldNoteSummary(), "2 held / C4");
    apply(core, message({0x91, 67, 100}));
    EXPECT_EQ(core.heldNoteSummary(), "3 held / E4 C4");
    for (const std::uint8_t note : {60, 64, 67}) apply(core, message({0x81, note, 0}));
    EXPECT_EQ(core.noteStatusLabel(), "Recent");
    EXPECT_FALSE(core.heldNoteSummary());

    core.channelStates.erase(2);
    EXPECT_EQ(core.noteStatusLabel(), "None");
    // With no entry for the selected channel, the core answers with a fresh state for that number
    // instead of failing.
    EXPECT_EQ(core.selectedChannelState(), ChannelState(2));
}

TEST(MonitorCore, PitchBendTextOfTheSelectedChannel) {
    MonitorCore core;
    EXPECT_FALSE(core.pitchBendDisplayText(PitchBendDisplayRange::semitones2));
    // The value is 0x60 * 128 = 12288, which is 4096 above the centre of 8192 and half of the 8192
    // steps on that side. Half of 2 semitones is +1.0 and half of 48 is +24.
    apply(core, message({0xE0, 0x00, 0x60}));  // half way up
    EXPECT_EQ(core.pitchBendDisplayText(PitchBendDisplayRange::semitones2), "+1.0 st");
    EXPECT_EQ(core.pitchBendDisplayText(PitchBendDisplayRange::semitones48), "+24 st");
    EXPECT_EQ(core.pitchBendDisplayText(PitchBendDisplayRange::noBends), "PB 0");
    apply(core, message({0xE1, 0x00, 0x00}));  // another channel
    EXPECT_EQ(core.pitchBendDisplayText(PitchBendDisplayRange::semitones2), "+1.0 st");
}

TEST(MonitorCore, WatchedControllerRowsWithAndWithoutEmptyOnes) {
    MonitorCore core;
    apply(core, message({0xB0, 64, 127}));
    apply(core, message({0xB1, 7, 100}));  // not the selected channel
    const std::vector<std::int64_t> watched = {7, 64, 200, 64};

    const auto all = core.watchedControllerRows(watched, true);
    std::vector<std::int64_t> numbers;
    for (const auto& row : all) numbers.push_back(row.number);
    // 200 is clamped to 127, and the repeated 64 keeps both of its rows because each watched slot
    // is shown on its own.
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{7, 64, 127, 64}));
    EXPECT_EQ(all[1], (MIDIControllerDefinition{64, "Sustain", MIDIControllerDisplayStyle::switchValue}));

    // Only controller 64 has a value on the selected channel: 7 was sent on channel 2, and 127 was
    // never sent.
    const auto withValues = core.watchedControllerRows(watched, false);
    ASSERT_EQ(withValues.size(), 2u);
    EXPECT_EQ(withValues[0].number, 64);
    EXPECT_EQ(withValues[1].number, 64);
}

} // namespace
} // namespace torvane
