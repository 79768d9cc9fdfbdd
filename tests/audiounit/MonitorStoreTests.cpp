/*
 * Drives an AUv3MonitorStore by hand through time and checks what it shows, counts and writes
 * back. Most tests queue host MIDI records in the bridge, advance the manual scheduler until a
 * drain takes them, then read the store's state, its core and its change count. The wall clock is
 * derived from the same scheduler, so stamps, stale limits and status times move together and
 * without real waiting. Settings and selection travel the other way as well, between the store and
 * the saved state of a fake unit, where a restore reaches the store only once the scheduler runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audiounit/engine/AUv3MonitorStore.h"
#include "audiounit/engine/RenderCore.h"
#include "audiounit/engine/hostqueue/ZKWHostMIDIEventQueue.h"
#include "platform/time/ManualScheduler.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;

// At this size a double resolves about 0.0000001 s, so sums such as origin + 0.511 and origin +
// 0.001 * 511 round to the same value and can be compared exactly.
constexpr WallTime origin{800'000'000.0};

// Wall-clock time that moves with the manual scheduler.
class SchedulerWallClock final : public WallClock {
public:
    explicit SchedulerWallClock(const ManualScheduler& scheduler) : scheduler_(scheduler) {}
    WallTime now() const override {
        // Scheduler time counts from MonotonicTime{}, so a scheduler that has not moved yet reads
        // as exactly origin.
        return origin + std::chrono::duration<double>(scheduler_.now() - MonotonicTime{}).count();
    }

private:
    // Held by reference, so the scheduler must outlive the clock.
    const ManualScheduler& scheduler_;
};

// Holds a real AUv3SavedState built for the given variant, so clamping, restoring and write
// listeners behave as in a real unit; a panic request is simply accepted.
class FakeUnit final : public AUv3MonitorUnit {
public:
    explicit FakeUnit(AUv3ProductVariant variant) : variant_(variant), saved_(variant) {}
    AUv3ProductVariant productVariant() const override { return variant_; }
    AUv3SavedState& savedState() override { return saved_; }
    bool requestMIDIPanic() override { return true; }

private:
    AUv3ProductVariant variant_;
    AUv3SavedState saved_;
};

class MonitorStoreTest : public testing::Test {
protected:
    // The variant decides what the store may show, so each test picks it here. Draining starts at
    // once and repeats with the scheduler, but the store does not keep the bridge alive.
    void makeStore(AUv3ProductVariant variant) {
        store = std::make_unique<AUv3MonitorStore>(variant, scheduler, clock);
        store->startDraining(bridge);
    }

    // Queues one host message stamped `secondsFromNow` from the current wall-clock time.
    bool send(std::initializer_list<std::uint8_t> bytes, double secondsFromNow = 0.0) {
        // Room for three bytes, which is the most one record carries here; a longer
        // system-exclusive message has to be sent in several calls. Unused bytes stay zero and the
        // length passed below tells them apart from data.
        std::uint8_t b[3] = {};
        std::size_t i = 0;
        for (const auto byte : bytes) b[i++] = byte;
        // The result is false when the queue has no room, which the drop test relies on.
        return ZKWHostMIDIEventQueueEnqueue(bridge->queue(), (clock.now() + secondsFromNow).secondsSinceReferenceDate,
                                            0, 0, static_cast<std::uint8_t>(bytes.size()), b[0], b[1], b[2]);
    }

    // One interval is 50 ms and runs one drain, so anything queued just before is taken at a
    // wall-clock time 0.05 s later than its stamp.
    void drain() { scheduler.advance(AUv3MonitorStore::drainInterval); }
    void wait(double seconds) {
        // Drains that fall due within the wait run too, so a wait can publish changes by itself.
        scheduler.advance(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds)));
    }

    // The order of these members matters: the clock refers to the scheduler, and the store uses
    // both. Destruction runs in reverse, so the store goes first while they still exist.
    ManualScheduler scheduler;
    SchedulerWallClock clock{scheduler};
    std::shared_ptr<AUv3HostMIDIEventBridge> bridge = std::make_shared<AUv3HostMIDIEventBridge>();
    std::unique_ptr<AUv3MonitorStore> store;
};

TEST_F(MonitorStoreTest, DrainsAtMost512EventsPerTickWithOneChangeEach) {
    makeStore(AUv3ProductVariant::matrix);
    // Stamps lie 1 ms apart, so the stamp of an event tells its index: the event with index 511
    // carries origin + 0.511.
    for (int i = 0; i < 600; ++i) ASSERT_TRUE(send({0x90, static_cast<std::uint8_t>(i % 128), 100}, 0.001 * i));

    const auto before = store->changeCount();
    drain();
    EXPECT_EQ(store->changeCount(), before + 1);
    EXPECT_EQ(store->state().observedDecodedHostMIDIEventCount, 512u);
    // The raw count covers all 600 queued records after the first drain, although only 512 of them
    // have been taken and decoded.
    EXPECT_EQ(store->state().observedRawHostMIDIEventCount, 600u);
    // The list is newest first, so the front is the last event of the batch, the 512th.
    EXPECT_EQ(store->core().rollingEvents.front().timestamp.secondsSinceReferenceDate,
              (origin + 0.511).secondsSinceReferenceDate);
    EXPECT_EQ(store->core().lastReceivedEventAt, store->core().rollingEvents.front().timestamp);
    // The time of reception is the time of the drain, here origin + 0.05, and not the stamp of the
    // event, which lies later at origin + 0.511.
    EXPECT_EQ(store->state().lastHostMIDIReceivedAt, clock.now());

    // The second drain takes the remaining 88 records, and again publishes once for the whole
    // batch.
    drain();
    EXPECT_EQ(store->changeCount(), before + 2);
    EXPECT_EQ(store->state().observedDecodedHostMIDIEventCount, 600u);
    EXPECT_EQ(store->core().rollingEvents.front().timestamp, origin + 0.599);

    // A drain that finds nothing new tells nobody.
    drain();
    EXPECT_EQ(store->changeCount(), before + 2);
}

// A drain tells the observers only of a change of the state: events, new counts (a record that
// makes no event yet, a drop) or a clock that went stale. Time alone changes nothing.
TEST_F(MonitorStoreTest, ADrainPublishesOnlyWhatChanged) {
    makeStore(AUv3ProductVariant::inspector);
    // Runs an optional action, then one drain, and returns how many changes that drain published.
    // The count is read after the action, so a change made by the action itself would not be
    // included. An empty argument means a drain with nothing queued.
    const auto publishes = [&](const std::function<void()>& before) {
        if (before) before();
        const auto changes = store->changeCount();
        drain();
        return store->changeCount() - changes;
    };
    EXPECT_EQ(publishes({}), 0u);
    EXPECT_EQ(publishes([&] { send({0xB0, 7, 1}); }), 1u);
    EXPECT_EQ(publishes({}), 0u);
    // A system-exclusive record without its end: counted, no event yet.
    EXPECT_EQ(publishes([&] { send({0xF0, 0x7E, 0x00}); }), 1u);
    EXPECT_EQ(store->state().observedRawHostMIDIEventCount, 2u);
    EXPECT_EQ(store->state().observedDecodedHostMIDIEventCount, 1u);
    EXPECT_EQ(publishes({}), 0u);
    // A clock's ticks, then the drain that finds it stale, once.
    EXPECT_EQ(publishes([&] { send({0xF8}); }), 1u);
    // The tick was stamped 0.05 s before the drain that took it, so after this wait it is 0.05 s
    // short of the stale limit and must still be there.
    wait(MonitorCore::clockStaleAfterSeconds - 0.1);
    ASSERT_TRUE(store->core().midiClockTempoTracker.lastTickAt());
    const auto ticked = store->changeCount();
    // This passes the limit and runs several drains. The first one to find the clock stale removes
    // the last tick and publishes; the later ones find nothing left to change.
    wait(0.15);
    EXPECT_EQ(store->changeCount(), ticked + 1);
    EXPECT_FALSE(store->core().midiClockTempoTracker.lastTickAt());
    // A minute of nothing: the status changed, the state did not.
    const auto changes = store->changeCount();
    wait(60);
    EXPECT_EQ(store->changeCount(), changes);
}

TEST_F(MonitorStoreTest, RunningStatusAndSystemExclusiveCarryAcrossRecordsAndDrains) {
    makeStore(AUv3ProductVariant::inspector);
    send({0x90, 0x3C, 0x64});
    // No status byte: the record is read with the 0x90 of the one before it, giving a second note
    // on, 0x3E at velocity 0x64.
    send({0x3E, 0x64});
    // Opens a system-exclusive message without ending it, so the decoder has to keep the bytes
    // 0xF0 0x7E 0x00 beyond this drain.
    send({0xF0, 0x7E, 0x00});
    drain();
    // A real-time byte may arrive in the middle of a system-exclusive message. It must reach the
    // tempo tracker without ending the message or getting into its bytes.
    send({0xF8}, 0.01);
    send({0x09, 0x01, 0xF7}, 0.02);
    drain();

    const auto& events = store->core().rollingEvents;
    ASSERT_EQ(events.size(), 3u);  // the clock tick stays out of the list
    EXPECT_EQ(events[0].type, MIDIEventType::sysex);
    EXPECT_EQ(events[0].rawBytes, (MIDIBytes{0xF0, 0x7E, 0x00, 0x09, 0x01, 0xF7}));
    // The message takes the stamp of the record that ends it: 0.05 s for the first drain plus the
    // 0.02 s given when sending. The additions follow the same order as in the sending, so the
    // doubles match exactly.
    EXPECT_EQ(events[0].timestamp, origin + 0.05 + 0.02);
    EXPECT_EQ(events[1].noteNumber(), 0x3E);
    EXPECT_EQ(events[1].type, MIDIEventType::noteOn);
    // Both notes count as held on channel 1, the explicit one and the one sent by running status.
    EXPECT_EQ(store->core().channelState(1)->heldNotes.size(), 2u);
    EXPECT_TRUE(store->core().midiClockTempoTracker.lastTickAt());
}

TEST_F(MonitorStoreTest, ClockPulsesAndStaleClock) {
    makeStore(AUv3ProductVariant::inspector);
    // MIDI clock runs at 24 ticks per quarter note, so at 120 BPM a tick comes every 60 / 2880 s,
    // about 20.8 ms.
    const double tick = 60.0 / (120.0 * 24.0);
    // All 48 ticks are queued at once with stamps up to 0.98 s ahead of the clock. One drain takes
    // them, so the tempo has to come from the stamps and not from the time of arrival.
    for (int i = 0; i < 48; ++i) send({0xF8}, i * tick);
    drain();
    EXPECT_TRUE(store->core().midiClockTempoState.isActive);
    EXPECT_EQ(store->core().midiClockTempoState.displayBPM, 120.0);
    // 48 ticks at 24 per beat make two beats, hence two pulses.
    EXPECT_EQ(store->core().clockBeatPulseID, 2);
    EXPECT_TRUE(store->core().rollingEvents.empty());

    // The last tick was 47 ticks after the first; the drain after 1.25 s without one stops it.
    const double lastTickIn = 47 * tick - 0.05;
    wait(lastTickIn + 1.2);
    EXPECT_TRUE(store->core().midiClockTempoState.isActive);
    // The clock goes from 1.2 s to 1.3 s after the last tick, and a drain within that step finds
    // it past the limit.
    wait(0.1);
    EXPECT_FALSE(store->core().midiClockTempoState.isActive);
    // A stopped clock keeps its last tempo on display; only the active flag falls.
    EXPECT_EQ(store->core().midiClockTempoState.displayBPM, 120.0);
}

// A pause in render calls (deactivation, a device restart) must not leave the time stamps behind
// the wall clock, or every drain would find the clock stale and the tempo would never show again.
TEST_F(MonitorStoreTest, TempoShowsAfterAPauseInRenderCalls) {
    makeStore(AUv3ProductVariant::inspector);
    struct DiscardingOutput {
        bool send(std::int64_t, std::uint8_t, std::span<const std::uint8_t>) { return true; }
    } output;
    RenderCore render(*bridge, clock);
    const std::uint8_t tickByte[] = {0xF8};
    // The event only refers to the byte through a span, so tickByte has to live as long as this
    // vector, which is used for every block.
    const std::vector<HostMIDIEvent> tick{{0, 0, std::span<const std::uint8_t>(tickByte)}};
    // One block, then ten seconds without render calls.
    std::int64_t rendered = 0;
    const std::int64_t frames = 1000;  // at 48 kHz one block is one clock tick at 120 BPM
    render.render({rendered, frames, 48000.0}, 0, tick, output);
    // The sample position goes on without a gap after the pause. Stamps taken from the sample
    // count alone would therefore stay ten seconds behind the wall clock.
    rendered += frames;
    wait(10.0);
    // Three seconds of clock, rendered in real time.
    for (int i = 0; i < 144; ++i) {
        render.render({rendered, frames, 48000.0}, 0, tick, output);
        rendered += frames;
        wait(60.0 / (120.0 * 24.0));
    }
    EXPECT_TRUE(store->core().midiClockTempoState.isActive);
    EXPECT_EQ(store->core().midiClockTempoState.displayBPM, 120.0);
    const auto lastTick = store->core().midiClockTempoTracker.lastTickAt();
    ASSERT_TRUE(lastTick);
    // The newest tick the store knows can be one drain interval plus one block old, about 0.07 s,
    // so 0.1 s leaves room for that but not for the pause.
    EXPECT_LT(clock.now().secondsSinceReferenceDate - lastTick->secondsSinceReferenceDate, 0.1);
}

TEST_F(MonitorStoreTest, StatusOverTime) {
    makeStore(AUv3ProductVariant::inspector);
    EXPECT_EQ(store->statusText(), "Waiting for Host MIDI");

    // Empty while no change of the status is due by the passing of time alone.
    EXPECT_FALSE(store->receivingChangesAt());
    send({0xB0, 1, 1});
    drain();
    EXPECT_EQ(store->statusText(), "Receiving Host MIDI");
    // The views read the status again when it changes by itself.
    const WallTime ends = clock.now() + AUv3MonitorStore::receivingForSeconds;
    EXPECT_EQ(store->receivingChangesAt(), ends);
    wait(1.2);
    EXPECT_EQ(store->statusText(), "Receiving Host MIDI");
    EXPECT_EQ(store->receivingChangesAt(), ends);
    wait(0.05);
    EXPECT_EQ(store->statusText(), "Waiting for Host MIDI");
    EXPECT_FALSE(store->receivingChangesAt());

    // A held note on the inspected channel keeps it receiving.
    send({0x90, 60, 100});
    drain();
    wait(10);
    EXPECT_EQ(store->statusText(), "Receiving Host MIDI");
    store->selectMonitorChannel(2);
    EXPECT_EQ(store->statusText(), "Waiting for Host MIDI");
    store->toggleAllChannelsMode();
    EXPECT_EQ(store->statusText(), "Receiving Host MIDI");

    // Paused: "Paused" whatever comes, while the drains still take and count the host MIDI.
    store->setPaused(true);
    EXPECT_EQ(store->statusText(), "Paused");
    // Pausing freezes the event list but not the counters: the list keeps this size, while the
    // decoded count reaches three with the controller and both notes.
    const auto rolling = store->core().rollingEvents.size();
    send({0x90, 61, 100});
    drain();
    EXPECT_EQ(store->statusText(), "Paused");
    EXPECT_EQ(store->core().rollingEvents.size(), rolling);
    EXPECT_EQ(store->state().observedDecodedHostMIDIEventCount, 3u);
    EXPECT_EQ(store->state().lastHostMIDIReceivedAt, clock.now());
    store->setPaused(false);
    EXPECT_EQ(store->statusText(), "Receiving Host MIDI");
}

TEST_F(MonitorStoreTest, ADropWarnsForGood) {
    makeStore(AUv3ProductVariant::matrix);
    // 4096 records fill the queue as no drain runs in between, so the next one is refused and
    // counted as dropped.
    for (int i = 0; i < 4096; ++i) ASSERT_TRUE(send({0xB0, 1, 1}));
    EXPECT_FALSE(send({0xB0, 1, 2}));
    // Eight drains of 512 records empty the full queue exactly.
    for (int i = 0; i < 8; ++i) drain();
    EXPECT_EQ(store->state().observedDroppedHostMIDIEventCount, 1u);
    EXPECT_EQ(store->state().observedDecodedHostMIDIEventCount, 4096u);
    wait(60);
    EXPECT_EQ(store->statusText(), "Warning");
    store->setPaused(true);
    // Being paused takes precedence over the warning.
    EXPECT_EQ(store->statusText(), "Paused");
}

TEST_F(MonitorStoreTest, DrainingStopsWithTheStoreOrTheBridge) {
    makeStore(AUv3ProductVariant::matrix);
    store.reset();
    // Destroying the store must take its repeating drain off the scheduler, or the next tick would
    // run on a dead object.
    EXPECT_EQ(scheduler.pendingCount(), 0u);

    makeStore(AUv3ProductVariant::matrix);
    const std::weak_ptr<AUv3HostMIDIEventBridge> weakBridge = bridge;
    // This was the last owner. The store must not extend the bridge's life, and its next drain has
    // to cope with the bridge being gone.
    bridge.reset();
    EXPECT_TRUE(weakBridge.expired());
    const auto changes = store->changeCount();
    drain();
    EXPECT_EQ(store->changeCount(), changes);
}

TEST_F(MonitorStoreTest, ConnectingTakesTheUnitsValues) {
    FakeUnit unit(AUv3ProductVariant::inspector);
    AUv3MonitorSettings settings = AUv3MonitorSettings::defaultSettings();
    // The second 12 is a duplicate and 20 is no MIDI channel; both are dropped, and the rest keeps
    // its order, giving 12, 3, 9.
    settings.visibleChannels = {12, 3, 12, 20, 9};
    settings.showNoteEvents = false;
    unit.savedState().applyMonitorSettings(settings, false);
    unit.savedState().setSelectedMonitorChannel(6);
    unit.savedState().setAllChannelsModeEnabled(true);

    makeStore(AUv3ProductVariant::inspector);
    store->connect(unit);
    EXPECT_EQ(store->core().selectedChannelNumber, 6);
    EXPECT_TRUE(store->state().isAllChannelsModeEnabled);
    EXPECT_EQ(store->monitorSettings().visibleChannels, (ChannelList{12, 3, 9}));
    EXPECT_FALSE(store->monitorSettings().showNoteEvents);
    EXPECT_EQ(store->audioUnit(), &unit);

    // A matrix store never takes the all-channels mode.
    FakeUnit other(AUv3ProductVariant::inspector);
    other.savedState().setAllChannelsModeEnabled(true);
    AUv3MonitorStore matrix(AUv3ProductVariant::matrix, scheduler, clock);
    matrix.connect(other);
    EXPECT_FALSE(matrix.state().isAllChannelsModeEnabled);
    EXPECT_EQ(matrix.monitorSettings().visibleChannels, (ChannelList{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(MonitorStoreTest, UserChangesAreWrittenIntoTheUnit) {
    FakeUnit unit(AUv3ProductVariant::matrix);
    makeStore(AUv3ProductVariant::matrix);
    store->connect(unit);
    const auto changes = store->changeCount();

    // Four requests that change nothing: channel 17 is out of range, channel 1 is already
    // selected, a matrix store has no all-channels mode, and the settings equal the current ones.
    // None may publish.
    store->selectMonitorChannel(17);
    store->selectMonitorChannel(1);
    store->toggleAllChannelsMode();  // nothing in a matrix build
    store->updateMonitorSettings(store->monitorSettings());
    EXPECT_EQ(store->changeCount(), changes);

    store->selectMonitorChannel(9);
    EXPECT_EQ(store->core().selectedChannelNumber, 9);
    EXPECT_EQ(unit.savedState().selectedMonitorChannel(), 9);

    AUv3MonitorSettings settings = store->monitorSettings();
    // Asks for all sixteen channels where a matrix store shows eight. The first eight remain, and
    // the unit receives the shortened list, so both sides agree.
    settings.visibleChannels = AUv3MonitorSettings::allChannels();
    store->updateMonitorSettings(settings);
    EXPECT_EQ(store->monitorSettings().visibleChannels, (ChannelList{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(unit.savedState().monitorSettings(), store->monitorSettings());
    EXPECT_FALSE(store->state().isAllChannelsModeEnabled);
}

TEST_F(MonitorStoreTest, AllChannelsModeInTheInspector) {
    FakeUnit unit(AUv3ProductVariant::inspector);
    makeStore(AUv3ProductVariant::inspector);
    store->connect(unit);
    store->toggleAllChannelsMode();
    EXPECT_TRUE(store->state().isAllChannelsModeEnabled);
    EXPECT_TRUE(unit.savedState().allChannelsModeEnabled());
    store->toggleAllChannelsMode();
    EXPECT_FALSE(unit.savedState().allChannelsModeEnabled());
}

TEST_F(MonitorStoreTest, RestoresAreFollowedOnTheSchedulerAndNotWrittenBack) {
    // A sixteen-channel unit holds what an inspector store must not show, so a write-back would show.
    FakeUnit unit(AUv3ProductVariant::matrix16);
    makeStore(AUv3ProductVariant::inspector);
    store->connect(unit);

    AUv3MonitorSettings settings = AUv3MonitorSettings::defaultSettings();
    settings.visibleChannels = {16, 15, 14, 13, 12, 11, 10, 9, 8, 7};
    settings.watchedCCLabelStyle = MonitorWatchedCCLabelStyle::ccNumber;
    // A second saved state serves only to produce the text to restore, as a host would hand it
    // back from a session.
    AUv3SavedState source(AUv3ProductVariant::matrix16);
    source.applyMonitorSettings(settings, false);
    source.setSelectedMonitorChannel(4);
    unit.savedState().restore(source.save());

    EXPECT_EQ(store->core().selectedChannelNumber, 1);  // nothing before the scheduler runs
    scheduler.runUntilIdle();
    EXPECT_EQ(store->core().selectedChannelNumber, 4);
    // The unit keeps them for its build (ascending, up to sixteen); the store shows them for its own.
    EXPECT_EQ(store->monitorSettings().visibleChannels, (ChannelList{7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(store->monitorSettings().watchedCCLabelStyle, MonitorWatchedCCLabelStyle::ccNumber);
    EXPECT_EQ(unit.savedState().monitorSettings().visibleChannels, (ChannelList{7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));

    // A restore arriving after the store is gone does nothing.
    source.setSelectedMonitorChannel(5);
    unit.savedState().restore(source.save());
    store.reset();
    scheduler.runUntilIdle();
}

// The store takes a restore when the scheduler gets to it; it shows what the unit holds by then and
// writes nothing, so a change the user made since stays, and the host hears of no write of its own.
TEST_F(MonitorStoreTest, RestoresShowWhatTheUnitHoldsWithoutWriting) {
    FakeUnit unit(AUv3ProductVariant::inspector);
    int writes = 0;
    // Counts the writes made through the saved state. Restores are not counted, so the number
    // rises only when the store writes a user's change.
    unit.savedState().setWriteListener([&] { ++writes; });
    makeStore(AUv3ProductVariant::inspector);
    store->connect(unit);

    unit.savedState().restore(R"({"selectedMonitorChannel": 3, "allChannelsModeEnabled": true})");
    // The unit goes from 3 to 7 before the queued restore is handled. The store reads the unit's
    // present values then, so 7 stays while the restored all-channels mode is still taken over.
    store->selectMonitorChannel(7);
    EXPECT_EQ(writes, 1);
    scheduler.runUntilIdle();
    EXPECT_EQ(store->core().selectedChannelNumber, 7);
    EXPECT_EQ(unit.savedState().selectedMonitorChannel(), 7);
    EXPECT_TRUE(store->state().isAllChannelsModeEnabled);

    unit.savedState().restore(R"({"selectedMonitorChannel": 3, "monitorSettings": {"showNoteEvents": false}})");
    // The second restore leaves out two keys, with different results: the all-channels mode falls
    // back to off, while the settings from the first restore stay, so note events remain hidden.
    unit.savedState().restore(R"({"selectedMonitorChannel": 5})");
    const auto changes = store->changeCount();
    scheduler.runUntilIdle();
    EXPECT_EQ(store->changeCount(), changes + 1);  // one change for what both restores brought
    EXPECT_EQ(store->core().selectedChannelNumber, 5);
    EXPECT_FALSE(store->state().isAllChannelsModeEnabled);
    EXPECT_FALSE(store->monitorSettings().showNoteEvents);
    EXPECT_EQ(writes, 1);

    // A matrix store shows no all-channels mode, whatever an inspector unit restores.
    AUv3MonitorStore matrix(AUv3ProductVariant::matrix, scheduler, clock);
    matrix.connect(unit);
    unit.savedState().restore(R"({"allChannelsModeEnabled": true})");
    scheduler.runUntilIdle();
    EXPECT_FALSE(matrix.state().isAllChannelsModeEnabled);
}

TEST_F(MonitorStoreTest, ClearingKeepsSelectionCountersAndTime) {
    makeStore(AUv3ProductVariant::inspector);
    store->selectMonitorChannel(3);
    send({0x92, 60, 100});
    send({0xFA});
    drain();
    // A copy, so the counters and the time of reception can be compared with their values before
    // the clearing.
    const auto state = store->state();
    const auto changes = store->changeCount();
    store->clearMonitorState();
    EXPECT_EQ(store->changeCount(), changes + 1);
    EXPECT_EQ(store->core().selectedChannelNumber, 3);
    EXPECT_TRUE(store->core().rollingEvents.empty());
    EXPECT_EQ(store->core().channelStates, MonitorCore::makeChannelStates());
    EXPECT_EQ(store->core().midiClockTempoState, MIDIClockTempoState::inactive);
    EXPECT_EQ(store->state().observedDecodedHostMIDIEventCount, state.observedDecodedHostMIDIEventCount);
    EXPECT_EQ(store->state().lastHostMIDIReceivedAt, state.lastHostMIDIReceivedAt);
}

TEST_F(MonitorStoreTest, WatchedControllerDefinitionsFollowTheSettings) {
    makeStore(AUv3ProductVariant::matrix);
    AUv3MonitorSettings settings = store->monitorSettings();
    // The order is the user's and must be kept. Controller 3 has no assigned name in the MIDI
    // standard and shows how such a number is labelled.
    settings.watchedCCNumbers = {64, 3, 1, 7, 11, 16, 17, 74};
    store->updateMonitorSettings(settings);
    const auto definitions = store->watchedControllerDefinitions();
    ASSERT_EQ(definitions.size(), 8u);
    EXPECT_EQ(definitions[0], (MIDIControllerDefinition{64, "Sustain", MIDIControllerDisplayStyle::switchValue}));
    EXPECT_EQ(definitions[1], (MIDIControllerDefinition{3, "Undefined", MIDIControllerDisplayStyle::continuous}));
    EXPECT_FALSE(store->hasHeldNotes());  // never in a matrix build
}

TEST(MonitorStoreLabels, EventTypeLabelAndProgramHistory) {
    // Sets type and bytes separately, which allows pairs that do not fit together, such as a
    // system-exclusive event without its 0xF0.
    auto event = [](MIDIEventType type, std::initializer_list<std::uint8_t> bytes) {
        MIDIEvent made;
        made.type = type;
        made.rawBytes = MIDIBytes(bytes);
        return made;
    };
    const auto range = PitchBendDisplayRange::semitones2;
    // For an unknown type the first byte decides: 0xF2 is a system status, 0x70 is no status byte
    // at all, and an empty message has nothing to go by.
    EXPECT_EQ(AUv3MonitorStore::eventTypeLabel(event(MIDIEventType::unknown, {0xF2, 1, 2}), range), "System");
    EXPECT_EQ(AUv3MonitorStore::eventTypeLabel(event(MIDIEventType::unknown, {0x70}), range), "Unknown");
    EXPECT_EQ(AUv3MonitorStore::eventTypeLabel(event(MIDIEventType::unknown, {}), range), "Unknown");
    EXPECT_EQ(AUv3MonitorStore::eventTypeLabel(event(MIDIEventType::sysex, {0xF0, 1, 0xF7}), range), "SysEx 3 bytes");
    EXPECT_EQ(AUv3MonitorStore::eventTypeLabel(event(MIDIEventType::sysex, {0x01}), range), "System");
    EXPECT_EQ(AUv3MonitorStore::eventTypeLabel(*MIDIEvent::fromBytes({0xC0, 12}, WallTime{}), range), "PC 12");

    ChannelState state(1);
    EXPECT_FALSE(AUv3MonitorStore::programHistoryText(state));
    // The history leaves out the current program, 12, and lists the earlier ones newest first: 5,
    // then 3.
    for (const std::uint8_t program : {3, 5, 12}) state.apply(*MIDIEvent::fromBytes({0xC0, program}, WallTime{}), {});
    EXPECT_EQ(AUv3MonitorStore::programHistoryText(state), "\u00B7 5 \u00B7 3");
}

// Gives each snapshot test an inspector store already connected to a unit with default settings.
class SnapshotTest : public MonitorStoreTest {
protected:
    void SetUp() override {
        makeStore(AUv3ProductVariant::inspector);
        store->connect(unit);
    }
    FakeUnit unit{AUv3ProductVariant::inspector};
};

TEST_F(SnapshotTest, AQuietChannel) {
    store->selectMonitorChannel(5);
    // Nothing has been played on this channel, so optional values are empty, fractions are zero
    // and texts use placeholders. The watched controllers still have their eight rows, just
    // without values.
    const auto snapshot = store->selectedChannelSnapshot();
    EXPECT_EQ(snapshot.selectedChannelNumber, 5);
    EXPECT_FALSE(snapshot.channelLabel);
    EXPECT_FALSE(snapshot.showsChannelIdentity);
    EXPECT_TRUE(snapshot.showsPersistentChannelState);
    EXPECT_EQ(snapshot.channelState, ChannelState(5));
    EXPECT_FALSE(snapshot.isFresh);
    EXPECT_EQ(snapshot.noteStatusLabel, "None");
    EXPECT_FALSE(snapshot.noteValue);
    EXPECT_EQ(snapshot.programChangePrimaryText, "PC \u2014");
    EXPECT_FALSE(snapshot.programChangeHistoryText);
    EXPECT_FALSE(snapshot.velocityValue);
    EXPECT_EQ(snapshot.velocityFraction, 0.0);
    EXPECT_FALSE(snapshot.pitchBendDisplayText);
    EXPECT_EQ(snapshot.pitchBendFraction, 0.0);
    EXPECT_FALSE(snapshot.pressureValue);
    EXPECT_TRUE(snapshot.rollingEventRows.empty());
    EXPECT_EQ(snapshot.emptyEventListText, "No Ch. 5 events yet");
    ASSERT_EQ(snapshot.watchedControllerRows.size(), 8u);
    EXPECT_EQ(snapshot.watchedControllerRows[0].label, "Mod CC01");
    EXPECT_FALSE(snapshot.watchedControllerRows[0].value);
    EXPECT_EQ(snapshot.eventDisplayFilters, MonitorEventDisplayFilters{});
}

TEST_F(SnapshotTest, APlayedChannel) {
    AUv3MonitorSettings settings = store->monitorSettings();
    // The spaces around the label are trimmed for display.
    settings.channelLabels = {{3, "  Bass  "}};
    // Only the filter flag in the snapshot follows this; the pressure event is still among the
    // rows below.
    settings.showPressureEvents = false;
    settings.sourcePitchBendRange = PitchBendDisplayRange::semitones12;
    store->updateMonitorSettings(settings);
    store->selectMonitorChannel(3);

    for (const std::uint8_t program : {3, 5, 12}) send({0xC2, program});
    send({0x92, 60, 90});
    send({0x92, 64, 100});
    send({0x92, 67, 110});
    send({0xB2, 1, 42});
    // The data bytes are low then high: 0x60 * 128 = 12288, which is 4096 above the centre of
    // 8192. That is half of the upward range, so 0.5, or +6.0 semitones at a range of 12.
    send({0xE2, 0x00, 0x60});
    send({0xD2, 127});
    send({0xFA});
    send({0xF8});
    send({0x91, 50, 50});  // another channel
    drain();

    auto snapshot = store->selectedChannelSnapshot();
    EXPECT_EQ(snapshot.channelLabel, "Bass");
    EXPECT_TRUE(snapshot.isFresh);
    EXPECT_TRUE(snapshot.hasHeldNotes);
    EXPECT_EQ(snapshot.noteStatusLabel, "Held");
    EXPECT_EQ(snapshot.noteValue, "G4");
    // The count includes all held notes, but the names leave out G4, which is already shown as the
    // note value, and run from newest to oldest.
    EXPECT_EQ(snapshot.heldSummary, "3 held / E4 C4");
    EXPECT_EQ(snapshot.programChangePrimaryText, "PC 12");
    EXPECT_EQ(snapshot.programChangeHistoryText, "\u00B7 5 \u00B7 3");
    EXPECT_EQ(snapshot.velocityValue, "110");
    EXPECT_DOUBLE_EQ(snapshot.velocityFraction, 110.0 / 127.0);
    EXPECT_EQ(snapshot.pitchBendDisplayText, "+6.0 st");
    EXPECT_DOUBLE_EQ(snapshot.pitchBendFraction, 0.5);
    EXPECT_EQ(snapshot.pressureValue, "127");
    EXPECT_EQ(snapshot.pressureFraction, 1.0);
    EXPECT_EQ(snapshot.watchedControllerRows[0].value, 42);
    EXPECT_FALSE(snapshot.eventDisplayFilters.showPressureEvents);

    std::vector<std::string> texts;
    for (const auto& row : snapshot.rollingEventRows) texts.push_back(row.displayText);
    // Newest first. Start belongs to no channel and is listed all the same, while the clock tick
    // and the note on channel 2 are left out.
    EXPECT_EQ(texts, (std::vector<std::string>{"Start", "Ch Pressure 127", "Pitch Bend +6.0 st", "CC01 42",
                                               "Note On G4 Vel 110", "Note On E4 Vel 100", "Note On C4 Vel 90",
                                               "PC 12", "PC 5", "PC 3"}));

    // The activity is fresh for 0.45 s.
    wait(0.4);
    EXPECT_TRUE(store->selectedChannelSnapshot().isFresh);
    wait(0.05);
    EXPECT_FALSE(store->selectedChannelSnapshot().isFresh);

    // All channels: every event, channel messages marked with their channel.
    store->toggleAllChannelsMode();
    snapshot = store->selectedChannelSnapshot();
    EXPECT_FALSE(snapshot.showsPersistentChannelState);
    EXPECT_EQ(snapshot.emptyEventListText, "No MIDI events yet");
    // The ten rows from before plus the note on channel 2, which came last and so stands first.
    ASSERT_EQ(snapshot.rollingEventRows.size(), 11u);
    EXPECT_EQ(snapshot.rollingEventRows[0].displayText, "Ch 2 On D3 V50");
    EXPECT_EQ(snapshot.rollingEventRows[1].displayText, "Start");
    EXPECT_EQ(snapshot.rollingEventRows[4].displayText, "Ch 3 CC01 42");
}

} // namespace
} // namespace torvane
