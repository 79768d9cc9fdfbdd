#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "audiounit/views/AUv3MonitorView.h"
#include "tools/view_gallery/InspectorStoreRig.h"
#include "tools/view_gallery/PluginPanelsSpecimen.h"

namespace torvane {
namespace {

struct Build {
    AUv3ProductVariant variant;
    int width, height;
};
constexpr Build builds[] = {{AUv3ProductVariant::inspector, 400, 640}, {AUv3ProductVariant::matrix, 920, 760},
                            {AUv3ProductVariant::matrix16, 2204, 760}};

// Opening an editor: the view built, laid out and painted once into an image.
void BM_OpenEditor(benchmark::State& state) {
    juce::ScopedJuceInitialiser_GUI juce;
    const auto& build = builds[state.range(0)];
    InspectorStoreRig rig(build.variant);
    InspectorPanelSpecimen::playLead(rig);
    juce::Image image(juce::Image::ARGB, build.width, build.height, true);
    for (auto _ : state) {
        AUv3MonitorView view({rig.store(), rig.scheduler(), {}});
        view.setBounds(0, 0, build.width, build.height);
        juce::Graphics g(image);
        view.paintEntireComponent(g, false);
    }
}
BENCHMARK(BM_OpenEditor)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// What the view does with a publication of the store: every model brought up to date.
void BM_ViewUpdateAfterAPublication(benchmark::State& state) {
    juce::ScopedJuceInitialiser_GUI juce;
    const auto& build = builds[state.range(0)];
    InspectorStoreRig rig(build.variant);
    InspectorPanelSpecimen::playLead(rig);
    AUv3MonitorView view({rig.store(), rig.scheduler(), {}});
    view.setBounds(0, 0, build.width, build.height);
    for (auto _ : state) rig.wait(AUv3MonitorStore::drainInterval.count() / 1e9);
}
BENCHMARK(BM_ViewUpdateAfterAPublication)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

// One tick of the status pill: its model and its repaint.
void BM_PillTick(benchmark::State& state) {
    juce::ScopedJuceInitialiser_GUI juce;
    InspectorStoreRig rig(AUv3ProductVariant::matrix);
    AUv3MonitorView view({rig.store(), rig.scheduler(), {}});
    view.setBounds(0, 0, 920, 760);
    auto& pill = view.statusPill();
    juce::Image image(juce::Image::ARGB, pill.getWidth(), pill.getHeight(), true);
    double t = 0.0;
    for (auto _ : state) {
        t += 0.08;
        pill.setModel(StatusPillModel::make({false, false, false, "Waiting for Host MIDI"}, t, false, false));
        juce::Graphics g(image);
        pill.paintEntireComponent(g, false);
    }
}
BENCHMARK(BM_PillTick)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace torvane
