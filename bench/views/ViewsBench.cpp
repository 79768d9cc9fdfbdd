#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "audiounit/views/AUv3MonitorView.h"
#include "audiounit/views/sheets/AUv3MonitorSettingsView.h"
#include "tools/view_gallery/GatheredRepaints.h"
#include "tools/view_gallery/InspectorStoreRig.h"
#include "tools/view_gallery/PluginPanelsSpecimen.h"

// JUCE's message pump: a text field tells its listeners by a posted message.
namespace juce {
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
}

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

// What the view does with a publication of the store that changes nothing it shows: every model
// brought up to date. (A drain that finds nothing new publishes nothing.)
void BM_ViewUpdateAfterAPublication(benchmark::State& state) {
    juce::ScopedJuceInitialiser_GUI juce;
    const auto& build = builds[state.range(0)];
    InspectorStoreRig rig(build.variant);
    InspectorPanelSpecimen::playLead(rig);
    AUv3MonitorView view({rig.store(), rig.scheduler(), {}});
    view.setBounds(0, 0, build.width, build.height);
    for (auto _ : state) rig.store().setPaused(false);
}
BENCHMARK(BM_ViewUpdateAfterAPublication)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

// One tick of the status pill: its model and its repaint (a copy of the look it keeps for the phase).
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
        pill.setModel(StatusPillModel::make({false, false, false, "Waiting for Host MIDI"}, StatusPillModel::sampledSeconds(t), false, false));
        juce::Graphics g(image);
        pill.paintEntireComponent(g, false);
    }
}
BENCHMARK(BM_PillTick)->Unit(benchmark::kMicrosecond);

