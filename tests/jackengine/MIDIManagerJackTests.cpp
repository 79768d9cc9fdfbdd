// The engine on a real JACK server: a peer client plays into the monitored source and the engine's
// channel states, meters, tempo and stream log show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include <unistd.h>

#include "tests/engine/EngineMainThread.h"
#include "JackClockSource.h"
#include "JackServerProcess.h"
#include "JackTestPeer.h"
#include "app/engine/MIDIManager.h"
#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/midi/jack/JackMidiService.h"
#include "platform/midi/jack/JackWallTime.h"
#include "platform/reactive/Subscription.h"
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

    // Whether the peer ran its cycles, played what was queued and is connected, as JACK has it now.
    std::string peerState() {
        std::string state = "the peer ran " + std::to_string(peer.cyclesRun()) + " cycles, " +
                            (peer.sendQueueEmpty(0) ? "played all it was given" : "still holds messages") + ", connected to:";
        for (const std::string& port : peer.connectionsOfOutput(0)) state += " " + port;
        return state;
    }

    template <typename Query>
    bool eventuallyOnMain(Query query, std::chrono::milliseconds timeout = 30s) {
        return eventually([&] { return onMain(scheduler, query); }, timeout);
    }

    // Selects the source of that JACK port name as the input and returns its id (0 when it never
    // showed up).
    std::int32_t monitorSource(const std::string& sourceName) {
        std::int32_t sourceID = 0;
        EXPECT_TRUE(eventuallyOnMain([&] {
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
        return sourceID;
    }
};

// The peer's clock is paced by a plain thread, so on a busy machine its ticks leave late and in
// bunches, and the engine rightly reads them as an irregular clock: the test asserts what the engine
// made of what arrived (every event logged, the tempo shown and active, the beat pulsing), not what
// tempo the machine's pacing came to. SampleAccurateClockOnJack checks the tempo's value.
TEST_F(MIDIManagerOnJack, APeerPlayingIntoTheMonitoredSourceShowsEverywhere) {
    const std::string sourceName = peer.outputName(0);
    const std::int32_t sourceID = monitorSource(sourceName);
    ASSERT_NE(sourceID, 0);
    // Let cycles carry the new connection before playing.
    std::this_thread::sleep_for(50ms);
    // The tempo turns inactive a while after the last tick, which a busy machine may reach before
    // this thread looks: every state shown is kept.
    std::vector<MIDIClockTempoState> shownTempos;
    Subscription tempoWatch;
    onMain(scheduler, [&] {
        tempoWatch = engine->midiClockTempoState.subscribe(
            [&](const MIDIClockTempoState& state) { shownTempos.push_back(state); });
    });

    ASSERT_TRUE(peer.send(0, {0x92, 60, 100}));  // channel 3
    ASSERT_TRUE(peer.send(0, {0xB1, 1, 64}));    // channel 2, modulation (watched)
    ASSERT_TRUE(peer.send(0, {0xB1, 20, 33}));   // channel 2, unwatched
    ASSERT_TRUE(peer.send(0, {0xE0, 0x00, 0x50}));
    Bytes sysex{0xF0};
    for (int i = 0; i < 2046; ++i) sysex.push_back(static_cast<std::uint8_t>(i % 128));
    sysex.push_back(0xF7);
    ASSERT_TRUE(peer.send(0, sysex));
    // About 120 BPM: 24 ticks every half second.
    constexpr int ticks = 24 * 6;
    const auto firstTick = std::chrono::steady_clock::now();
    for (int tick = 0; tick < ticks; ++tick) {
        std::this_thread::sleep_until(firstTick + tick * std::chrono::nanoseconds(20'833'333));
        ASSERT_TRUE(peer.send(0, {0xF8}));
    }

    EXPECT_TRUE(eventuallyOnMain([&] { return engine->channels->at(2).latestNoteNumber == 60; }));
    EXPECT_TRUE(eventuallyOnMain([&] { return engine->channels->at(1).watchedCCValues.count(20) == 1; }));
    EXPECT_TRUE(eventuallyOnMain([&] { return engine->watchedCCDisplay().displays[1].values->value(1) == 64; }));
    EXPECT_TRUE(eventuallyOnMain(
        [&] { return engine->expressionDisplay().displays[0].pitchBend.get() == std::optional<std::int64_t>((0x50 << 7) - 8192); }));
    EXPECT_TRUE(eventuallyOnMain([&] { return engine->globalLog().events->size() >= 5 + ticks; })) << peerState();
    onMain(scheduler, [&] {
        const MIDIEventLog log = engine->globalLog().events.get();
        EXPECT_EQ(log.size(), 5u + ticks);
        bool sawSysex = false;
        int loggedTicks = 0;
        for (const MIDIEvent& event : log) {
            EXPECT_EQ(event.sourceID, sourceID);
            EXPECT_EQ(event.sourceDisplayName, sourceName);
            if (event.type == MIDIEventType::sysex) {
                sawSysex = true;
                EXPECT_EQ(event.rawBytes.vector(), sysex);
            }
            if (event.rawBytes.vector() == Bytes{0xF8}) ++loggedTicks;
        }
        EXPECT_TRUE(sawSysex);
        EXPECT_EQ(loggedTicks, ticks);
        ASSERT_FALSE(log.empty()) << "nothing the peer played arrived";
        EXPECT_EQ(log.front().rawBytes.vector(), (Bytes{0x92, 60, 100}));

        const auto shownActive = std::find_if(shownTempos.begin(), shownTempos.end(), [](const MIDIClockTempoState& state) {
            return state.isActive && state.displayBPM;
        });
        ASSERT_NE(shownActive, shownTempos.end()) << "the clock's tempo was never shown active";
        EXPECT_GE(engine->clockBeatPulseID.get(), 1u);
    });

    // The clock stops without a Stop byte: the tempo turns inactive, keeping its value.
    EXPECT_TRUE(eventuallyOnMain([&] { return !engine->midiClockTempoState->isActive; }, 10s));
    onMain(scheduler, [&] {
        EXPECT_TRUE(engine->midiClockTempoState->displayBPM);
        tempoWatch = {};
    });
}

// A JACK client sends a clock with each tick at its exact frame, and 3,000 messages a second over
// the sixteen channels beside it on the same port. The service stamps each event with the time of
// its frame, so although input reaches the engine in batches, the logged ticks lie where the sender
// put them and the tempo reads what they make.
//
// The dummy driver's frames are paced by the system's timer without real-time priority: a cycle
// that wakes late is not made up, so on a busy machine its 48,000 frames take longer than a second
// and a clock sample-accurate in frames runs a little slow (up to a few percent) in real time. The
// sender's BPM is therefore read from the JACK times of its own ticks, over each window the
// tracker averages (6 intervals growing to 48); a shown tempo may stand off that by its rounding
// (0.5) and hysteresis (0.6). Each logged tick lies within 0.25 ms of the sender's time for it:
// both come from JACK's estimate of the same cycle, and only the wall clock's offset, read at each
// delivery, moves.
class SampleAccurateClockOnJack : public MIDIManagerOnJack, public ::testing::WithParamInterface<double> {};

TEST_P(SampleAccurateClockOnJack, TheTempoReadsTheClocksBPMAndTheLogKeepsItsSpacing) {
    JackClockSource clock("Engine Test Clock", GetParam(), 3000);
    ASSERT_TRUE(clock.isOpen());
    std::vector<double> shownTempos;
    std::set<double> loggedTicks;
    Subscription tempoWatch;
    Subscription logWatch;
    onMain(scheduler, [&] {
        tempoWatch = engine->midiClockTempoState.subscribe([&](const MIDIClockTempoState& state) {
            if (state.displayBPM) shownTempos.push_back(*state.displayBPM);
        });
        logWatch = engine->globalLog().events.subscribe([&](const MIDIEventLog& log) {
            for (const MIDIEvent& event : log) {
                if (event.rawBytes.size() == 1 && event.rawBytes[0] == 0xF8) {
                    loggedTicks.insert(event.timestamp.secondsSinceReferenceDate);
                }
            }
        });
    });
    ASSERT_NE(monitorSource(clock.outputName()), 0);
    // Four seconds of clock at 120 BPM, however long a busy machine takes to deliver them: a main
    // thread that publishes the log seldom shows only the ticks of the last third of a second each time.
    EXPECT_TRUE(eventuallyOnMain([&] { return loggedTicks.size() >= 192; }, 90s)) << loggedTicks.size() << " ticks logged";
    onMain(scheduler, [&] {
        tempoWatch = {};
        logWatch = {};
    });

    // The sender's ticks on the wall clock, as the service converts JACK times.
    const jack::JackWallTime now = jack::readJackAndWallTime();
    std::vector<double> sent;
    for (const jack_time_t time : clock.tickTimes()) sent.push_back(now.wallTimeOf(time).secondsSinceReferenceDate);
    ASSERT_GT(loggedTicks.size(), 100u);
    ASSERT_FALSE(sent.empty());
    // The log keeps the newest 1,000 events, a third of a second of this flood: a main thread held
    // back longer on a busy machine publishes it past ticks it never showed. So each tick it showed
    // is matched with the nearest of the sender's (which lie 17 ms or more apart), not by count.
    const auto nearestSent = [&](double logged) {
        const auto next = std::lower_bound(sent.begin(), sent.end(), logged);
        if (next == sent.end() || (next != sent.begin() && logged - *(next - 1) < *next - logged)) return next - 1;
        return next;
    };
    double worst = 0;
    std::ptrdiff_t previous = -1;
    bool eachAnother = true;
    for (const double logged : loggedTicks) {
        const auto tick = nearestSent(logged);
        worst = std::max(worst, std::abs(logged - *tick));
        eachAnother = eachAnother && tick - sent.begin() > previous;
        previous = tick - sent.begin();
    }
    EXPECT_TRUE(eachAnother) << "each logged tick is another of the sender's";
    EXPECT_LT(worst, 0.00025) << "largest distance of a logged tick from the sender's time";
    const auto firstSent = nearestSent(*loggedTicks.begin());
    const auto lastSent = nearestSent(*loggedTicks.rbegin()) + 1;

    // The tracker's window grows from its first intervals to 48.
    constexpr auto fewest = static_cast<std::ptrdiff_t>(MIDIClockTempoTracker::intervalsForTempo);
    constexpr auto most = static_cast<std::ptrdiff_t>(MIDIClockTempoTracker::windowSize);
    ASSERT_GT(lastSent - firstSent, most);
    double slowest = 1e9;
    double fastest = 0;
    for (auto tick = firstSent + fewest; tick != lastSent; ++tick) {
        const std::ptrdiff_t window = std::min(most, tick - firstSent);
        const double bpm = 60.0 / (MIDIClockTempoTracker::ticksPerQuarterNote * (*tick - *(tick - window)) / window);
        slowest = std::min(slowest, bpm);
        fastest = std::max(fastest, bpm);
    }
    ASSERT_FALSE(shownTempos.empty());
    for (const double shown : shownTempos) {
        EXPECT_GE(shown, slowest - 1.1) << "sent at " << slowest << " to " << fastest << " BPM";
        EXPECT_LE(shown, fastest + 1.1) << "sent at " << slowest << " to " << fastest << " BPM";
    }
}

INSTANTIATE_TEST_SUITE_P(Tempos, SampleAccurateClockOnJack, ::testing::Values(120.0, 140.0),
                         [](const ::testing::TestParamInfo<double>& tempo) {
                             return std::to_string(static_cast<int>(tempo.param)) + "BPM";
                         });

// Kills the processes this one started (JACK servers) that still run.
void endChildProcesses() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const auto nameEnd = line.rfind(')');
        if (nameEnd == std::string::npos) continue;
        std::istringstream rest(line.substr(nameEnd + 1));
        char state = 0;
        pid_t parent = 0;
        if (rest >> state >> parent && parent == getpid()) ::kill(static_cast<pid_t>(std::stoi(line)), SIGKILL);
    }
}

