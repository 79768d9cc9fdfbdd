// Reads the clock tempo as the application's badge shows it: MIDIManager on the running JACK server
// (JACK_DEFAULT_SERVER), monitoring "All Inputs", its scheduler on a thread of its own. For
// tools/measure-clock-tempo.sh.
//
//   tempo_sampler [samples, default 60] [milliseconds between samples, default 500]
//
// Prints "monitoring" once the engine runs; once a tempo shows, waits two seconds for it to settle,
// then prints one reading a line ("120"; "none" while no tempo shows) at the given spacing, and ends.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "app/engine/MIDIManager.h"
#include "app/persistence/AppSettings.h"
#include "app/persistence/SettingsStore.h"
#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/midi/jack/JackMidiService.h"
#include "platform/time/CallerSerialExecutor.h"
#include "platform/time/RunOnScheduler.h"
#include "platform/time/ThreadScheduler.h"
#include "platform/time/WallClock.h"

int main(int argc, char** argv) {
    using namespace torvane;
    using namespace std::chrono_literals;
    const int samples = argc > 1 ? std::atoi(argv[1]) : 60;
    const auto spacing = std::chrono::milliseconds(argc > 2 ? std::atoi(argv[2]) : 500);

    InMemoryUserDefaults defaults;
    AppSettings settings = AppSettings::factoryDefault();
    settings.selectedInputID = InputSelection::allID;
    (void)SettingsStore(defaults).saveDefaultSettings(settings);

    // Declared so that the engine goes first, then the executor (its last tasks post to the
    // scheduler), then the scheduler.
    ThreadScheduler scheduler;
    CallerSerialExecutor dispatch; // as in the application: parsed on the service thread
    std::unique_ptr<JackMidiService> service = JackMidiService::open("Torvane Client");
    if (!service) {
        std::fprintf(stderr, "no JACK server\n");
        return 1;
    }
    std::unique_ptr<MIDIManager> engine;
    runOnScheduler(scheduler, [&] {
        engine = std::make_unique<MIDIManager>(
            MIDIManagerServices{scheduler, dispatch, *service, defaults, SystemWallClock::shared()});
    });
    std::printf("monitoring\n");
    std::fflush(stdout);

    // The badge's number: the published tempo, halves away from zero.
    const auto shownTempo = [&]() -> std::optional<long> {
        const auto bpm = runOnScheduler(scheduler, [&] { return engine->midiClockTempoState->displayBPM; });
        if (!bpm) return std::nullopt;
        return std::lround(*bpm);
    };
    while (!shownTempo()) std::this_thread::sleep_for(50ms);
    std::this_thread::sleep_for(2s);
    auto next = std::chrono::steady_clock::now();
    for (int sample = 0; sample < samples; ++sample) {
        const auto tempo = shownTempo();
        if (tempo) {
            std::printf("%ld\n", *tempo);
        } else {
            std::printf("none\n");
        }
        std::fflush(stdout);
        next += spacing;
        std::this_thread::sleep_until(next);
    }
    runOnScheduler(scheduler, [&] { engine.reset(); });
    return 0;
}
