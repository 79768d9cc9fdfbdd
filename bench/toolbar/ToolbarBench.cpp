#include <benchmark/benchmark.h>

#include "app/engine/MIDIManager.h"
#include "app/toolbar/SelectorOptions.h"
#include "app/toolbar/ToolbarModel.h"
#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/midi/memory/MemoryMidiService.h"
#include "platform/time/ManualScheduler.h"
#include "platform/time/ManualSerialExecutor.h"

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
        for (int i = 0; i < sources; ++i) {
            const std::string name = "Source " + std::to_string(i);
            midi.addSource({{{MidiProperty::displayName, name}, {MidiProperty::name, name}, {MidiProperty::uniqueId, std::int32_t{100 + i}}},
                            {},
                            {}});
        }
        engine = std::make_unique<MIDIManager>(MIDIManagerServices{scheduler, dispatch, midi, defaults, clock});
        engine->refreshInputSources();
        engine->setInputSelection(InputSelection::allID);
        engine->applyInputSelection();
        actions = std::make_unique<ContentActions>(*engine, state);
    }
    ~Rig() { engine.reset(); }
};

void BM_ToolbarModel(benchmark::State& state) {
    Rig rig(4);
    const ResponsiveMetrics metrics{ResponsiveMetrics::referenceSize, 1.0};
    const auto plan = rig.actions->layoutPlan(ResponsiveMetrics::referenceSize, metrics);
    for (auto _ : state) benchmark::DoNotOptimize(makeToolbarModel(*rig.actions, plan, metrics, 0.5));
}
BENCHMARK(BM_ToolbarModel)->Unit(benchmark::kMicrosecond);

void BM_OptionListsOfSixtyFourSources(benchmark::State& state) {
    Rig rig(64);
    for (auto _ : state) {
        benchmark::DoNotOptimize(SelectorOptions::inputPopoverRows(*rig.engine));
        benchmark::DoNotOptimize(SelectorOptions::clockSourceOptions(*rig.engine));
        benchmark::DoNotOptimize(SelectorOptions::selectedInputRowID(*rig.engine));
    }
}
BENCHMARK(BM_OptionListsOfSixtyFourSources)->Unit(benchmark::kMicrosecond);

void BM_PillRepaint(benchmark::State& state) {
    MonitoringStatusView pill;
    pill.status = {MonitoringStatus::Kind::monitoring, {}};
    pill.title = "Monitoring All Inputs";
    pill.responsiveMetrics = ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0};
    pill.width = pill.responsiveMetrics.mediumScaled(242);
    juce::Image image(juce::Image::ARGB, 300, 80, true);
    double phase = 0;
    for (auto _ : state) {
        pill.pulsePhase = phase = phase > 1.0 ? 0.0 : phase + 0.05;
        juce::Graphics g(image);
        pill.paint(g, {0.0f, 0.0f, 300.0f, 80.0f});
    }
}
BENCHMARK(BM_PillRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace torvane
