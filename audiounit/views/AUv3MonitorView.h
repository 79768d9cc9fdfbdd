#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <map>
#include <memory>
#include <optional>

#include "audiounit/engine/AUv3MonitorStore.h"
#include "audiounit/panels/MultiChannelMonitorView.h"
#include "audiounit/panels/SelectedChannelMonitorView.h"
#include "audiounit/views/PluginControls.h"
#include "audiounit/views/sheets/SheetHost.h"
#include "platform/reactive/Subscription.h"
#include "platform/time/Scheduler.h"

namespace torvane {

// The fixed sizes the editor gives its root view.
struct AUv3MonitorViewMetrics {
    float panelCornerRadius = 8;
    float fullStatusPillWidth = 168;
    float compactStatusPillWidth = 138;
    float inspectorSingleRowContentWidth = 440;
    float inspectorFullStatusContentWidth = 340;
    float matrixSingleRowContentWidth = 660;
};

// The plugin's whole face: one column with the header card (status pill and controls), the
// inspector's channel selector when open, the monitor panel and, while host MIDI was dropped, a
// warning line. It reads the store on the message thread through one subscription, at most once a
// display frame: the column is laid out again only when its sizes or rows change, and each part
// repaints only what changed in it. The pill alone ticks every 0.08 s, and only while it breathes.
// Looks that change with time alone (the status's "Receiving", the freshness of the cards and of the
// inspector) are read again when the next one is due, by one task that stops once all are settled.
class AUv3MonitorView final : public juce::Component {
public:
    enum class SheetDestination { settings, visibleChannels };

    struct Services {
        AUv3MonitorStore& store;
        Scheduler& scheduler;
        AUv3MonitorViewMetrics metrics;
        bool reduceMotion = false;  // Linux has no such setting
    };

    explicit AUv3MonitorView(Services services);
    ~AUv3MonitorView() override;

    std::optional<SheetDestination> activeSheet() const { return activeSheet_; }
    void setActiveSheet(std::optional<SheetDestination> sheet);
    // The sheet shown over the editor while one is active.
    SheetHost* sheet() { return sheet_.get(); }
    bool isChannelSelectorExpanded() const { return channelSelectorExpanded_; }
    double contentWidth() const { return contentWidth_; }
    const ToolbarArrangement& arrangement() const { return arrangement_; }

    // The parts, for the editor's tests.
    juce::Component* control(const juce::String& accessibilityLabelOrName);
    SelectedChannelMonitorView& inspectorPanel() { return inspector_; }
    MultiChannelMonitorView& matrixPanel() { return matrix_; }
    StatusPillView& statusPill() { return pill_; }
    juce::Viewport& viewport() { return viewport_; }
    // How many views exist now (tests check that closed editors leave none behind).
    static int liveCount();

    // A display frame: the parts follow what the store published since the last one. JUCE's frame
    // timer calls it, or the editor where the host's idle calls drive the frames.
    void frame();

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    class Card;

    // What the column's layout depends on: a layout runs when this changes, never for a value.
    struct LayoutKey {
        int width = 0, height = 0;
        bool selectorShown = false;
        bool dropped = false;
        bool fillsHeight = false;
        float inspectorHeight = 0.0f;
        std::size_t watchedControllers = 0;
        friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
    };
    // What the matrix panel's model depends on besides the layout.
    struct MatrixKey {
        float area = 0.0f;
        int width = 0;
        AUv3MonitorSettings settings;
        std::map<std::int64_t, ChannelState> states;
        std::vector<int> activities;  // each shown channel's activity and freshness
    };

    // A store publication: read at the next display frame (at once while not on screen).
    void update();
    // Reads the store into every part now.
    void refresh();
    void updatePill();
    void syncPillTick();
    // Sets the task for the next look due to change with time alone, or stops it when none is.
    void syncTimedLooks();
    void syncSheet();
    // The inspector's snapshot of the store, read once per refresh.
    void readPanel();
    LayoutKey layoutKey();
    void layOut();
    void refreshPanel();
    void act(std::function<void()> action);
    StatusPillModel::Conditions pillConditions() const;

    Services services_;
    AUv3ProductVariant variant_;
    std::optional<SheetDestination> activeSheet_;
    bool channelSelectorExpanded_ = false;
    double contentWidth_ = 0.0;
    ToolbarArrangement arrangement_;

    juce::Viewport viewport_;
    juce::Component column_;
    std::unique_ptr<Card> header_;
    std::unique_ptr<Card> selectorCard_;
    StatusPillView pill_;
    PluginIconButton pause_{"Pause", "pause.fill"};
    PluginIconButton clear_{"Clear", "eraser"};
    PluginIconButton panic_{"Panic", "exclamationmark.triangle.fill"};
    PluginIconButton settings_{"Settings", "gearshape"};
    ChannelSelectorButton channels_;
    PluginWordButton all_{"All", 10.0f, 7.0f};
    PluginTextControl layout_{"Layout"};
    PluginTextControl order_{"Order"};
    std::array<std::unique_ptr<PluginWordButton>, 16> channelButtons_;
    SelectedChannelMonitorView inspector_;
    MultiChannelMonitorView matrix_;
    std::unique_ptr<juce::Component> dropped_;
    std::uint64_t droppedCount_ = 0;
    std::optional<LayoutKey> laidOut_;
    float matrixArea_ = 0.0f;  // the matrix panel's layout area
    std::optional<MatrixKey> matrixShown_;
    std::optional<WallTime> matrixActivityChangesAt_;  // the soonest among the shown channels
    SelectedChannelMonitorSnapshot snapshot_;
    struct NaturalHeight {
        SelectedChannelMonitorSnapshot snapshot;
        float width = 0.0f;
        float height = 0.0f;
    };
    std::optional<NaturalHeight> naturalHeight_;
    bool pending_ = false;
    juce::VBlankAttachment frame_;

    std::unique_ptr<SheetHost> sheet_;
    std::optional<SheetDestination> shownSheet_;

    Subscription storeChanges_;
    TaskHandle pillTick_;
    TaskHandle timedLooks_;
    std::optional<WallTime> timedLooksAt_;  // what timedLooks_ was set for
};

} // namespace torvane
