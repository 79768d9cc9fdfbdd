/*
 * Times the toolbar's work in two groups. The model and the selector's option lists are built from
 * a Rig, an engine whose in-memory MIDI sources are added first and then found, selected and
 * applied. The status pill needs no engine: monitoringPill fills in the view, and the loops move
 * its phase on before each paint. One pill benchmark paints the view directly, the other goes
 * through MonitoringStatusFrames, which keeps pictures between frames.
 */
#include <benchmark/benchmark.h>

#include "app/engine/MIDIManager.h"
#include "app/content/MonitoringStatus.h"
#include "app/toolbar/MonitoringStatusFrames.h"
#include "app/toolbar/SelectorOptions.h"
#include "app/toolbar/ToolbarModel.h"
#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/midi/memory/MemoryMidiService.h"
#include "platform/time/ManualScheduler.h"
#include "platform/time/ManualSerialExecutor.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

// An engine on the in-memory service with `sources` MIDI sources, monitoring all of them.
struct Rig {
    ManualScheduler scheduler;
    ManualSerialExecutor dispatch;
    MemoryMidiService midi;
    InMemoryUserDefaults defaults;
    ManualWallClock clock{WallTime{760'000'000.0}};
    std::unique_ptr<MIDIManager> engine;
    ContentState state;
    std::unique_ptr<ContentActions> actions;

    explicit Rig(int sources) {
        // The sources are added before the engine exists, so its first refresh finds them all.
        // Their unique ids count up from 100, so 64 sources get 100 to 163 and none repeats.
        for (int i = 0; i < sources; ++i) {
            const std::string name = "Source " + std::to_string(i);
            midi.addSource({{{MidiProperty::displayName, name}, {MidiProperty::name, name}, {MidiProperty::uniqueId, std::int32_t{100 + i}}},
                            {},
                            {}});
        }
        engine = std::make_unique<MIDIManager>(MIDIManagerServices{scheduler, dispatch, midi, defaults, clock});
        // The order matters: the sources are looked up first, then the choice of all inputs is
        // set, and only then is it applied.
        engine->refreshInputSources();
        engine->setInputSelection(InputSelection::allID);
        engine->applyInputSelection();
        actions = std::make_unique<ContentActions>(*engine, state);
    }
    ~Rig() { engine.reset(); }
};

// The layout plan and metrics are worked out once before the loop, so only the making of the model
// from them is timed.
void BM_ToolbarModel(benchmark::State& state) {
    Rig rig(4);
    const ResponsiveMetrics metrics{ResponsiveMetrics::referenceSize, 1.0};
    const auto plan = rig.actions->layoutPlan(ResponsiveMetrics::referenceSize, metrics);
    for (auto _ : state) benchmark::DoNotOptimize(makeToolbarModel(*rig.actions, plan, metrics, 0.5));
}
BENCHMARK(BM_ToolbarModel)->Unit(benchmark::kMicrosecond);

// The three calls are timed together, so the figure is the sum for rows, clock options and the
// selected row's id.
void BM_OptionListsOfSixtyFourSources(benchmark::State& state) {
    Rig rig(64);
    for (auto _ : state) {
        benchmark::DoNotOptimize(SelectorOptions::inputPopoverRows(*rig.engine));
        benchmark::DoNotOptimize(SelectorOptions::clockSourceOptions(*rig.engine));
        benchmark::DoNotOptimize(SelectorOptions::selectedInputRowID(*rig.engine));
    }
}
BENCHMARK(BM_OptionListsOfSixtyFourSources)->Unit(benchmark::kMicrosecond);

MonitoringStatusView monitoringPill() {
    MonitoringStatusView pill;
    pill.status = {MonitoringStatus::Kind::monitoring, {}};
    pill.title = "Monitoring All Inputs";
    pill.responsiveMetrics = ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0};
    // The width is scaled by the pill's own metrics, so these must be set first.
    pill.width = pill.responsiveMetrics.mediumScaled(242);
    return pill;
}

void BM_PillRepaint(benchmark::State& state) {
    auto pill = monitoringPill();
    juce::Image image(juce::Image::ARGB, 300, 80, true);
    double phase = 0;
    for (auto _ : state) {
        // The phase starts at 0.05, climbs by 0.05 and drops to 0 on the repaint after one above
        // 1.0. The last value of a round therefore lies slightly above 1.0.
        pill.pulsePhase = phase = phase > 1.0 ? 0.0 : phase + 0.05;
        juce::Graphics g(image);
        pill.paint(g, {0.0f, 0.0f, 300.0f, 80.0f});
    }
}
BENCHMARK(BM_PillRepaint)->Unit(benchmark::kMicrosecond);

// A breathing pill's frame at idle, through its kept pictures over the main view's header gradient:
// what each of the pill's 12.5 frames a second costs once its phases are drawn.
void BM_PillFrame(benchmark::State& state) {
    auto pill = monitoringPill();
    const juce::Rectangle<int> area(0, 0, static_cast<int>(pill.width), static_cast<int>(pill.height()));
    const MonitoringStatusFrames::Backdrop header = [](juce::Graphics& g) {
        // The shift makes the point drawn at (0, 0) the header's point (16, 8). The gradient runs
        // down from 0 to 44, so the top row starts 8/44, about 18 %, of the way along it.
        g.setOrigin({-16, -8});
        g.setGradientFill(juce::ColourGradient(juce::Colour::fromFloatRGBA(0.1f, 0.108f, 0.124f, 1.0f), 0.0f, 0.0f,
                                               MIDIPalette::dark075(), 0.0f, 44.0f, false));
        g.fillAll();
    };
    // The software image type keeps the pixels in main memory on every platform, so the figure
    // does not depend on the native image type.
    juce::Image image(juce::Image::RGB, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());
    // Kept outside the loop because it holds the pictures. Made inside, it would start empty and
    // draw one for each frame.
    MonitoringStatusFrames frames;
    double seconds = 760'000'000.0;
    for (auto _ : state) {
        // 0.08 seconds is one frame at 12.5 frames a second. A double near 760,000,000 still
        // resolves about a ten-millionth of a second, so the step is not lost in rounding.
        seconds += 0.08;
        pill.pulsePhase = sampledStatusPulsePhase(MonitoringStatus::Kind::monitoring, false, seconds);
        juce::Graphics g(image);
        frames.paint(g, pill, area, header);
    }
}
BENCHMARK(BM_PillFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace torvane
