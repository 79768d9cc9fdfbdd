/*
 * Shows the channels of a grid state as strips or stack rows inside a viewport. setState and
 * showChannels store the new channels; a key of everything the layout depends on then decides
 * between laying out again and only passing new values to the views already there. A layout
 * creates the views it lacks, keeps the ones still shown under their channel id and drops the
 * rest. Values reach a panel through showInputs, which trades one spare inputs object with it. In
 * the strip layout the rail is made from the same pass over the visible channels, before the boxes
 * take their values.
 */
#include "app/channels/ChannelGridView.h"

#include <algorithm>
#include <cmath>

#include "ui/MIDIPalette.h"

namespace torvane {

// The label rail: painted, and transparent to the mouse.
class ChannelGridView::RailView final : public juce::Component {
public:
    RailView() { setInterceptsMouseClicks(false, false); }
    void setModel(HorizontalDashboardLabelRail::Model model) {
        // A full pass hands the rail a model even where nothing changed, so an equal one ends here
        // without a repaint.
        if (model == model_) return;
        model_ = std::move(model);
        repaint();
    }
    void paint(juce::Graphics& g) override { paintDashboardLabelRail(g, model_); }

private:
    HorizontalDashboardLabelRail::Model model_;
};

ChannelGridView::ChannelGridView(ChannelPanelComponent::Services services, WatchedCCDisplayStore& controllers,
                                 ExpressionDisplayStore& expression)
    : services_(services), controllers_(controllers), expression_(expression) {
    // paint fills the whole bounds, which an opaque component must do.
    setOpaque(true);
    content_ = std::make_unique<juce::Component>();
    railView_ = std::make_unique<RailView>();
    // Both rail children start hidden; layOut shows them only for strips with at least one visible
    // channel.
    content_->addChildComponent(*railView_);
    railLabels_ = std::make_unique<DashboardRailAccessibleLabels>();
    content_->addChildComponent(*railLabels_);
    // The false leaves ownership with content_: the viewport must not delete it.
    viewport_.setViewedComponent(content_.get(), false);
    viewport_.setScrollBarsShown(false, false);
    for (auto* bar : {&viewport_.getHorizontalScrollBar(), &viewport_.getVerticalScrollBar()}) {
        bar->setColour(juce::ScrollBar::thumbColourId, juce::Colours::white.withAlpha(0.28f));
        bar->setColour(juce::ScrollBar::trackColourId, juce::Colours::transparentBlack);
    }
    addAndMakeVisible(viewport_);
}

ChannelGridView::~ChannelGridView() {
    // The views hold callbacks that capture this grid, so they go while all its members still
    // exist. The viewport lets go of the content afterwards, before content_ deletes it.
    boxes_.clear();
    rows_.clear();
    viewport_.setViewedComponent(nullptr, false);
}

void ChannelGridView::setState(ChannelGridState state, std::optional<juce::Rectangle<int>> bounds) {
    state_ = std::move(state);
    visible_ = ChannelGrid::visibleChannels(state_);
    if (bounds) {
        // setBounds calls resized at once when the size changes. Held back here, that call does no
        // layout, and the key comparison below does a single one for the new state and the new
        // size together.
        const juce::ScopedValueSetter<bool> hold(holdsLayout_, true);
        setBounds(*bounds);
    }
    // Before the first layout laidOut_ is empty and equals no key, so that call lays out. A change
    // outside the key, such as the watched controllers, takes the cheaper branch.
    if (layoutKey() == laidOut_) {
        showValues();
    } else {
        layOut();
    }
}

void ChannelGridView::showChannels(const std::vector<ChannelState>& channels) {
    if (!laidOut_ || channels.size() != state_.channels.size()) {
        // A copy, with only the channels replaced, goes through setState, so that the visible
        // channels are worked out again along with the layout.
        auto state = state_;
        state.channels = channels;
        setState(std::move(state));
        return;
    }
    std::vector<std::int64_t> changed;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const ChannelState& channel = channels[i];
        if (state_.channels[i] == channel) continue;
        // Channels are matched by position, so a different id means the list itself is another
        // one. Channels already written into state_ by earlier turns of the loop do no harm, as
        // the whole list replaces them.
        if (state_.channels[i].id != channel.id) {
            auto state = state_;
            state.channels = channels;
            setState(std::move(state));
            return;
        }
        state_.channels[i] = channel;
        changed.push_back(channel.id);
        // visible_ holds copies, which must be kept in step with state_ because the views are fed
        // from them. A hidden channel finds no match here.
        for (ChannelState& shown : visible_) {
            if (shown.id == channel.id) shown = channel;
        }
    }
    if (changed.empty() || visible_.empty()) return;
    if (state_.layoutMode == ChannelGridLayout::channelStack) {
        for (const std::int64_t id : changed) {
            const auto shown = std::find_if(visible_.begin(), visible_.end(), [id](const auto& c) { return c.id == id; });
            auto* row = rowFor(id);
            if (shown != visible_.end() && row) showInputs(*row, *shown, std::nullopt);
        }
    } else {
        // One channel's new value can change the rail and the row flags of the other strips, so
        // strips are not updated one by one as stack rows are.
        showStripValues(&changed);
    }
}

