// The engine on a real JACK server: a peer client plays into the monitored source and the engine's
// channel states, meters, tempo and stream log show it.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "tests/engine/EngineMainThread.h"
#include "JackTestPeer.h"
#include "app/engine/MIDIManager.h"
#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/midi/jack/JackMidiService.h"
#include "platform/time/ThreadScheduler.h"
#include "platform/time/ThreadSerialExecutor.h"
#include "platform/time/WallClock.h"

namespace torvane::testing {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

class MIDIManagerOnJack : public ::testing::Test {
protected:
    // Declared so that the engine goes first, then the executor (its last tasks post to the
    // scheduler), then the scheduler.
    ThreadScheduler scheduler;
    ThreadSerialExecutor dispatch{"Torvane MIDI Dispatch"};
    InMemoryUserDefaults defaults;
    std::unique_ptr<JackMidiService> service = JackMidiService::open("Torvane Client");
    JackTestPeer peer{"Engine Test Keys", {{"out"}, {}}};
    std::unique_ptr<MIDIManager> engine;

    void SetUp() override {
        ASSERT_TRUE(service) << "no JACK server";
        ASSERT_TRUE(peer.isOpen());
        onMain(scheduler, [&] {
            engine = std::make_unique<MIDIManager>(
                MIDIManagerServices{scheduler, dispatch, *service, defaults, SystemWallClock::shared()});
        });
    }
    void TearDown() override {
        onMain(scheduler, [&] { engine.reset(); });
    }

    std::string seenSourceNames() {
        std::string names = "sources seen:";
        onMain(scheduler, [&] {
            for (const MIDIInputSource& source : engine->inputSources.get()) {
                names += " \"" + source.name + "\" (" + source.entityName + ":" + source.endpointName + ")";
            }
        });
        return names;
    }

    template <typename Query>
    bool eventuallyOnMain(Query query, std::chrono::milliseconds timeout = 5s) {
        return eventually([&] { return onMain(scheduler, query); }, timeout);
    }
};

TEST_F(MIDIManagerOnJack, APeerPlayingIntoTheMonitoredSourceShowsEverywhere) {
    const std::string sourceName = peer.outputName(0);
    std::int32_t sourceID = 0;
    ASSERT_TRUE(eventuallyOnMain([&] {
        engine->refreshInputSources();
        for (const MIDIInputSource& source : engine->inputSources.get()) {
            if (source.name == sourceName) {
                sourceID = source.id;
                return true;
            }
        }
        return false;
    })) << seenSourceNames();
    onMain(scheduler, [&] {
        engine->setInputSelection(sourceID);
        engine->applyInputSelection();
        EXPECT_EQ(engine->connectedEndpoints().size(), 1u);
    });
    // Let cycles carry the new connection before playing.
    std::this_thread::sleep_for(50ms);

    ASSERT_TRUE(peer.send(0, {0x92, 60, 100}));  // channel 3
    ASSERT_TRUE(peer.send(0, {0xB1, 1, 64}));    // channel 2, modulation (watched)
    ASSERT_TRUE(peer.send(0, {0xB1, 20, 33}));   // channel 2, unwatched
    ASSERT_TRUE(peer.send(0, {0xE0, 0x00, 0x50}));
    Bytes sysex{0xF0};
    for (int i = 0; i < 2046; ++i) sysex.push_back(static_cast<std::uint8_t>(i % 128));
    sysex.push_back(0xF7);
    ASSERT_TRUE(peer.send(0, sysex));
    // 120 BPM: 24 ticks every half second.
    const auto firstTick = std::chrono::steady_clock::now();
    for (int tick = 0; tick < 24 * 6; ++tick) {
        std::this_thread::sleep_until(firstTick + tick * std::chrono::nanoseconds(20'833'333));
        ASSERT_TRUE(peer.send(0, {0xF8}));
    }

    EXPECT_TRUE(eventuallyOnMain([&] { return engine->channels->at(2).latestNoteNumber == 60; }));
    EXPECT_TRUE(eventuallyOnMain([&] { return engine->channels->at(1).watchedCCValues.count(20) == 1; }));
    EXPECT_TRUE(eventuallyOnMain([&] { return engine->watchedCCDisplay().displays[1].values->value(1) == 64; }));
    EXPECT_TRUE(eventuallyOnMain(
        [&] { return engine->expressionDisplay().displays[0].pitchBend.get() == std::optional<std::int64_t>((0x50 << 7) - 8192); }));
    onMain(scheduler, [&] {
        const MIDIClockTempoState tempo = engine->midiClockTempoState.get();
        ASSERT_TRUE(tempo.displayBPM);
        // This thread paces the clock; on a busy machine single ticks leave late, which the tracker
        // partly discards as outliers, so the tempo may read a few beats slow.
        EXPECT_NEAR(*tempo.displayBPM, 120.0, 10.0);
        EXPECT_TRUE(tempo.isActive);
        EXPECT_GE(engine->clockBeatPulseID.get(), 3u);
    });
    EXPECT_TRUE(eventuallyOnMain([&] { return engine->globalLog().events->size() >= 5 + 24 * 6; }));
    onMain(scheduler, [&] {
        const MIDIEventLog log = engine->globalLog().events.get();
        bool sawSysex = false;
        for (const MIDIEvent& event : log) {
            EXPECT_EQ(event.sourceID, sourceID);
            EXPECT_EQ(event.sourceDisplayName, sourceName);
            if (event.type == MIDIEventType::sysex) {
                sawSysex = true;
                EXPECT_EQ(event.rawBytes.vector(), sysex);
            }
        }
        EXPECT_TRUE(sawSysex);
        EXPECT_EQ(log.front().rawBytes.vector(), (Bytes{0x92, 60, 100}));
    });

    // The clock stops without a Stop byte: the tempo turns inactive, keeping its value.
    EXPECT_TRUE(eventuallyOnMain([&] { return !engine->midiClockTempoState->isActive; }, 4s));
}

} // namespace
} // namespace torvane::testing
