#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/persistence/SettingsKeys.h"
#include "app/settings/SettingsCardModels.h"
#include "app/settings/SettingsPopover.h"
#include "app/settings/StartupActions.h"
#include "app/settings/UserSetupDialogs.h"
#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/midi/memory/MemoryMidiService.h"
#include "platform/time/ManualScheduler.h"
#include "platform/time/ManualSerialExecutor.h"

namespace torvane {
namespace {

// An engine with ten presets, one of them active.
struct Rig {
    // The services come before the engine that is built on them, since members are constructed in
    // the order they are declared.
    ManualScheduler scheduler;
    ManualSerialExecutor dispatch;
    MemoryMidiService midi;
    InMemoryUserDefaults defaults;
    ManualWallClock clock{WallTime{760'000'000.0}};
    std::unique_ptr<MIDIManager> engine;
    ContentState state;
    std::unique_ptr<ContentActions> actions;
    std::unique_ptr<StartupActions> startup;

    Rig() {
        engine = std::make_unique<MIDIManager>(MIDIManagerServices{scheduler, dispatch, midi, defaults, clock});
        for (int i = 0; i < 10; ++i) engine->saveUserSetupPresetAs("Preset " + std::to_string(i));
        actions = std::make_unique<ContentActions>(*engine, state);
        startup = std::make_unique<StartupActions>(*actions, defaults);
    }
    // Users go before what they use: startup was given the actions, and the actions were given the
    // engine. Keep this order when adding a member that depends on another.
    ~Rig() {
        startup.reset();
        actions.reset();
        engine.reset();
    }
};

// Answers at once, inside the call, with an empty optional, which means no file was chosen.
class NoChooser final : public SaveFileChooser {
public:
    void choose(const Request&, std::function<void(std::optional<std::filesystem::path>)> done) override { done({}); }
};

// Drops the request and never calls back, so a dialog opened through it gets no answer.
class NoDialogs final : public SetupDialogPresenter {
public:
    void present(SetupDialogRequest, std::function<void(const SetupDialogAnswer&)>) override {}
};

// The whole popover: nine cards, their controls, 128 controller rows and ten preset rows, laid out.
void BM_BuildSettingsPopover(benchmark::State& state) {
    // Declared first so that it is destroyed last: JUCE's components need its message manager for
    // as long as they exist.
    juce::ScopedJuceInitialiser_GUI juce;
    Rig rig;
    NoChooser chooser;
    NoDialogs presenter;
    UserSetupDialogs dialogs(*rig.engine, presenter, [] { return std::string("Setup"); });
    const ResponsiveMetrics metrics{ResponsiveMetrics::referenceSize, 1.0};
    for (auto _ : state) {
        // The services are moved into the popover, so they have to be filled again in each
        // iteration, and that small cost is part of the time. So is the popover's destruction at
        // the end of the iteration. The dialogs are passed by pointer and outlive the loop.
        SettingsPopoverContent::Services services{*rig.engine, chooser, [](const std::string&, const std::string&) {},
                                                  [](const std::string&) {}, rig.startup.get(), "support@example.org",
                                                  "example.org"};
        services.dialogs = &dialogs;
        SettingsPopoverContent popover(std::move(services), metrics);
        benchmark::DoNotOptimize(popover.getHeight());
    }
}
BENCHMARK(BM_BuildSettingsPopover)->Unit(benchmark::kMillisecond);

// One card's model after its property changed: the watched-controller editor and the preset rows.
void BM_WatchedControllerEditorModel(benchmark::State& state) {
    const ResponsiveMetrics metrics{ResponsiveMetrics::referenceSize, 1.0};
    for (auto _ : state) benchmark::DoNotOptimize(WatchedControllerEditor::make(defaultWatchedCCNumbers, metrics));
}
BENCHMARK(BM_WatchedControllerEditorModel)->Unit(benchmark::kMicrosecond);

// The rig and its ten presets are made once, outside the loop, so the figure covers only the
// making of the section's model.
void BM_PresetSectionModelOfTenPresets(benchmark::State& state) {
    Rig rig;
    const ResponsiveMetrics metrics{ResponsiveMetrics::referenceSize, 1.0};
    for (auto _ : state) benchmark::DoNotOptimize(UserSetupPresetSection::make(*rig.engine, metrics));
}
BENCHMARK(BM_PresetSectionModelOfTenPresets)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace torvane
