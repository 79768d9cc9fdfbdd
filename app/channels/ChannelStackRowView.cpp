/*
 * Builds the row's model from the channel's inputs and meter values, compares it with the model
 * last shown and invalidates only the areas that differ. rebuild replaces or patches model_, and
 * paint and getTooltip then read that stored model without computing anything anew. The replaced
 * model lives just long enough for repaintChanges to compare the two.
 */
#include "app/channels/ChannelStackRowView.h"

#include "app/channels/ChannelLooks.h"
#include "app/channels/ChannelStackRowPainting.h"

namespace torvane {

ChannelStackRowView::ChannelStackRowView(Services services) : ChannelPanelComponent(services) {}

void ChannelStackRowView::rebuild(Change change) {
    // A change of meter values alone patches the model in place and repaints the areas that come
    // back. This holds only while idle, inactive and recent still match the model; if one has
    // flipped, the whole model is built again below.
    if (change == Change::meterValues && hasModel_) {
        const auto activity = ChannelActivity::of(inputs().channel, inputs().usesInactivePanelState, now());
        if (activity.isIdle == model_.isIdle && activity.inactive == model_.inactive &&
            activity.recent == model_.recent) {
            for (const auto& area : ChannelStackRow::showMeterValues(model_, inputs(), meterValues())) repaint(area);
            return;
        }
    }
    ChannelStackRowModel next = ChannelStackRow::model(inputs(), meterValues(), size(), now(), label().state().isEditing());
    if (hasModel_ && next == model_) return;
    // model_ has to hold the new row before the label is placed and repaintChanges runs, since
    // both read it; the old row survives only in this local.
    const ChannelStackRowModel before = std::exchange(model_, std::move(next));
    const bool first = !hasModel_;
    hasModel_ = true;
    placeLabel(model_.labelArea, model_.labelText, model_.placeholder, model_.labelIsEditable, model_.label);
    showOpacity(model_.opacity);
    if (first) {
        repaint();
    } else {
        repaintChanges(before);
    }
}

void ChannelStackRowView::repaintChanges(const ChannelStackRowModel& before) {
    // Rounded out to whole pixels plus one on each side, so that soft edges are redrawn too.
    const auto area = [](juce::Rectangle<float> r) { return r.getSmallestIntegerContainer().expanded(1); };
    const auto& now = model_;
    // Looks shared by the whole row repaint all of it. A differing cell count also ends here,
    // which lets the loop below index both cell lists with the same i.
    if (before.metrics != now.metrics || before.gradientStart != now.gradientStart || before.glow != now.glow ||
        before.outline != now.outline || before.outlineWidth != now.outlineWidth ||
        before.cells.size() != now.cells.size()) {
        repaint();
        return;
    }
    if (before.label != now.label || before.separator != now.separator || before.channelTitle != now.channelTitle ||
        before.note != now.note || before.programTexts != now.programTexts ||
        before.attackVelocity != now.attackVelocity || before.velocityBar != now.velocityBar ||
        before.velocityBarColour != now.velocityBarColour || before.velocityTrackColour != now.velocityTrackColour) {
        repaint(area(now.leftColumn));
    }
    for (std::size_t i = 0; i < now.cells.size(); ++i) {
        if (before.cells[i] != now.cells[i]) repaint(area(now.cells[i].frame));
    }
}

void ChannelStackRowView::paint(juce::Graphics& g) {
    countPaint(g);
    const auto backdrop = backdropNow();
    if (hasModel_) {
        paintChannelStackRow(g, model_,
                             {.paintsLabel = false,
                              .appliesOpacity = false,
                              .backdrop = backdrop,
                              .stillLayers = &stillLayers_,
                              .windowPlace = windowPlace()});
    } else if (backdrop) {
        // Until the first rebuild there is no row to draw, only the known colour behind it.
        g.fillAll(*backdrop);
    }
}

juce::String ChannelStackRowView::getTooltip() {
    const auto mouse = getMouseXYRelative().toFloat();
    for (const auto& cell : model_.cells) {
        if (cell.frame.contains(mouse)) return juce::String::fromUTF8(cell.data.help.c_str());
    }
    // Between cells, and before the first model, the tooltip is empty.
    return {};
}

} // namespace torvane
