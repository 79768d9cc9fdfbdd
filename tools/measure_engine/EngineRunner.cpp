// The application's engine without a window: MIDIManager with its stores on the running JACK server
// (JACK_DEFAULT_SERVER), its scheduler on a thread of its own, monitoring "All Inputs" so that it
// connects every source that appears. It checks every publication of the stream log against
// midi_flood's sequence. For tools/measure-engine.sh.
//
//   engine_runner
//
// Prints "monitoring" once the engine runs. SIGUSR1 (with no flood running): waits until nothing new
// reaches the stream log for a while, checks the stores, prints one line about them and what JACK
// lost, then clears them for the next flood.
// SIGINT or SIGTERM: the same line, then it stops.
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <string>
#include <thread>

#include "app/engine/MIDIManager.h"
#include "platform/reactive/Subscription.h"
#include "platform/time/RunOnScheduler.h"
#include "tools/measure_engine/EngineOnJack.h"
#include "tools/measure_engine/StoreCheck.h"

namespace {

using namespace torvane;

sigset_t handledSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGUSR1);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

} // namespace

int main() {
    // Blocked before any thread starts, so that every thread inherits it and sigwait takes them.
    const sigset_t signals = handledSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    measure::EngineOnJack rig;
    if (!rig.start()) return 1;
    Scheduler& scheduler = rig.scheduler();
    measure::StoreCheck check;
    Subscription logWatch;
    const bool monitoring = runOnScheduler(scheduler, [&] {
        logWatch = rig.engine().globalLog().events.subscribe([&check](const MIDIEventLog& log) { check.checkLog(log); });
        return rig.engine().isMonitoring.get() && rig.engine().inputSelection->isAll();
    });
    if (!monitoring) {
        std::fprintf(stderr, "the engine does not monitor all inputs\n");
        return 1;
    }
    std::printf("monitoring\n");
    std::fflush(stdout);

    for (;;) {
        int signal = 0;
        if (sigwait(&signals, &signal) != 0) continue;
        // On a busy machine the engine may still be working off what the flood sent.
        Uuid newest;
        for (int polls = 0, quiet = 0; quiet < 3 && polls < 100; ++polls) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const Uuid now = runOnScheduler(scheduler, [&] {
                const MIDIEventLog log = rig.engine().globalLog().storage();
                return log.empty() ? Uuid{} : log.back().id;
            });
            quiet = now == newest ? quiet + 1 : 0;
            newest = now;
        }
        const std::string report = runOnScheduler(scheduler, [&] {
            check.checkAtRest(rig.engine().globalLog().events.get(), rig.engine().channels.get());
            rig.engine().clearAllMIDIData();
            return check.report();
        });
        std::printf("stores: %s; JACK input lost: %llu\n", report.c_str(),
                    static_cast<unsigned long long>(rig.service().droppedInputEvents()));
        std::fflush(stdout);
        if (signal != SIGUSR1) break;
    }
    runOnScheduler(scheduler, [&] { logWatch = {}; });
    return 0;
}
