// Reads the clock tempo as the application's badge shows it: MIDIManager on the running JACK server
// (JACK_DEFAULT_SERVER), monitoring "All Inputs", its scheduler on a thread of its own. For
// tools/measure-clock-tempo.sh.
//
//   tempo_sampler [samples, default 60] [milliseconds between samples, default 500]
//
// Prints "monitoring" once the engine runs; once a tempo shows, waits two seconds for it to settle,
// then prints one reading a line at the given spacing, and ends. A line is the badge's number ("none"
// while no tempo shows) and the server's pace over the last second: frames that passed per second
// of the server's clock, over its sample rate. The dummy driver does not make up a cycle that woke
// late, so on a busy machine its pace falls below 1, and a clock exact in frames runs that much
// slower on the wall clock. Last, a line "# ..." on the clock ticks the engine logged meanwhile:
// how many, how many gaps show a tick that never reached it, and the spread of the other intervals.
#include <jack/jack.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "platform/reactive/Subscription.h"
#include "platform/time/RunOnScheduler.h"
#include "tools/measure_engine/EngineOnJack.h"

int main(int argc, char** argv) {
    using namespace torvane;
    using namespace std::chrono_literals;
    const int samples = argc > 1 ? std::atoi(argv[1]) : 60;
    const auto spacing = std::chrono::milliseconds(argc > 2 ? std::atoi(argv[2]) : 500);

    measure::EngineOnJack rig;
    if (!rig.start()) return 1;
    std::printf("monitoring\n");
    std::fflush(stdout);

    // The badge's number: the published tempo, halves away from zero.
    const auto shownTempo = [&]() -> std::optional<long> {
        const auto bpm = runOnScheduler(rig.scheduler(), [&] { return rig.engine().midiClockTempoState->displayBPM; });
        if (!bpm) return std::nullopt;
        return std::lround(*bpm);
    };
    // The times of the clock ticks the engine logged: a gap of two intervals is a tick that never
    // reached it (JACK drops a cycle's input for a client that missed the cycle).
    std::set<double> tickTimes;
    Subscription logWatch = runOnScheduler(rig.scheduler(), [&] {
        return rig.engine().globalLog().events.subscribe([&](const MIDIEventLog& log) {
            for (const MIDIEvent& event : log) {
                if (event.rawBytes.size() == 1 && event.rawBytes[0] == 0xF8) {
                    tickTimes.insert(event.timestamp.secondsSinceReferenceDate);
                }
            }
        });
    });
    jack_client_t* probe = jack_client_open("tempo-probe", JackNoStartServer, nullptr);
    if (probe == nullptr) {
        std::fprintf(stderr, "no JACK server\n");
        return 1;
    }
    const double sampleRate = jack_get_sample_rate(probe);
    struct ServerTime {
        jack_time_t micros;
        jack_nframes_t frames;
    };
    const auto serverTime = [&] { return ServerTime{jack_get_time(), jack_frame_time(probe)}; };
    const auto samplesPerSecond = std::max<std::size_t>(1, static_cast<std::size_t>(1000 / spacing.count()));
    std::deque<ServerTime> lastSecond{serverTime()};

    while (!shownTempo()) std::this_thread::sleep_for(50ms);
    std::this_thread::sleep_for(2s);
    auto next = std::chrono::steady_clock::now();
    for (int sample = 0; sample < samples; ++sample) {
        const auto tempo = shownTempo();
        const ServerTime now = serverTime();
        const ServerTime& before = lastSecond.front();
        const double pace = static_cast<double>(now.frames - before.frames) /
                            (static_cast<double>(now.micros - before.micros) / 1e6) / sampleRate;
        lastSecond.push_back(now);
        if (lastSecond.size() > samplesPerSecond) lastSecond.pop_front();
        if (tempo) {
            std::printf("%ld %.4f\n", *tempo, pace);
        } else {
            std::printf("none %.4f\n", pace);
        }
        std::fflush(stdout);
        next += spacing;
        std::this_thread::sleep_until(next);
    }
    jack_client_close(probe);
    runOnScheduler(rig.scheduler(), [&] {
        logWatch = {};
        std::vector<double> intervals;
        for (auto previous = tickTimes.begin(), tick = std::next(previous);
             previous != tickTimes.end() && tick != tickTimes.end(); previous = tick++) {
            intervals.push_back(*tick - *previous);
        }
        if (intervals.empty()) return;
        std::vector<double> sorted = intervals;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        const auto missing = std::count_if(intervals.begin(), intervals.end(), [&](double i) { return i > 1.5 * median; });
        std::printf("# %zu ticks logged; %td gaps of a missing tick; intervals %.3f-%.3f ms apart from those\n",
                    tickTimes.size(), missing, sorted.front() * 1e3,
                    *std::find_if(sorted.rbegin(), sorted.rend(), [&](double i) { return i <= 1.5 * median; }) * 1e3);
    });
    return 0;
}
