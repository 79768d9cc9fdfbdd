#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/channels/ChannelBoxView.h"
#include "app/channels/ChannelGridModel.h"
#include "app/channels/ChannelStackRowView.h"
#include "app/channels/DashboardLabelRail.h"
#include "app/channels/DashboardRailAccessibleLabels.h"
#include "app/engine/ExpressionDisplayStore.h"
#include "app/engine/WatchedCCDisplayStore.h"
#include "ui/KeylessViewport.h"

namespace torvane {

// The visible channels of the main window: one row of channel strips with the label rail at its
// left, scrolling sideways when the strips do not fit, or the channel stack, scrolling down when
// its rows do not fit; or the empty state. Each box or row follows its own channel's meters; the
// grid itself rebuilds only when its state or size changes. Main thread only.
class ChannelGridView final : public juce::Component {
public:
    ChannelGridView(ChannelPanelComponent::Services services, WatchedCCDisplayStore& controllers,
                    ExpressionDisplayStore& expression);
    ~ChannelGridView() override;

    std::function<void(std::int64_t channel, const std::string& text)> onLabelChange;
    std::function<void(std::int64_t channel)> onToggleVisibility;

    // The state, and the bounds where given: laid out once for both, and only where the size, the
    // layout or the visible channels changed; otherwise the boxes or rows take the new values.
    void setState(ChannelGridState state, std::optional<juce::Rectangle<int>> bounds = std::nullopt);

    // The channels' new values, everything else as the last state gave it: only the channels that
    // changed are copied and handed to their boxes or rows (and the others' row flags where those
    // changed). Where the grid has no layout yet or the channels are not those it holds, it takes
    // them as a whole new state.
    void showChannels(const std::vector<ChannelState>& channels);

    const ChannelGridMetrics& metrics() const { return metrics_; }
    juce::Viewport& viewport() { return viewport_; }
    // The shown box or stack row of a channel, if any.
    ChannelBoxView* boxFor(std::int64_t channel);
    ChannelStackRowView* rowFor(std::int64_t channel);
    const HorizontalDashboardLabelRail& rail() const { return rail_; }
    bool showsEmptyState() const { return visible_.empty(); }

    void paint(juce::Graphics& g) override;
    // How often the grid itself has painted (its backdrop, under whatever of it is not covered).
    int paintCount() const { return paintCount_; }
    void resized() override {
        if (!holdsLayout_) layOut();
    }

private:
    class RailView;

    // What a layout depends on: a change of anything else only shows the channels' new values.
    struct LayoutKey {
        juce::Rectangle<int> bounds;
        ChannelGridLayout layoutMode = ChannelGridLayout::twoByEight;
        bool showChannelEventLists = true;
        ResponsiveMetrics responsiveMetrics;
        MainWindowLayoutPlan layoutPlan;
        std::vector<std::int64_t> channels;
        friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
    };

    LayoutKey layoutKey() const;
    void layOut();
    void showValues();
    // Every strip's inputs, or, given the channels that changed, theirs and those whose row flags changed.
    void showStripValues(const std::vector<std::int64_t>* changed = nullptr);
    void showInputs(ChannelPanelComponent& panel, const ChannelState& channel, std::optional<ChannelRowDataFlags> rowFlags);
    void removeViewsNotShown(bool stack);
    void layOutStrips(juce::Component& content);
    void layOutStack(juce::Component& content);
    ChannelMeterValues meterValuesOf(std::int64_t channel) const;

    ChannelPanelComponent::Services services_;
    WatchedCCDisplayStore& controllers_;
    ExpressionDisplayStore& expression_;
    ChannelGridState state_;
    std::vector<ChannelState> visible_;
    ChannelViewInputs spareInputs_;  // written by showInputs, exchanged with a panel's
    ChannelGridMetrics metrics_;
    ChannelGridMetrics stripMetrics_;  // with the height the strips fill
    std::optional<LayoutKey> laidOut_;
    bool holdsLayout_ = false;
    HorizontalDashboardLabelRail rail_;
    std::optional<ChannelRowData> railData_;  // what the rail was last made from
    std::vector<ChannelMeterValues> meters_;  // the visible channels' published values, at the last showing
    KeylessViewport viewport_;
    std::unique_ptr<juce::Component> content_;
    std::unique_ptr<RailView> railView_;
    std::unique_ptr<DashboardRailAccessibleLabels> railLabels_;
    bool paintedEmptyState_ = true;
    int paintCount_ = 0;
    std::map<std::int64_t, std::unique_ptr<ChannelBoxView>> boxes_;
    std::map<std::int64_t, std::unique_ptr<ChannelStackRowView>> rows_;
};

} // namespace torvane