ChannelGridView::LayoutKey ChannelGridView::layoutKey() const {
    // Local bounds start at zero, so moving the grid without resizing it leaves the key equal. Of
    // the channels only the visible ids and their order count, not their values.
    LayoutKey key{getLocalBounds(), state_.layoutMode, state_.showChannelEventLists, state_.responsiveMetrics,
                  state_.layoutPlan, {}};
    for (const auto& channel : visible_) key.channels.push_back(channel.id);
    return key;
}

ChannelBoxView* ChannelGridView::boxFor(std::int64_t channel) {
    // Looked up with find, because operator[] would leave a null entry for a channel that has no
    // box.
    const auto found = boxes_.find(channel);
    return found == boxes_.end() ? nullptr : found->second.get();
}

ChannelStackRowView* ChannelGridView::rowFor(std::int64_t channel) {
    const auto found = rows_.find(channel);
    return found == rows_.end() ? nullptr : found->second.get();
}

ChannelMeterValues ChannelGridView::meterValuesOf(std::int64_t channel) const {
    // Channel ids count from 1 and the displays from 0: channel 10 reads index 9. An id must
    // therefore be at least 1.
    const auto index = static_cast<std::size_t>(channel - 1);
    ChannelMeterValues values;
    values.controllers = controllers_.displays[index].values.get();
    values.pitchBend = expression_.displays[index].pitchBend.get();
    values.pressure = expression_.displays[index].pressure.get();
    return values;
}

void ChannelGridView::layOut() {
    laidOut_ = layoutKey();
    // Measured from the full size of the grid; the two layout methods below then allow for a
    // scroll bar.
    metrics_ = ChannelGridMetrics{static_cast<double>(getWidth()), static_cast<double>(getHeight()),
                                  static_cast<int>(visible_.size()), state_.layoutMode, state_.showChannelEventLists,
                                  state_.responsiveMetrics, state_.layoutPlan};
    viewport_.setBounds(getLocalBounds());
    const bool stack = state_.layoutMode == ChannelGridLayout::channelStack;
    // Views of the other layout, and of channels no longer visible, leave before new ones are
    // made.
    removeViewsNotShown(stack);
    railView_->setVisible(!stack && !visible_.empty());
    railLabels_->setVisible(railView_->isVisible());
    // The grid paints the empty state under its content: it goes, or comes, whole.
    if (visible_.empty() != paintedEmptyState_) {
        paintedEmptyState_ = visible_.empty();
        repaint();
    }
    if (visible_.empty()) {
        viewport_.setScrollBarsShown(false, false);
        content_->setSize(getWidth(), getHeight());
        // The empty state is placed from the grid's bounds, so a new size needs it painted again
        // even where it was already showing.
        repaint();
        return;
    }
    if (stack) {
        layOutStack(*content_);
    } else {
        layOutStrips(*content_);
    }
}