// Opening the settings sheet over an open x8 editor: the sheet and its page built, laid out and
// painted once with the editor under it.
void BM_OpenSettingsSheet(benchmark::State& state) {
    juce::ScopedJuceInitialiser_GUI juce;
    InspectorStoreRig rig(AUv3ProductVariant::matrix);
    AUv3MonitorView view({rig.store(), rig.scheduler(), {}});
    view.setBounds(0, 0, 920, 760);
    juce::Image image(juce::Image::ARGB, 920, 760, true);
    for (auto _ : state) {
        view.setActiveSheet(AUv3MonitorView::SheetDestination::settings);
        juce::Graphics g(image);
        view.paintEntireComponent(g, false);
        state.PauseTiming();
        view.setActiveSheet(std::nullopt);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSettingsSheet)->Unit(benchmark::kMillisecond);

// One keystroke in the picker's search: 128 controllers filtered and the editor repainted where
// the sheet shows it.
void BM_PickerSearchKeystroke(benchmark::State& state) {
    juce::ScopedJuceInitialiser_GUI juce;
    InspectorStoreRig rig(AUv3ProductVariant::matrix);
    AUv3MonitorView view({rig.store(), rig.scheduler(), {}});
    view.setBounds(0, 0, 920, 760);
    view.setActiveSheet(AUv3MonitorView::SheetDestination::settings);
    auto& page = dynamic_cast<AUv3MonitorSettingsView&>(view.sheet()->currentPage());
    auto& editor = page.watchedControllers();
    editor.tapAt(editor.slotArea(0).getCentre());
    rig.wait(WatchedControllerSettingsEditor::transitionSeconds + 0.05);  // the picker slides in
    auto& viewport = view.sheet()->viewport();
    viewport.setViewPosition(0, page.getY() + editor.getY());
    juce::Image image(juce::Image::ARGB, viewport.getWidth(), viewport.getHeight(), true);
    const juce::String queries[] = {"v", "vo", "vol", "vo"};
    std::size_t i = 0;
    for (auto _ : state) {
        editor.searchField().setText(queries[i++ % 4], true);
        while (juce::dispatchNextMessageOnSystemQueue(true)) {
        }
        juce::Graphics g(image);
        viewport.paintEntireComponent(g, false);
    }
}
BENCHMARK(BM_PickerSearchKeystroke)->Unit(benchmark::kMicrosecond);

// JUCE's software renderer alone on the picker's surfaces as a keystroke shows them: the picker's
// translucent box over a 640 × 696 viewport and twenty translucent, outlined rows in it.
void BM_JuceFloorPickerSurfaces(benchmark::State& state) {
    juce::ScopedJuceInitialiser_GUI juce;
    juce::Image image(juce::Image::ARGB, 640, 696, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        g.setColour(juce::Colours::black.withAlpha(0.16f));
        g.fillRoundedRectangle(14.0f, 0.0f, 606.0f, 696.0f, 7.0f);
        for (int row = 0; row < 20; ++row) {
            const juce::Rectangle<float> area(20.0f, 42.0f + row * 35.0f, 594.0f, 29.0f);
            g.setColour(juce::Colours::white.withAlpha(0.035f));
            g.fillRoundedRectangle(area, 7.0f);
            g.setColour(juce::Colours::white.withAlpha(0.13f));
            g.drawRoundedRectangle(area.reduced(0.5f), 7.0f, 1.0f);
        }
    }
}
BENCHMARK(BM_JuceFloorPickerSurfaces)->Unit(benchmark::kMicrosecond);

// The same keystroke's rows alone: the 128 controllers filtered and the picker's rows made.
void BM_PickerRowsForAKeystroke(benchmark::State& state) {
    const auto& numbers = defaultWatchedCCNumbers();
    const std::string queries[] = {"v", "vo", "vol", "vo"};
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(watched_controllers::pickerRows(numbers, {0, queries[i++ % 4]}));
}
BENCHMARK(BM_PickerRowsForAKeystroke)->Unit(benchmark::kMicrosecond);

// Frames of an editor under a flood of 10,000 messages a second over all sixteen channels (the
// measurement's flood), each taking `messages` of it: the store's drain, the view's update and the
// repaint of what changed, as the window does it.
// The frames measured, apart for callgrind (--toggle-collect='*measuredEditorFrame*').
template <typename Frame>
[[gnu::noinline]] void measuredEditorFrame(const Frame& frame) {
    frame();
}

void editorFloodFrames(benchmark::State& state, int messages) {
    juce::ScopedJuceInitialiser_GUI juce;
    const auto& build = builds[state.range(0)];
    InspectorStoreRig rig(build.variant);
    GatheredEditorWindow editor(rig, build.width, build.height);
    juce::Image image(juce::Image::ARGB, build.width, build.height, true);
    std::uint32_t next = 0;
    double pixels = 0.0;
    const auto frame = [&] {
        queueFlood(rig, next, messages);
        rig.wait(messages / 10000.0);
        // As the editor's window repaints: over what it showed, without clearing first.
        for (const auto& area : editor.repaints->repaintInto(image, std::nullopt)) pixels += area.getWidth() * area.getHeight();
    };
    for (int i = 0; i < 60000 / messages; ++i) frame();  // every card in its flood looks, each seen often enough to be kept
    pixels = 0.0;
    for (auto _ : state) measuredEditorFrame(frame);
    state.counters["pixels"] = benchmark::Counter(pixels / static_cast<double>(state.iterations()));
}

// 50 ms of the flood in a frame.
void BM_EditorFloodFrame(benchmark::State& state) { editorFloodFrames(state, 500); }
// A display frame's share of the flood (a sixtieth of a second), as a host's editor takes it.
void BM_EditorFloodDisplayFrame(benchmark::State& state) { editorFloodFrames(state, 167); }
BENCHMARK(BM_EditorFloodDisplayFrame)->Arg(1)->Arg(2)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorFloodFrame)->Arg(0)->Arg(1)->Arg(2)->Iterations(60)->Unit(benchmark::kMillisecond);

// One display frame of an idle editor whose pill breathes: the pill's tick and the repaint of what
// changed, as the window does it (about one frame in four shows a new phase).
void BM_EditorBreathingFrame(benchmark::State& state) {
    juce::ScopedJuceInitialiser_GUI juce;
    const auto& build = builds[state.range(0)];
    InspectorStoreRig rig(build.variant);
    GatheredEditorWindow editor(rig, build.width, build.height);
    juce::Image image(juce::Image::ARGB, build.width, build.height, true);
    double pixels = 0.0;
    const auto frame = [&] {
        rig.wait(1.0 / 60.0);
        // As the editor's window repaints: over what it showed, without clearing first.
        for (const auto& area : editor.repaints->repaintInto(image, std::nullopt)) pixels += area.getWidth() * area.getHeight();
    };
    for (int i = 0; i < 240; ++i) frame();  // every phase's picture kept
    pixels = 0.0;
    for (auto _ : state) frame();
    state.counters["pixels"] = benchmark::Counter(pixels / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EditorBreathingFrame)->Arg(0)->Arg(1)->Arg(2)->Iterations(240)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace torvane
