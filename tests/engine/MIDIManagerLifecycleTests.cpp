/*
 * Takes the engine through start-up, refreshes, failing services and teardown. Calls to the MIDI
 * service are checked against its record, and the engine's reactions through its lists and change
 * counts. Time stands still between advance calls, so a test can stop just short of a timer and
 * tell which refresh found a new endpoint.
 */
#include "EngineFixture.h"

#include "app/engine/UnavailableMidiService.h"

namespace torvane::testing {
namespace {

using Op = MemoryMidiOperation;

class MIDIManagerLifecycleTest : public EngineFixture {};

TEST_F(MIDIManagerLifecycleTest, StartUpCreatesTheNamedObjectsInOrderAndTeardownDisposesThemInOrder) {
    start();
    EXPECT_EQ(midi.recordText(), (std::vector<std::string>{
                                     R"(client "Torvane Client")",
                                     R"(virtual destination "Torvane")",
                                     R"(input port "Torvane Input")",
                                     R"(output port "Torvane Panic Output")",
                                 }));
    // The references are read now because the engine that knows them is about to be destroyed.
    const MidiObjectRef client = engine->client();
    const MidiObjectRef input = engine->inputPort();
    const MidiObjectRef output = engine->outputPort();
    const MidiObjectRef virtualDestination = engine->virtualDestination();
    // Drops the start-up entries, so the record below holds teardown alone.
    midi.clearRecord();

    engine.reset();
    std::vector<MidiObjectRef> disposed;
    for (const auto& entry : midi.record()) {
        ASSERT_EQ(entry.operation, Op::dispose) << entry.text;
        disposed.push_back(entry.object);
    }
    // The client goes last, after the ports and the virtual destination that were created through
    // it.
    EXPECT_EQ(disposed, (std::vector<MidiObjectRef>{input, output, virtualDestination, client}));
    // No timer and no delayed refresh runs after the engine is gone.
    midi.notify(MidiNotification::objectAdded);
    // A notification after teardown must not post a task, not even one that would do nothing.
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    advanceSeconds(30);
    EXPECT_TRUE(midi.record().size() == disposed.size());
}

TEST_F(MIDIManagerLifecycleTest, TasksQueuedBeforeTeardownFindTheEngineGone) {
    const MidiObjectRef keys = plugSource({.displayName = "Keys", .uniqueID = 11});
    AppSettings settings;
    settings.selectedInputID = 11;
    // Saved before start(), so the engine connects to the source while starting and the delivery
    // below has a connection to arrive on.
    saveStartupState(settings);
    start();
    ASSERT_EQ(connected(), std::vector<MidiObjectRef>{keys});
    midi.deliver(keys, MIDIPacketList::fromBytes(std::vector<std::uint8_t>{0x90, 60, 100}));
    midi.notify(MidiNotification::objectRemoved);  // a refresh task and, later, a second one
    // Reset comes before pump() on purpose: the delivered bytes and the refresh are still queued
    // when the engine goes.
    engine.reset();
    pump();  // the parse task posts its events; the main-thread task finds no engine
    advanceSeconds(10);
    // There is no value left to compare; getting here without a crash is the result.
    SUCCEED();
}

TEST_F(MIDIManagerLifecycleTest, TimersRefreshEveryFiveSecondsAndNotificationsRefreshTwice) {
    start();
    EXPECT_TRUE(engine->inputSources->empty());
    plugSource({.displayName = "Keys", .uniqueID = 11});
    // Plugging a source in sends no notification by itself, so the list stays empty until the
    // timer fires at 5 s.
    advanceSeconds(4.9);
    EXPECT_TRUE(engine->inputSources->empty());
    advanceSeconds(0.1);
    EXPECT_EQ(engine->inputSources->size(), 1u);

    // A notification lists the sources at once and again 0.35 s later (devices settle in steps).
    plugSource({.displayName = "Pads", .uniqueID = 12});
    midi.notify(MidiNotification::propertyChanged);
    // Runs the refresh posted by the notification without moving time, which leaves the delayed
    // one pending.
    scheduler.runUntilIdle();
    EXPECT_EQ(engine->inputSources->size(), 2u);
    plugSource({.displayName = "Drums", .uniqueID = 13});
    // The time is now 5.35 s and the next timer is due at 10 s, so only the delayed refresh can
    // have found the third source.
    advanceSeconds(0.35);
    EXPECT_EQ(engine->inputSources->size(), 3u);

    // Refreshes that find the same sources and destinations publish nothing, with an input chosen too.
    engine->setInputSelection(11);
    engine->applyInputSelection();
    // The three counts are added so that one comparison covers both lists and the selection.
    const auto published = engine->inputSources.changeCount() + engine->outputDestinations.changeCount() +
                            engine->inputSelection.changeCount();
    midi.notify(MidiNotification::propertyChanged);
    // Five seconds, from 5.35 to 10.35 s, take in the immediate refresh, the delayed one and the
    // timer's at 10 s.
    advanceSeconds(5.0);
    EXPECT_EQ(engine->inputSources.changeCount() + engine->outputDestinations.changeCount() +
                  engine->inputSelection.changeCount(),
              published);

    // Identifiers outside 1...7 are ignored.
    plugSource({.displayName = "Bass", .uniqueID = 14});
    midi.notify(static_cast<MidiNotification>(8));
    // This ends at 10.75 s, before the timer at 15 s, so the new source could be listed only if
    // the identifier 8 had caused a refresh.
    advanceSeconds(0.4);
    EXPECT_EQ(engine->inputSources->size(), 3u);
}

TEST_F(MIDIManagerLifecycleTest, FailingClientLeavesTheEngineRunningWithoutMIDI) {
    midi.failNext(Op::createClient);
    plugSource({.displayName = "Keys", .uniqueID = 11});
    plugDestination("Synth", 21);
    start();
    // Without a client no port or virtual destination is created either, yet the lists below are
    // still filled.
    EXPECT_EQ(engine->client(), noMidiObject);
    EXPECT_EQ(engine->inputPort(), noMidiObject);
    EXPECT_EQ(engine->outputPort(), noMidiObject);
    EXPECT_EQ(engine->virtualDestination(), noMidiObject);
    EXPECT_EQ(engine->inputSources->size(), 1u);
    EXPECT_EQ(engine->outputDestinations->size(), 1u);
    engine->setInputSelection(11);
    engine->applyInputSelection();
    EXPECT_TRUE(engine->connectedEndpoints().empty());
    engine->selectedPanicDestinationID = 21;
    midi.clearRecord();
    // A destination is chosen and present, but with no output port nothing may reach the service.
    engine->sendPanic();
    EXPECT_TRUE(midi.record().empty());
}

TEST_F(MIDIManagerLifecycleTest, WithoutAnyMIDIServiceTheEngineStillRuns) {
    UnavailableMidiService none;
    // Declared after the service it uses, so it is destroyed before it.
    MIDIManager alone(MIDIManagerServices{scheduler, dispatch, none, defaults, clock});
    EXPECT_EQ(alone.client(), noMidiObject);
    EXPECT_TRUE(alone.inputSources->empty());
    alone.setInputSelection(InputSelection::allID);
    alone.applyInputSelection();
    alone.selectedPanicDestinationID = std::nullopt;
    alone.sendPanic();
    alone.clearAllMIDIData();
    // Long enough for the five-second refresh to run once against the missing service.
    advanceSeconds(6);
    EXPECT_TRUE(alone.connectedEndpoints().empty());
}

TEST_F(MIDIManagerLifecycleTest, VirtualDestinationIsCreatedAgainByALaterRefresh) {
    // Keeps failing until switched off, unlike failNext(). The input port is created all the same.
    midi.setFailing(Op::createVirtualDestination, true);
    start();
    EXPECT_EQ(engine->virtualDestination(), noMidiObject);
    EXPECT_NE(engine->inputPort(), noMidiObject);
    midi.setFailing(Op::createVirtualDestination, false);
    advanceSeconds(5);
    EXPECT_NE(engine->virtualDestination(), noMidiObject);
}

TEST_F(MIDIManagerLifecycleTest, VisibleChannelCountAndActivityPublishing) {
    start();
    EXPECT_EQ(engine->visibleChannelCount(), 16);
    auto filters = engine->channelFilters.get();
    filters[3].isVisible = false;
    filters[9].isVisible = false;
    // Entries 0 and 17 lie outside channels 1 to 16 and do not count, so hiding four entries
    // lowers the result by two, from 16 to 14.
    filters[17].isVisible = false;
    filters[0].isVisible = false;
    engine->channelFilters = filters;
    EXPECT_EQ(engine->visibleChannelCount(), 14);

    // Only the wall clock is moved here, so no timer runs between the calls.
    clock.advance(1);
    engine->isWaitingForMIDIActivity = true;
    const auto published = engine->lastMIDIActivityAt.changeCount();
    engine->noteMIDIActivity(false);
    EXPECT_FALSE(engine->isWaitingForMIDIActivity.get());
    // 0.1 s after the last publication is too soon for another one, but the waiting flag must
    // still be cleared.
    clock.advance(0.1);
    engine->isWaitingForMIDIActivity = true;
    engine->noteMIDIActivity(false);
    EXPECT_FALSE(engine->isWaitingForMIDIActivity.get());  // cleared though nothing was published
    EXPECT_EQ(engine->lastMIDIActivityAt.changeCount(), published + 1);
    // Now 0.25 s have passed since the last publication, which is enough for the next.
    clock.advance(0.15);
    engine->noteMIDIActivity(false);
    EXPECT_EQ(engine->lastMIDIActivityAt.changeCount(), published + 2);
    // With true the time is published at once, although the clock has not moved since the call
    // before.
    engine->noteMIDIActivity(true);
    EXPECT_EQ(engine->lastMIDIActivityAt.changeCount(), published + 3);
    EXPECT_EQ(engine->lastMIDIActivityAt.get(), clock.now());
}

} // namespace
} // namespace torvane::testing
