// The stream log and the engine under the measurement's flood over all sixteen channels: display
// frames of 16 ms, each routing the messages of its time through the engine (read callback,
// parsers, router, stores), running what falls due (the log's publication every 80 ms) and
// repainting what the log panel invalidated, as the window does. Counts per frame: heap
// allocations, repainted pixels and rectangles. For callgrind, the frames are apart
// (--toggle-collect='*measuredFrame*'), and so are the parts of a frame ('*routeFrame*',
// '*GlobalLogPanel::rebuild*', '*repaintFrame*').
#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <memory>

#include "AllocationCounter.h"
#include "app/engine/MIDIManager.h"
#include "app/log/GlobalLogPanel.h"
#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/midi/RecycledPacketList.h"
#include "platform/midi/memory/MemoryMidiService.h"
#include "platform/time/ManualScheduler.h"
#include "platform/time/ManualSerialExecutor.h"
#include "platform/time/WallClock.h"
#include "tools/measure_app/FloodSequence.h"
#include "tools/view_gallery/GatheredRepaints.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;

// The engine on the in-memory service monitoring every input, with a manual scheduler and clock;
// the log panel where the application's window shows it, its repaints gathered.
struct LogFloodRig {
    ManualScheduler scheduler;
    ManualSerialExecutor dispatch;
    MemoryMidiService midi;
    InMemoryUserDefaults defaults;
    ManualWallClock clock{WallTime{760'000'000.0}};
    MidiObjectRef flood = midi.addSource({{{MidiProperty::displayName, std::string("flood:out")},
                                           {MidiProperty::name, std::string("flood:out")},
                                           {MidiProperty::uniqueId, std::int32_t{11}}},
                                          {},
                                          {}});
    std::unique_ptr<MIDIManager> engine;
    juce::Component window;
    std::unique_ptr<GlobalLogPanel> panel;
    GatheredRepaints* repaints = nullptr;  // owned by the window
    juce::Image image{juce::Image::ARGB, 1920, 620, true};
    RecycledPacketList delivery;
    std::uint32_t next = 0;
    double owed = 0.0;  // messages of the rate not yet sent (a fraction of one)

    LogFloodRig() {
        engine = std::make_unique<MIDIManager>(MIDIManagerServices{scheduler, dispatch, midi, defaults, clock});
        engine->refreshInputSources();
        engine->setInputSelection(InputSelection::allID);
        engine->applyInputSelection();
        window.setBounds(0, 0, 1920, 620);
        window.setVisible(true);
        panel = std::make_unique<GlobalLogPanel>(engine->globalLog());
        panel->setOptions(MIDIDisplayMode::humanReadable, PitchBendDisplayRange::semitones2, true,
                          ResponsiveMetrics{{1920, 620}, 1.0});
        panel->setBounds(1540, 55, 380, 565);
        window.addAndMakeVisible(*panel);
        repaints = new GatheredRepaints(window);
        window.setCachedComponentImage(repaints);
    }
    ~LogFloodRig() {
        panel.reset();
        engine.reset();
    }

    // One frame's messages as the JACK service hands them over (one recycled packet list per
    // 16 ms), parsed and routed.
    [[gnu::noinline]] void routeFrame(double rate) {
        owed += rate * 0.016;
        for (; owed >= 1.0; owed -= 1.0) {
            const auto message = measure::FloodSequence::message(next++ % measure::FloodSequence::period);
            delivery.add(message, 0);
        }
        midi.deliver(flood, delivery.list());
        delivery.recycle();
        dispatch.runAll();
    }
    // Time moves on 16 ms, each task running at its time (the log publishes every 80 ms).
    void advanceFrame() {
        const auto end = scheduler.now() + 16ms;
        while (auto due = scheduler.nextDueTime()) {
            if (*due > end) break;
            step(*due - scheduler.now());
        }
        step(end - scheduler.now());
    }
    [[gnu::noinline]] juce::RectangleList<int> repaintFrame() { return repaints->repaintInto(image); }

private:
    void step(std::chrono::nanoseconds by) {
        if (by.count() < 0) by = {};
        clock.advance(std::chrono::duration<double>(by).count());
        scheduler.advance(by);
    }
};

struct LogFloodFrames {
    LogFloodRig rig;
    double rate;
    double pixels = 0.0, rectangles = 0.0;

    explicit LogFloodFrames(double rate) : rate(rate) {}

    void frame() {
        rig.routeFrame(rate);
        rig.advanceFrame();
        const auto areas = rig.repaintFrame();
        rectangles += areas.getNumRectangles();
        for (const auto& area : areas) pixels += area.getWidth() * area.getHeight();
    }
    [[gnu::noinline]] void measuredFrame() { frame(); }
};

// Arg: messages a second over the sixteen channels. 75 frames: 15 of the log's publications.
void BM_LogFloodFrame(benchmark::State& state) {
    juce::ScopedJuceInitialiser_GUI juce;
    LogFloodFrames frames(static_cast<double>(state.range(0)));
    for (int i = 0; i < 100; ++i) frames.frame();  // the log full, every store at its steady size
    frames.pixels = frames.rectangles = 0.0;
    const std::uint64_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) frames.measuredFrame();
    const auto count = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(bench::allocationCount() - allocationsBefore) / count;
    state.counters["pixels"] = benchmark::Counter(frames.pixels / count);
    state.counters["rectangles"] = benchmark::Counter(frames.rectangles / count);
}
BENCHMARK(BM_LogFloodFrame)->Arg(1000)->Arg(10000)->Iterations(75)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace torvane