void ChannelGridView::removeViewsNotShown(bool stack) {
    const auto shown = [&](std::int64_t channel) {
        return std::any_of(visible_.begin(), visible_.end(), [&](const auto& c) { return c.id == channel; });
    };
    // Views are first moved out of both maps and only then asked to commit, so a callback set off
    // by a commit finds the maps already settled. The vector deletes the views on return.
    std::vector<std::unique_ptr<ChannelPanelComponent>> leaving;
    // Every view of the layout not shown leaves; the other map loses only its hidden channels.
    // Switching to the stack thus empties boxes_ and keeps the rows of channels still visible.
    const auto take = [&](auto& views, bool layoutShown) {
        for (auto entry = views.begin(); entry != views.end();) {
            if (layoutShown && shown(entry->first)) {
                ++entry;
                continue;
            }
            leaving.push_back(std::move(entry->second));
            // erase returns the next entry; the erased iterator can't be advanced.
            entry = views.erase(entry);
        }
    };
    take(boxes_, !stack);
    take(rows_, stack);
    // A name being typed in a view that goes is kept, as a click elsewhere would keep it (a
    // selector click that hides the channel takes no focus from the field).
    for (auto& view : leaving) view->label().commitEditing();
}

void ChannelGridView::layOutStrips(juce::Component& content) {
    const bool scrolls = metrics_.needsHorizontalScroll();
    // The arguments name the vertical bar first, then the horizontal one; the last two allow
    // scrolling without a bar. The visible height is read only after this.
    viewport_.setScrollBarsShown(false, scrolls, false, scrolls);
    // The strips fill the height the scroll bar leaves.
    const double height = scrolls ? viewport_.getMaximumVisibleHeight() : getHeight();
    ChannelGridMetrics metrics = metrics_;
    metrics.availableHeight = height;
    // The width is rounded up so that a fraction of a point does not cut the last strip.
    content.setSize(static_cast<int>(std::ceil(metrics.requiredWidth())), static_cast<int>(height));

    // Kept for showStripValues, which also runs without a layout and needs the strip size that was
    // really used, not the one in metrics_.
    stripMetrics_ = metrics;
    const auto inset = metrics.stripInset();
    const auto gap = metrics.stripGap();
    const auto strip = metrics.stripWidth();
    const auto top = metrics.verticalPadding();
    const auto rowHeight = metrics.rowHeight();
    const auto place = [](juce::Component& component, double x, double y, double w, double h) {
        // Only the placed rectangle is rounded, while x adds up unrounded, so errors don't
        // accumulate. With strip and gap making 108.4, the third strip starts 216.8 after the
        // first and lands on 217 if the first is at 0; rounded steps would give 216.
        component.setBounds(juce::Rectangle<double>(x, y, w, h).toNearestInt());
    };
    place(*railView_, inset, top, metrics.railWidth(), rowHeight);
    place(*railLabels_, inset, top, metrics.railWidth(), rowHeight);

    double x = inset + metrics.railWidth() + gap;
    for (const ChannelState& channel : visible_) {
        // operator[] adds a null entry for a new channel, which is filled at once. An existing box
        // is reused, with its subscriptions and any name being typed.
        auto& box = boxes_[channel.id];
        if (!box) {
            box = std::make_unique<ChannelBoxView>(services_);
            box->setBackdrop(MIDIPalette::dark035());
            box->setDisplays(&controllers_.displays[static_cast<std::size_t>(channel.id - 1)],
                             &expression_.displays[static_cast<std::size_t>(channel.id - 1)]);
            const auto id = channel.id;
            // The id is captured by value, and the grid's own callback is read at the time of the
            // call, so it may be set after the boxes exist.
            box->onLabelChange = [this, id](const std::string& text) {
                if (onLabelChange) onLabelChange(id, text);
            };
            box->onToggleVisibility = [this, id] {
                if (onToggleVisibility) onToggleVisibility(id);
            };
            content.addAndMakeVisible(*box);
        }
        place(*box, x, top, strip, rowHeight);
        x += strip + gap;
    }
    // Without a list every box takes its inputs, the new ones for the first time.
    showStripValues();
}

void ChannelGridView::showValues() {
    if (visible_.empty()) return;
    if (state_.layoutMode == ChannelGridLayout::channelStack) {
        for (const ChannelState& channel : visible_) {
            if (auto* row = rowFor(channel.id)) showInputs(*row, channel, std::nullopt);
        }
    } else {
        showStripValues();
    }
}

