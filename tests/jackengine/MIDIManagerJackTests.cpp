// The engine on a real JACK server: a peer client plays into the monitored source and the engine's
// channel states, meters, tempo and stream log show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "tests/engine/EngineMainThread.h"
#include "JackServerProcess.h"
#include "JackTestPeer.h"
#include "app/engine/MIDIManager.h"
#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/midi/jack/JackMidiService.h"
#include "platform/time/CallerSerialExecutor.h"
#include "platform/time/ThreadScheduler.h"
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
    CallerSerialExecutor dispatch; // as in the application: parsed on the service thread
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

// The JACK server dies under a flood and comes back: the engine hears the loss, the service joins
// the new server, the engine connects its saved input again, and the new peer's messages reach the
// stores within three seconds. No port of ours is left twice.
TEST(MIDIManagerOnRestartedJack, MonitorsAgainAfterTheServerComesBack) {
    std::optional<JackServerProcess> server(std::in_place, JackServerProcess::uniqueName("torvane-engine-restart"));
    ASSERT_TRUE(server->running());
    const std::string serverName = server->name();
    ThreadScheduler scheduler;
    CallerSerialExecutor dispatch; // as in the application: parsed on the service thread
    InMemoryUserDefaults defaults;
    std::unique_ptr<JackMidiService> service = JackMidiService::open("Torvane Client", serverName);
    ASSERT_TRUE(service);
    std::mutex peerMutex;
    auto peer = std::make_unique<JackTestPeer>("Flood", JackTestPeer::Ports{{"out"}, {}}, serverName);
    ASSERT_TRUE(peer->isOpen());
    peer->setMessagesPerCycle(64);
    std::unique_ptr<MIDIManager> engine;
    onMain(scheduler, [&] {
        engine = std::make_unique<MIDIManager>(
            MIDIManagerServices{scheduler, dispatch, *service, defaults, SystemWallClock::shared()});
    });
    const auto onEngine = [&](auto query) { return eventually([&] { return onMain(scheduler, query); }, 5s); };
    std::int32_t sourceID = 0;
    ASSERT_TRUE(onEngine([&] {
        engine->refreshInputSources();
        for (const MIDIInputSource& source : engine->inputSources.get()) sourceID = source.id;
        return sourceID != 0;
    }));
    onMain(scheduler, [&] {
        engine->setInputSelection(sourceID);
        engine->applyInputSelection();
    });

    // About 10,000 notes a second over the sixteen channels; the note number says which server.
    std::atomic<bool> flooding{true};
    std::atomic<std::uint8_t> note{10};
    std::thread flood([&] {
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; flooding; ++i) {
            {
                std::lock_guard lock(peerMutex);
                if (peer) (void)peer->send(0, {static_cast<std::uint8_t>(0x90 | (i % 16)), note.load(), 64});
            }
            next += 100us;
            std::this_thread::sleep_until(next);
        }
    });
    EXPECT_TRUE(onEngine([&] { return engine->channels->at(15).latestNoteNumber == 10; }));

    server->kill();
    EXPECT_TRUE(onEngine([&] { return engine->inputSources->empty(); }));
    {
        std::lock_guard lock(peerMutex);
        peer.reset();
    }
    server.reset();
    note = 99;
    server.emplace(serverName);
    ASSERT_TRUE(server->running());
    {
        std::lock_guard lock(peerMutex);
        peer = std::make_unique<JackTestPeer>("Flood", JackTestPeer::Ports{{"out"}, {}}, serverName);
        ASSERT_TRUE(peer->isOpen());
        peer->setMessagesPerCycle(64);
    }
    const auto restarted = std::chrono::steady_clock::now();
    EXPECT_TRUE(eventually([&] {
        return onMain(scheduler, [&] { return engine->channels->at(15).latestNoteNumber == 99; });
    }, 3s)) << "after " << std::chrono::duration<double>(std::chrono::steady_clock::now() - restarted).count() << " s";
    onMain(scheduler, [&] {
        EXPECT_TRUE(engine->isMonitoring.get());
        EXPECT_EQ(engine->connectedEndpoints().size(), 1u);
    });
    {
        std::lock_guard lock(peerMutex);
        const std::string ours = service->jackClientName();
        const std::vector<std::string> ownPorts = portsOfClient(peer->client(), ours);
        EXPECT_EQ(std::count(ownPorts.begin(), ownPorts.end(), ours + ":Torvane Input 1"), 1);
        EXPECT_EQ(ownPorts.size(), 3u) << "the virtual destination, one monitor port, the panic output";
    }

    flooding = false;
    flood.join();
    onMain(scheduler, [&] { engine.reset(); });
    {
        std::lock_guard lock(peerMutex);
        peer.reset();
    }
    service.reset();
}

} // namespace
} // namespace torvane::testing
