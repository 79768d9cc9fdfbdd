#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "app/channels/ChannelBoxView.h"
#include "app/channels/ChannelGridView.h"
#include "app/channels/ChannelGridModel.h"
#include "app/engine/MIDIManager.h"
#include "app/log/GlobalLogPanel.h"
#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/midi/memory/MemoryMidiService.h"
#include "platform/time/ManualScheduler.h"
#include "platform/time/ManualSerialExecutor.h"
#include "tools/measure_app/FloodSequence.h"
#include "tools/view_gallery/ChannelFixtures.h"
#include "tools/view_gallery/GatheredWindowRepaints.h"
#include "bench/model/AllocationCounter.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;

// The engine on the in-memory service, monitoring one keyboard, with a manual scheduler and clock.
struct StreamRig {
    ManualScheduler scheduler;
    ManualSerialExecutor dispatch;
    MemoryMidiService midi;
    InMemoryUserDefaults defaults;
    ManualWallClock clock{fixtures::now};
    SharedTicker ticker{scheduler, 500ms};
    MidiObjectRef keys = midi.addSource({{{MidiProperty::displayName, std::string("Keys")},
                                          {MidiProperty::name, std::string("Keys")},
                                          {MidiProperty::uniqueId, std::int32_t{11}}},
                                         {},
                                         {}});
    std::unique_ptr<MIDIManager> engine;
    std::uint32_t next = 0;

    StreamRig() {
        engine = std::make_unique<MIDIManager>(MIDIManagerServices{scheduler, dispatch, midi, defaults, clock});
        engine->refreshInputSources();
        engine->setInputSelection(InputSelection::allID);
        engine->applyInputSelection();
    }
    ~StreamRig() { engine.reset(); }

    // The next `count` messages of the measurement's flood on channel 1 alone, routed.
    void play(int count) {
        for (int i = 0; i < count; ++i) {
            auto message = measure::FloodSequence::message(next++ % measure::FloodSequence::period);
            message[0] &= 0xF0;
            midi.deliver(keys, MIDIPacketList::fromBytes(message));
        }
        dispatch.runAll();
        scheduler.runUntilIdle();
    }
    // The next `count` messages of the flood over all sixteen channels, routed in lists of `perList`
    // (what a JACK period carries).
    void playInLists(int count, int perList) {
        for (int i = 0; i < count; i += perList) {
            MIDIPacketList list;
            for (int j = i; j < std::min(count, i + perList); ++j) {
                list.add(measure::FloodSequence::message(next++ % measure::FloodSequence::period));
            }
            midi.deliver(keys, list);
        }
        dispatch.runAll();
        scheduler.runUntilIdle();
    }
    // Moves the scheduler and the wall clock on together, running every task at its time.
    void advance(std::chrono::nanoseconds by) {
        const auto end = scheduler.now() + by;
        while (auto due = scheduler.nextDueTime()) {
            if (*due > end) break;
            step(*due - scheduler.now());
        }
        step(end - scheduler.now());
    }

private:
    void step(std::chrono::nanoseconds by) {
        if (by.count() < 0) by = {};
        clock.advance(std::chrono::duration<double>(by).count());
        scheduler.advance(by);
    }
};

// The application's window at the measurement's size as a stand-in whose repaints are gathered,
// showing channel 1's box as the grid shows it (a strip beside the label rail) or the stream log,
// where each lies in the window.
struct StreamWindow {
    StreamWindow(StreamRig& rig, bool log) : rig(rig) {
        window.setBounds(0, 0, 1920, 620);
        window.setVisible(true);
        if (log) {
            panel = std::make_unique<GlobalLogPanel>(rig.engine->globalLog());
            panel->setOptions(MIDIDisplayMode::humanReadable, PitchBendDisplayRange::semitones2, true, metrics);
            panel->setBounds(1540, 55, 380, 565);
            window.addAndMakeVisible(*panel);
        } else {
            box = std::make_unique<ChannelBoxView>(ChannelBoxView::Services{rig.scheduler, rig.clock, rig.ticker});
            box->setBounds(152, 105, 100, 505);
            box->setBackdrop(MIDIPalette::dark035());
            box->setDisplays(&rig.engine->watchedCCDisplay().displays[0], &rig.engine->expressionDisplay().displays[0]);
            window.addAndMakeVisible(*box);
            showChannel();
        }
        repaints = new GatheredRepaints(window);
        window.setCachedComponentImage(repaints);
    }

    // What the main view hands the box at its evaluations (about every 80 ms).
    void showChannel() {
        ChannelGridState state;
        state.watchedControllers = fixtures::tenControllers();
        state.usesInactivePanelState = true;
        state.responsiveMetrics = metrics;
        box->setInputs(ChannelGrid::channelInputs(state, rig.engine->channels->at(0), ChannelRowDataFlags{true, true}));
    }