// The JACK server dies under a flood and comes back: the engine hears the loss, the service joins
// the new server, the engine connects its saved input again, and the new peer's messages reach the
// stores (a failure says how long it waited). No port of ours is left twice.
TEST(MIDIManagerOnRestartedJack, MonitorsAgainAfterTheServerComesBack) {
    // A step that waits on a server for good would be ended by CTest's time-out without a word:
    // the test says which step it was before that.
    std::atomic<const char*> step{"starting the server"};
    std::mutex watchMutex;
    std::condition_variable watchEnds;
    bool ended = false;
    std::thread watch([&] {
        std::unique_lock lock(watchMutex);
        if (!watchEnds.wait_for(lock, 240s, [&] { return ended; })) {
            std::fprintf(stderr, "still %s after 240 s\n", step.load());
            endChildProcesses(); // its servers, which nothing else would stop
            std::_Exit(1);
        }
    });
    struct WatchEnds {
        std::mutex& mutex;
        bool& ended;
        std::condition_variable& ends;
        std::thread& watch;
        ~WatchEnds() {
            {
                std::lock_guard lock(mutex);
                ended = true;
            }
            ends.notify_one();
            watch.join();
        }
    } const watchEnded{watchMutex, ended, watchEnds, watch};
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
    const auto onEngine = [&](auto query) { return eventually([&] { return onMain(scheduler, query); }); };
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
                // A peer that could not open on the restarted server has no port to send from.
                if (peer && peer->isOpen()) (void)peer->send(0, {static_cast<std::uint8_t>(0x90 | (i % 16)), note.load(), 64});
            }
            next += 100us;
            std::this_thread::sleep_until(next);
        }
    });
    // A failed assertion returns early: the flood ends and is joined on every way out.
    struct FloodEnds {
        std::atomic<bool>& flooding;
        std::thread& flood;
        ~FloodEnds() {
            flooding = false;
            if (flood.joinable()) flood.join();
        }
    } const floodEnds{flooding, flood};
    step = "waiting for the first server's notes";
    EXPECT_TRUE(onEngine([&] { return engine->channels->at(15).latestNoteNumber == 10; }));

    step = "killing the server";
    server->kill();
    step = "waiting for the sources to go";
    EXPECT_TRUE(onEngine([&] { return engine->inputSources->empty(); }));
    step = "closing the peer of the killed server";
    {
        std::lock_guard lock(peerMutex);
        peer.reset();
    }
    step = "tidying after the killed server";
    server.reset();
    note = 99;
    step = "starting the server again";
    server.emplace(serverName);
    ASSERT_TRUE(server->running()) << server->report();
    step = "opening a peer on the restarted server";
    {
        std::lock_guard lock(peerMutex);
        // A server just started answers slowly on a busy machine; a client that timed out opening
        // tries again.
        ASSERT_TRUE(eventually([&] {
            peer = std::make_unique<JackTestPeer>("Flood", JackTestPeer::Ports{{"out"}, {}}, serverName);
            return peer->isOpen();
        })) << server->report();
        peer->setMessagesPerCycle(64);
    }
    step = "waiting for the restarted server's notes";
    const auto restarted = std::chrono::steady_clock::now();
    EXPECT_TRUE(eventually([&] {
        return onMain(scheduler, [&] { return engine->channels->at(15).latestNoteNumber == 99; });
    })) << "after " << std::chrono::duration<double>(std::chrono::steady_clock::now() - restarted).count() << " s";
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

    step = "ending";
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
