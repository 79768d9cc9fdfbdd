/*
 * Checks how the state of one MIDI channel follows from the events applied to it. Each apply()
 * updates the values shown for the channel, the held notes, the lists of recent events and the
 * activity used for intensity and idleness, all at a time the test passes in. Most tests apply a
 * short run of events to a new state and compare the result; order matters, since notes, programs
 * and lists are kept newest first. Events cut short by a byte show what happens when a value is
 * missing.
 */
#include <gtest/gtest.h>

#include "EventFromBytes.h"
#include "TruncatedEvent.h"
#include "model/ChannelState.h"

namespace torvane {
namespace {

constexpr WallTime t0{1000.0};

using testing::message;

// Sets the type by hand instead of deriving it from the bytes, so a test can choose the kind it
// needs, such as 0xF6 as an unknown message.
MIDIEvent systemEvent(MIDIEventType type, std::initializer_list<std::uint8_t> bytes) {
    MIDIEvent event;
    event.id = Uuid::random();
    event.type = type;
    event.rawBytes = MIDIBytes(bytes);
    return event;
}

// Keeps the state's order, so the newest held note comes first.
std::vector<std::int64_t> heldNumbers(const ChannelState& state) {
    std::vector<std::int64_t> numbers;
    for (const auto& note : state.heldNotes) numbers.push_back(note.noteNumber);
    return numbers;
}

TEST(ChannelState, FreshStateHasOnlyItsChannel) {
    const ChannelState state(3);
    EXPECT_EQ(state.id, 3);
    EXPECT_FALSE(state.noteIsOn);
    EXPECT_TRUE(state.heldNotes.empty());
    EXPECT_TRUE(state.recentEvents.empty());
    EXPECT_FALSE(state.activityTimestamp.has_value());
    EXPECT_EQ(state.activityIntensity, 0.0);
    EXPECT_EQ(state.displayNoteName(), "--");
    // Without any activity a state counts as idle at once, with no five seconds to wait for.
    EXPECT_TRUE(state.isIdle(t0));
}

TEST(ChannelState, NoteOffFallsBackToTheNewestHeldNote) {
    ChannelState state(1);
    state.apply(message({0x90, 60, 100}), t0);
    state.apply(message({0x90, 64, 50}), t0 + 1);
    EXPECT_EQ(heldNumbers(state), (std::vector<std::int64_t>{64, 60}));
    EXPECT_EQ(state.displayNoteName(), "E4");

    // Releasing 64 hands the velocity back to the note still held, 60 with 100. The last played
    // note stays 64 with 50, so the displayed name (C4, held) and the latest name (E4, played) now
    // differ.
    state.apply(message({0x80, 64, 0}), t0 + 2);
    EXPECT_EQ(state.velocity, 100);
    ASSERT_EQ(state.heldNotes.size(), 1u);
    EXPECT_EQ(state.heldNotes[0], (HeldMIDINote{60, 100, t0}));
    EXPECT_TRUE(state.noteIsOn);
    EXPECT_EQ(state.lastPlayedNoteNumber, 64);
    EXPECT_EQ(state.lastPlayedVelocity, 50);
    EXPECT_EQ(state.latestNoteName, "E4");
    EXPECT_EQ(state.displayNoteName(), "C4");

    state.apply(message({0x90, 60, 0}), t0 + 3);  // a Note On of velocity 0 releases too
    EXPECT_TRUE(state.heldNotes.empty());
    EXPECT_FALSE(state.noteIsOn);
    // With nothing held, velocity and displayed name fall back to the note last played, 64 with
    // 50, and not to the one last released.
    EXPECT_EQ(state.velocity, 50);
    EXPECT_EQ(state.displayNoteName(), "E4");
}

TEST(ChannelState, RepeatedNoteOnKeepsOneEntryAtTheFront) {
    ChannelState state(1);
    state.apply(message({0x90, 60, 10}), t0);
    state.apply(message({0x90, 64, 20}), t0 + 1);
    // Pressing 60 again moves its entry to the front with the new velocity and start time. A
    // second entry would leave the note held after a single Note Off.
    state.apply(message({0x90, 60, 90}), t0 + 2);
    ASSERT_EQ(heldNumbers(state), (std::vector<std::int64_t>{60, 64}));
    EXPECT_EQ(state.heldNotes[0], (HeldMIDINote{60, 90, t0 + 2}));
}

TEST(ChannelState, NoteOnWithoutVelocityHoldsZeroAndNoteOffOfAnUnheldNoteTakesIt) {
    ChannelState state(1);
    state.apply(message({0x90, 64, 50}), t0);
    // A Note On without its velocity byte. The channel's velocity becomes empty, while the held
    // entry needs a number and stores 0.
    const MIDIEvent bare = testing::withoutLastByte(message({0x90, 72, 1}));
    state.apply(bare, t0 + 1);
    EXPECT_FALSE(state.velocity.has_value());
    EXPECT_EQ(state.heldNotes[0].velocity, 0);

    // Note 99 is not held, so no entry goes, yet the velocity is still taken from the newest held
    // note: 72 with 0. The empty value thus becomes 0.
    state.apply(message({0x80, 99, 0}), t0 + 2);
    EXPECT_EQ(heldNumbers(state), (std::vector<std::int64_t>{72, 64}));
    EXPECT_EQ(state.velocity, 0);
}

TEST(ChannelState, ControllersPitchBendAndPressure) {
    ChannelState state(1);
    state.apply(message({0xB0, 74, 90}), t0);
    state.apply(message({0xB0, 7, 100}), t0);
    state.apply(message({0xE0, 0x00, 0x60}), t0);
    state.apply(message({0xA0, 60, 33}), t0);
    EXPECT_EQ(state.latestCCNumber, 7);
    EXPECT_EQ(state.latestCCValue, 100);
    EXPECT_EQ(state.cc74Value, 90);
    EXPECT_EQ(state.watchedCCValues, (std::map<std::int64_t, std::int64_t>{{7, 100}, {74, 90}}));
    // The data bytes are 0x00 and 0x60, low part first: 96 * 128 = 12288, less the centre of 8192
    // gives 4096.
    EXPECT_EQ(state.pitchBend, 4096);
    EXPECT_EQ(state.pressure, 33);

    const MIDIEvent noValue = testing::withoutLastByte(message({0xB0, 7, 1}));
    // A missing value empties the latest value, so it cannot be read as belonging to this event,
    // but the watched value of controller 7 keeps its last known number.
    state.apply(noValue, t0);
    EXPECT_EQ(state.latestCCNumber, 7);
    EXPECT_FALSE(state.latestCCValue.has_value());
    EXPECT_EQ(state.watchedCCValues.at(7), 100);
}

TEST(ChannelState, ProgramHistoryKeepsThreeDistinctNewestFirst) {
    ChannelState state(1);
    for (std::uint8_t program : {1, 2, 3, 4}) state.apply(message({0xC0, program}), t0);
    // Program 1 was pushed out by the fourth change.
    EXPECT_EQ(state.programChangeHistory, (std::vector<std::int64_t>{4, 3, 2}));
    EXPECT_EQ(state.programChange, 4);

    // A program already in the history moves to the front instead of being listed twice: 4, 3, 2
    // becomes 2, 4, 3.
    state.apply(message({0xC0, 2}), t0);
    EXPECT_EQ(state.programChangeHistory, (std::vector<std::int64_t>{2, 4, 3}));
    EXPECT_EQ(state.programChange, 2);

    const std::size_t listed = state.recentEvents.size();
    // Choosing the current program again leaves the history alone, but it is still activity and
    // gets its own entry in the recent events.
    state.apply(message({0xC0, 2}), t0 + 1);
    EXPECT_EQ(state.programChangeHistory, (std::vector<std::int64_t>{2, 4, 3}));
    EXPECT_EQ(state.activityTimestamp, t0 + 1);
    EXPECT_EQ(state.recentEvents.size(), listed + 1);

    const MIDIEvent noProgram = testing::withoutLastByte(message({0xC0, 0}));
    // Without a program number the current program is unknown, and the history is emptied with it.
    state.apply(noProgram, t0);
    EXPECT_FALSE(state.programChange.has_value());
    EXPECT_TRUE(state.programChangeHistory.empty());
}

// A newer value of the same controller takes the place of the older entry, even with a note in
// between, and moves to the front. It keeps the first event's id, so whoever tracks entries by id
// sees one entry change and not a new one appear.
TEST(ChannelState, CoalescingKeepsTheFirstIdentifierAndTheNewestValue) {
    ChannelState state(1);
    const MIDIEvent first = message({0xB0, 7, 10});
    const MIDIEvent note = message({0x90, 60, 100});
    const MIDIEvent second = message({0xB0, 7, 20});
    state.apply(first, t0);
    state.apply(note, t0);
    state.apply(second, t0);

    // The general list and the control list must merge alike; the note stays where it was, now
    // second.
    for (const RecentEventList* list : {&state.recentEvents, &state.recentControlEvents}) {
        const MIDIEvent& front = list->front();
        EXPECT_EQ(front.id, first.id);
        EXPECT_EQ(front.controllerValue(), 20);
        EXPECT_EQ(front.rawBytes, second.rawBytes);
    }
    ASSERT_EQ(state.recentEvents.size(), 2u);
    EXPECT_EQ(state.recentEvents[1], note);
    EXPECT_EQ(state.recentControlEvents.size(), 1u);
}

// Every kind enters the general list. System-exclusive messages enter no other, real-time messages
// also count as control events but not as channel events, and unknown ones count as both.
TEST(ChannelState, EachKindEntersItsLists) {
    struct Case {
        const char* name;
        MIDIEvent event;
        bool inNoteList;
        bool inControlList;
        bool inChannelEvents;
    };
    const Case cases[] = {
        {"note on", message({0x90, 60, 1}), true, false, true},
        {"note off", message({0x80, 60, 1}), true, false, true},
        {"control change", message({0xB0, 1, 1}), false, true, true},
        {"program change", message({0xC0, 1}), false, true, true},
        {"pitch bend", message({0xE0, 0, 0}), false, true, true},
        {"poly pressure", message({0xA0, 60, 1}), false, true, true},
        {"channel pressure", message({0xD0, 1}), false, true, true},
        {"system exclusive", systemEvent(MIDIEventType::sysex, {0xF0, 0x7E, 0xF7}), false, false, false},
        {"real-time", systemEvent(MIDIEventType::realtime, {0xF8}), false, true, false},
        {"unknown", systemEvent(MIDIEventType::unknown, {0xF6}), false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelState state(1);
        state.apply(c.event, t0);
        EXPECT_EQ(state.recentEvents.size(), 1u);
        EXPECT_EQ(state.recentNoteEvents.size(), c.inNoteList ? 1u : 0u);
        EXPECT_EQ(state.recentControlEvents.size(), c.inControlList ? 1u : 0u);
        EXPECT_EQ(state.channelEvents().size(), c.inChannelEvents ? 1u : 0u);
    }
}

TEST(ChannelState, ChannelEventsKeepOrderWithoutSystemMessages) {
    ChannelState state(1);
    const MIDIEvent note = message({0x90, 60, 1});
    const MIDIEvent cc = message({0xB0, 1, 1});
    state.apply(note, t0);
    state.apply(systemEvent(MIDIEventType::realtime, {0xFE}), t0);
    state.apply(cc, t0);
    state.apply(systemEvent(MIDIEventType::sysex, {0xF0, 0xF7}), t0);
    EXPECT_EQ(state.recentEvents.size(), 4u);
    // The system messages are left out of this view only; the stored list still has all four
    // events, and the order stays newest first.
    EXPECT_EQ(state.channelEvents(), (std::vector<MIDIEvent>{cc, note}));
}

// The 51st note pushes out the oldest, applied[0], so index 49 holds applied[1]. Different note
// numbers keep the entries apart.
TEST(ChannelState, ListsKeepTheNewestFifty) {
    ChannelState state(1);
    std::vector<MIDIEvent> applied;
    for (int i = 0; i < 51; ++i) {
        applied.push_back(message({0x90, static_cast<std::uint8_t>(i), 100}));
        state.apply(applied.back(), t0);
    }
    ASSERT_EQ(state.recentNoteEvents.size(), 50u);
    EXPECT_EQ(state.recentNoteEvents.front(), applied[50]);
    EXPECT_EQ(state.recentNoteEvents[49], applied[1]);
    EXPECT_EQ(state.recentEvents, state.recentNoteEvents);
    EXPECT_EQ(state.heldNotes.size(), 51u);  // held notes have no limit
}

// Velocity, controller value and pressure count as a share of 127, and a missing velocity or
// pressure counts as 64, hence 64 / 127 = 0.5039. A bend counts by its distance from the centre:
// 0x48 * 128 = 9216 is 1024 away, 1024 / 8192 = 0.125, which is raised to 0.18. Controller 0 stays
// at 0.0, so that floor does not hold for controllers.
TEST(ChannelState, ActivityIntensityByKind) {
    struct Case {
        const char* name;
        MIDIEvent event;
        double intensity;
    };
    const MIDIEvent noVelocity = testing::withoutLastByte(message({0x90, 60, 1}));
    const MIDIEvent noPressure = testing::withoutLastByte(message({0xD0, 1}));
    const Case cases[] = {
        {"note on", message({0x90, 60, 127}), 1.0},
        {"note on without velocity", noVelocity, 0.5039370078740157},
        {"note off", message({0x80, 60, 127}), 0.25},
        {"controller 0", message({0xB0, 1, 0}), 0.0},
        {"bend at centre is raised to the floor", message({0xE0, 0x00, 0x40}), 0.18},
        {"small bend is raised to the floor", message({0xE0, 0x00, 0x48}), 0.18},
        {"half bend", message({0xE0, 0x00, 0x60}), 0.5},
        {"full downward bend", message({0xE0, 0x00, 0x00}), 1.0},
        {"poly pressure", message({0xA0, 60, 127}), 1.0},
        {"channel pressure without value", noPressure, 64.0 / 127.0},
        {"program change", message({0xC0, 1}), 0.55},
        {"real-time", systemEvent(MIDIEventType::realtime, {0xF8}), 0.2},
        {"system exclusive", systemEvent(MIDIEventType::sysex, {0xF0, 0xF7}), 0.2},
        {"unknown", systemEvent(MIDIEventType::unknown, {0xF6}), 0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelState state(1);
        state.apply(c.event, t0);
        EXPECT_DOUBLE_EQ(state.activityIntensity, c.intensity);
    }
}

TEST(ChannelState, ActivityTimeIsTheTimeOfApplyingFromTheClock) {
    ManualWallClock clock(t0 + 42);
    ChannelState state(1);
    MIDIEvent note = message({0x90, 60, 100});
    // Differs from the clock on purpose: an event read late still has to count as activity now, at
    // t0 + 42.
    note.timestamp = t0;
    state.apply(note, clock);
    EXPECT_EQ(state.activityTimestamp, t0 + 42);
    EXPECT_EQ(state.heldNotes[0].startedAt, t0 + 42);
}

// The limit itself is not idle yet: 5.0 s is still active, 5.001 s is not. A held note keeps the
// channel active however long ago it began.
TEST(ChannelState, IdleAfterMoreThanFiveSecondsWithoutHeldNotes) {
    struct Case {
        double secondsSinceActivity;
        bool holdsNote;
        bool idle;
    };
    const Case cases[] = {
        {0.0, false, false}, {5.0, false, false}, {5.001, false, true}, {1000.0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondsSinceActivity);
        ChannelState state(1);
        // The control change counts as activity but holds nothing, so only the elapsed time
        // decides in those cases.
        state.apply(c.holdsNote ? message({0x90, 60, 1}) : message({0xB0, 1, 1}), t0);
        EXPECT_EQ(state.isIdle(t0 + c.secondsSinceActivity), c.idle);
    }
}

TEST(ChannelState, ClearKeepsChannelAndLabel) {
    ChannelState state(9);
    state.customLabel.emplace("Bass");
    // The low half of the status byte counts channels from 0, so 0x98 is channel 9.
    state.apply(message({0x98, 60, 100}), t0);
    state.apply(message({0xB8, 74, 1}), t0);
    state.apply(message({0xC8, 5}), t0);
    state.clear();

    ChannelState expected(9);
    expected.customLabel.emplace("Bass");
    // Compares the whole state with a new one of the same channel and label, so whatever the three
    // events left behind would show.
    EXPECT_EQ(state, expected);
}


// With the last argument true, a held note on any channel counts, so asking for channel 1 finds
// the one on 16. With false only the given channel counts. A channel without a state, or an empty
// table, gives false instead of an error.
TEST(ChannelState, HeldNotesOverATable) {
    std::map<std::int64_t, ChannelState> states;
    states.emplace(1, ChannelState(1));
    states.emplace(16, ChannelState(16));
    states.at(16).apply(message({0x9F, 60, 100}), t0);
    EXPECT_TRUE(ChannelState::hasHeldNotes(states, 1, true));
    EXPECT_FALSE(ChannelState::hasHeldNotes(states, 1, false));
    EXPECT_TRUE(ChannelState::hasHeldNotes(states, 16, false));
    EXPECT_FALSE(ChannelState::hasHeldNotes(states, 5, false));  // no state for channel 5
    EXPECT_FALSE(ChannelState::hasHeldNotes({}, 1, true));
}

} // namespace
} // namespace torvane