// The rail's rows and every strip's inputs follow the channels' values; the strips keep their bounds.
void ChannelGridView::showStripValues(const std::vector<std::int64_t>* changed) {
    const auto& metrics = stripMetrics_;
    const ChannelBoxMetrics boxMetrics{{metrics.stripWidth(), metrics.rowHeight()}, state_.showChannelEventLists,
                                       state_.responsiveMetrics};
    // Kept between calls, written in place: new values take no allocation.
    meters_.resize(visible_.size());
    for (std::size_t i = 0; i < visible_.size(); ++i) meters_[i] = meterValuesOf(visible_[i].id);
    ChannelRowData data = ChannelRowData::of(visible_, meters_);
    // New values that leave the row's data as it was leave the rail as it is.
    if (!changed || !(railData_ == data)) {
        railData_ = std::move(data);
        rail_ = HorizontalDashboardLabelRail{HorizontalDashboardLabelRail::rowsFor(*railData_, state_.watchedControllers,
                                                                                   state_.watchedCCLabelStyle, boxMetrics),
                                            boxMetrics, railData_->hasProgramData, railData_->hasNoteData};
        auto railModel = rail_.model(metrics.railWidth());
        // The labels are read before the move below empties the model.
        railLabels_->setLabels(railModel.labels);
        railView_->setModel(std::move(railModel));
    }
    const ChannelRowDataFlags rowFlags = railData_->meters;
    for (const ChannelState& channel : visible_) {
        auto* box = boxFor(channel.id);
        if (!box) continue;
        // A box is passed over only if its channel did not change and its flags are still the
        // common ones. With 2 as the only changed channel, box 1 is skipped while its flags match,
        // but written too once they differ.
        if (changed && box->inputs().rowDataFlags == rowFlags &&
            std::find(changed->begin(), changed->end(), channel.id) == changed->end()) {
            continue;
        }
        showInputs(*box, channel, rowFlags);
    }
}

// Written into the inputs the last change handed back: a channel's new values take no allocation.
void ChannelGridView::showInputs(ChannelPanelComponent& panel, const ChannelState& channel,
                                 std::optional<ChannelRowDataFlags> rowFlags) {
    // The spare holds what some panel showed before, perhaps for another channel, so a field left
    // unwritten here would carry over.
    ChannelGrid::writeChannelInputs(spareInputs_, state_, channel, rowFlags);
    panel.exchangeInputs(spareInputs_);
}

void ChannelGridView::layOutStack(juce::Component& content) {
    const bool scrolls = metrics_.needsVerticalScroll();
    viewport_.setScrollBarsShown(scrolls, false, scrolls, false);
    const double width = scrolls ? viewport_.getMaximumVisibleWidth() : getWidth();
    // At least the height of the grid, so a few rows still leave the content filling the view.
    const double contentHeight = std::max(metrics_.stackContentHeight(), static_cast<double>(getHeight()));
    content.setSize(static_cast<int>(width), static_cast<int>(std::ceil(contentHeight)));

    const auto& spec = state_.layoutPlan.spec;
    const double inset = metrics_.horizontalInset();
    const double rowHeight = metrics_.stackRowHeight();
    double y = spec.verticalStackVerticalPadding;
    for (const ChannelState& channel : visible_) {
        // Rows are made once and reused, as the boxes are.
        auto& row = rows_[channel.id];
        if (!row) {
            row = std::make_unique<ChannelStackRowView>(services_);
            row->setBackdrop(MIDIPalette::dark035());
            row->setDisplays(&controllers_.displays[static_cast<std::size_t>(channel.id - 1)],
                             &expression_.displays[static_cast<std::size_t>(channel.id - 1)]);
            const auto id = channel.id;
            row->onLabelChange = [this, id](const std::string& text) {
                if (onLabelChange) onLabelChange(id, text);
            };
            content.addAndMakeVisible(*row);
        }
        // The width stays at least 1 in a very narrow window: with width 10 and inset 8, 10 - 16
        // gives -6, and the row gets 1.
        row->setBounds(juce::Rectangle<double>(inset, y, std::max(1.0, width - 2.0 * inset), rowHeight).toNearestInt());
        // Stack rows take no common row flags, so each can be filled as soon as it is placed.
        showInputs(*row, channel, std::nullopt);
        y += rowHeight + spec.verticalStackRowGap;
    }
}

// Its boxes and rows stand on this flat colour and paint opaque over it.
void ChannelGridView::paint(juce::Graphics& g) {
    ++paintCount_;
    g.fillAll(MIDIPalette::dark035());
    if (visible_.empty()) {
        ChannelGrid::paintEmptyState(g, ChannelGrid::emptyState(getLocalBounds().toFloat(), state_.responsiveMetrics));
    }
}

} // namespace torvane
