#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/log/GlobalLogPanel.h"
#include "app/settings/StartupActions.h"
#include "app/shell/ChannelAreas.h"
#include "app/content/ContentActions.h"
#include "app/content/ContentState.h"
#include "app/content/KeyRouter.h"
#include "app/content/MonitoringStatus.h"
#include "app/toolbar/PopoverHost.h"
#include "app/toolbar/SelectorPopover.h"
#include "app/toolbar/SelectorOptions.h"
#include "app/toolbar/ToolbarView.h"
#include "platform/time/Scheduler.h"
#include "ui/FrameClock.h"

namespace torvane {

// The main view: the toolbar's header, the banner when no MIDI source is listed, the channel area
// (several channels, or the one inspected) and the prompt to pick an input. It re-evaluates when its
// size changes, after its own actions, and, looked at every display frame, once the engine has
// published or its state changed, at most every 0.08 s; the channel areas are updated only when
// something they show changed, and where the channels' values are all that changed they are all
// that is looked at. Between evaluations a frame moves only the status pill's pulse, and
// only when its sampled phase changes.
class ContentView final : public juce::Component {
public:
    ContentView(MIDIManager& engine, UserDefaults& defaults, ChannelPanelComponent::Services services);
    ~ContentView() override;

    // Called at each evaluation with the window's layout request; the window fits itself to it.
    std::function<void(const TorvaneWindowLayoutRequest&)> onLayoutRequest;
    std::function<bool()> isFullScreen;

    void evaluate();
    // How many evaluations ran so far.
    std::uint64_t evaluationCount() const { return evaluations_; }

    // What the keys see of the main view, and what they do to it.
    KeyContext keyContext() const;
    void perform(const KeyDecision& decision);

    ContentState& state() { return state_; }
    const ResponsiveMetrics& metrics() const { return metrics_; }
    ContentActions& actions() { return actions_; }
    StartupActions& startup() { return startup_; }
    const MonitoringStatus& status() const { return status_; }
    double pulsePhase() const { return pulse_; }
    MultiChannelArea& multiChannelArea() { return multi_; }
    // The settings popover's content, made and refreshed by the settings panel when it is there.
    std::function<std::unique_ptr<juce::Component>()> makeSettings;
    std::function<void(juce::Component&)> refreshSettings;

    ToolbarView& toolbar() { return toolbar_; }
    GlobalLogPanel& logPanel() { return log_; }
    PopoverHost& popovers() { return popovers_; }
    SelectorActions& selectors() { return selectors_; }
    void perform(ToolbarCommand command);
    // Pins or unpins the window (the setting keeps it); the next display frame shows it.
    void setPinWindow(bool pinned);
    SingleChannelInspectorArea& inspectorArea() { return inspector_; }
    bool showsBanner() const { return showsBanner_; }
    bool showsEmptyInputPrompt() const;

    void paint(juce::Graphics& g) override;
    void resized() override { evaluate(); }

private:
    class EmptyInputPrompt;

    // What paint() paints, also under the toolbar's pill.
    void paintBackground(juce::Graphics& g);

    double headerHeight(const MainWindowLayoutPlan& plan) const;
    void layOut(const MainWindowLayoutPlan& plan, const ResponsiveMetrics& metrics);
    // The channels' new values, in the areas as they are laid out.
    void showChannels(const MainWindowLayoutPlan& plan, const ResponsiveMetrics& metrics, bool inactivePanels);
    void updateToolbar(const MainWindowLayoutPlan& plan);
    // Each display frame: an evaluation when something it reads changed, else the pill's pulse.
    void onFrame();
    // Changes with every publication of the engine's state.
    std::uint64_t engineRevision() const;
    // The same but for the channels' states and the time of the last MIDI.
    std::uint64_t engineRevisionBesideValues() const;
    // Shows the channels' new values without evaluating again, where nothing else changed since
    // the last evaluation; false otherwise.
    bool showNewValuesAlone();
    // The pill's phase now, or the next one where a frame took it early.
    double shownPulsePhase(double wallNow) const;
    // The channels' meters' publications so far (each repaints its channel's panel at a frame).
    std::uint64_t meterPublications() const;
    PopoverHost::Provider popoverProvider();

    MIDIManager& engine_;
    UserDefaults& defaults_;
    ChannelPanelComponent::Services services_;
    ContentState state_;
    ContentActions actions_;
    StartupActions startup_;
    MonitoringStatus status_;
    double pulse_ = 0;
    // The wall time whose phase the pill shows, where a frame took its next phase early; else past.
    double pulseShownFor_ = 0;
    // Where the pill's next phase is sampled, after the step that brings it.
    static constexpr double pulseSampleDelay = 0.001;
    // The stream log's publications and the channels' meters' seen by the frames so far.
    std::uint64_t logChangesSeen_ = 0;
    std::uint64_t meterChangesSeen_ = 0;
    // The last frame put off what was due, to show it with the log's or the meters' publication.
    bool putOff_ = false;
    bool showsBanner_ = false;
    double bannerHeight_ = 0;
    double header_ = 0;
    ResponsiveMetrics metrics_;
    // What the areas are laid out for, beside the plan, and a count of its changes.
    struct LayoutInputs {
        std::map<std::int64_t, ChannelFilter> channelFilters;
        ChannelGridLayout layoutMode{};
        ChannelOrder channelOrder{};
        MIDIDisplayMode displayMode{};
        PitchBendDisplayRange sourcePitchBendRange{};
        bool advancedPitchBendMeterScaling = false;
        PitchBendDisplayRange pitchBendMeterDisplayRange{};
        std::vector<std::int64_t> watchedCCNumbers;
        WatchedCCLabelStyle watchedCCLabelStyle{};
        bool showChannelNumbers = false;
        GuitarModeSettings guitarMode;
        std::map<std::int64_t, std::string> channelLabels;
        std::vector<MIDIInputSource> inputSources;
        bool showGlobalLog = false;
        InputSelection inputSelection = InputSelection::none();
        int width = 0;
        int height = 0;
        bool channelSelectorHeaderExpanded = false;
        bool globalLogSuppressed = false;
        bool inactivePanels = false;
        bool promptWanted = false;
        friend bool operator==(const LayoutInputs&, const LayoutInputs&) = default;
    };
    LayoutInputs layoutInputs_;
    std::uint64_t layoutInputsRevision_ = 0;
    std::uint64_t lastShownKey_ = 0;
    std::uint64_t lastShownChannels_ = 0;
    std::optional<MainWindowLayoutPlan> laidOutPlan_;
    MultiChannelArea multi_;
    SingleChannelInspectorArea inspector_;
    ToolbarView toolbar_;
    GlobalLogPanel log_;
    SelectorActions selectors_;
    PopoverHost popovers_;
    std::unique_ptr<EmptyInputPrompt> prompt_;
    // What the last evaluation started from.
    std::uint64_t evaluatedRevision_ = 0;
    std::uint64_t evaluatedRevisionBesideValues_ = 0;
    std::uint64_t evaluations_ = 0;
    ContentState evaluatedState_;
    std::chrono::steady_clock::time_point evaluatedAt_;
    bool noInputSelected_ = false;
    FrameAttachment frame_;
};

} // namespace torvane