    StreamRig& rig;
    const ResponsiveMetrics metrics{{1920, 620}, 1.0};
    juce::Component window;
    std::unique_ptr<ChannelBoxView> box;
    std::unique_ptr<GlobalLogPanel> panel;
    GatheredRepaints* repaints = nullptr;  // owned by the window
};

// One display frame (16 ms) of the application under 500 messages a second on channel 1: the
// messages routed, the meters' publications, every fifth frame the main view's new values (box)
// or the log's publication (log), and the repaint of what changed, as the window does it.
struct StreamFrames {
    StreamRig rig;
    StreamWindow shown;
    juce::Image image{juce::Image::ARGB, 1920, 620, true};
    int frames = 0;
    double pixels = 0.0, rectangles = 0.0;

    explicit StreamFrames(bool log) : shown(rig, log) {}

    void frame() {
        rig.play(8);
        rig.advance(16ms);
        if (shown.box && ++frames % 5 == 0) shown.showChannel();
        const auto areas = shown.repaints->repaintInto(image);
        rectangles += areas.getNumRectangles();
        for (const auto& area : areas) pixels += area.getWidth() * area.getHeight();
    }
    // The frames measured, apart for callgrind (--toggle-collect='*measuredFrame*').
    [[gnu::noinline]] void measuredFrame() { frame(); }
};

// Arg 0: the channel's box; 1: the stream log.
void BM_StreamOnOneChannelFrame(benchmark::State& state) {
    juce::ScopedJuceInitialiser_GUI juce;
    StreamFrames frames(state.range(0) == 1);
    for (int i = 0; i < 200; ++i) frames.frame();  // the log full, the box in its flood looks
    frames.pixels = frames.rectangles = 0.0;
    for (auto _ : state) frames.measuredFrame();
    const auto count = static_cast<double>(state.iterations());
    state.counters["pixels"] = benchmark::Counter(frames.pixels / count);
    state.counters["rectangles"] = benchmark::Counter(frames.rectangles / count);
}
BENCHMARK(BM_StreamOnOneChannelFrame)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMicrosecond);

// The application's channel strips at the measurement's size (sixteen channels in a row, as many
// as fit shown beside the label rail) under the measurement's 10,000 messages a second over all
// sixteen channels: per display frame (16 ms) 160 messages routed, the meters' publications, every
// fifth frame the main view's new values for every channel, and the repaint of what changed.
struct FloodFrames {
    StreamRig rig;
    juce::Component window;
    std::unique_ptr<ChannelGridView> grid;
    GatheredRepaints* repaints = nullptr;  // owned by the window
    juce::Image image{juce::Image::ARGB, 1920, 620, true};
    int frames = 0;
    double pixels = 0.0;

    FloodFrames() {
        window.setBounds(0, 0, 1920, 620);
        window.setVisible(true);
        grid = std::make_unique<ChannelGridView>(ChannelPanelComponent::Services{rig.scheduler, rig.clock, rig.ticker},
                                                 rig.engine->watchedCCDisplay(), rig.engine->expressionDisplay());
        ChannelGridState state;
        state.channels = *rig.engine->channels;
        state.layoutMode = ChannelGridLayout::twoByEight;
        state.watchedControllers = fixtures::tenControllers();
        state.usesInactivePanelState = true;
        state.responsiveMetrics = ResponsiveMetrics{{1920, 620}, 1.0};
        grid->setState(state, juce::Rectangle<int>(0, 80, 1540, 540));
        window.addAndMakeVisible(*grid);
        repaints = new GatheredRepaints(window);
        window.setCachedComponentImage(repaints);
    }
    ~FloodFrames() { grid.reset(); }

    void frame() {
        rig.playInLists(160, 27);  // 10,000/s in periods of 128 frames at 48 kHz
        rig.advance(16ms);
        if (++frames % 5 == 0) grid->showChannels(*rig.engine->channels);
        // The main window's peer does not clear what the window repaints opaque.
        for (const auto& area : repaints->repaintInto(image, std::nullopt)) pixels += area.getWidth() * area.getHeight();
    }
    // The frames measured, apart for callgrind (--toggle-collect='*measuredFrame*').
    [[gnu::noinline]] void measuredFrame() { frame(); }
};

void BM_FloodOverSixteenChannelsFrame(benchmark::State& state) {
    juce::ScopedJuceInitialiser_GUI juce;
    FloodFrames frames;
    for (int i = 0; i < 200; ++i) frames.frame();  // every box in its flood looks
    frames.pixels = 0.0;
    const auto allocations = bench::allocationCount();
    for (auto _ : state) frames.measuredFrame();
    const auto count = static_cast<double>(state.iterations());
    state.counters["pixels"] = benchmark::Counter(frames.pixels / count);
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(bench::allocationCount() - allocations) / count);
}
BENCHMARK(BM_FloodOverSixteenChannelsFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace torvane
