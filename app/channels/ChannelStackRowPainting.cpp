#include "app/channels/ChannelStackRowPainting.h"

#include "app/channels/PanelSurface.h"

namespace torvane {
namespace {

void capsule(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour) {
    g.setColour(colour);
    g.fillRoundedRectangle(area, std::min(area.getHeight(), area.getWidth()) / 2.0f);
}

} // namespace

void paintStackMonitorCell(juce::Graphics& g, const ChannelStackRowModel::Cell& cell) {
    g.setColour(cell.background);
    g.fillRoundedRectangle(cell.frame, 6.0f);
    g.setColour(cell.outline);
    g.drawRoundedRectangle(cell.frame.reduced(0.35f), 6.0f, 0.7f);
    cell.title.paint(g);
    cell.value.paint(g);
    capsule(g, cell.track, cell.trackColour);
    if (cell.centreLine) {
        g.setColour(cell.centreLineColour);
        g.fillRect(*cell.centreLine);
    }
    if (cell.bar) capsule(g, *cell.bar, cell.barColour);
}

void paintChannelStackRow(juce::Graphics& g, const ChannelStackRowModel& row, bool paintsLabel, bool appliesOpacity,
                          std::optional<juce::Colour> backdrop) {
    juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(row.bounds.getSmallestIntegerContainer());
    const bool layer = appliesOpacity && row.opacity < 1.0f;
    if (layer) g.beginTransparencyLayer(row.opacity);

    // The glow over the gradient is the gradient of the glowing end colours: one pass, not two.
    const PanelSurface surface{row.bounds, row.gradientStart.overlaidWith(row.glow), {row.bounds.getX(), 0.0f},
                               row.gradientEnd.overlaidWith(row.glow), {row.bounds.getRight(), 0.0f}, row.outline,
                               row.outlineWidth, 8.0f};
    if (backdrop && !layer) {
        paintOpaquePanelSurface(g, surface, *backdrop);
    } else {
        paintPanelSurface(g, surface);
    }

    {
        juce::Graphics::ScopedSaveState column(g);
        g.reduceClipRegion(row.leftColumn.getSmallestIntegerContainer());
        if (paintsLabel) row.label.paint(g);
        if (row.separator) row.separator->paint(g);
        if (row.channelTitle) row.channelTitle->paint(g);
        row.note.paint(g);
        for (const auto& text : row.programTexts) text.paint(g);
        row.attackVelocity.paint(g);
        capsule(g, row.velocityTrack, row.velocityTrackColour);
        if (row.velocityBar) capsule(g, *row.velocityBar, row.velocityBarColour);
    }
    g.reduceClipRegion(row.cellBlock.getSmallestIntegerContainer());
    for (const auto& cell : row.cells) {
        if (g.clipRegionIntersects(cell.frame.getSmallestIntegerContainer())) paintStackMonitorCell(g, cell);
    }
    if (layer) g.endTransparencyLayer();
}

} // namespace torvane
