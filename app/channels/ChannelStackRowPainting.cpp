#include "app/channels/ChannelStackRowPainting.h"

#include "app/channels/PanelSurface.h"
#include "ui/ClippedBlit.h"
#include "ui/SmallFills.h"

#include <cmath>

namespace torvane {
namespace {

// What a part of the row paints: all of it in place, or, where the row is blitted, the layer that
// stays while its values change (kept as an image) or the values drawn over that layer.
enum class Layer { all, still, moving };

bool paintsStill(Layer layer) { return layer != Layer::moving; }
bool paintsMoving(Layer layer) { return layer != Layer::still; }

void capsule(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour) {
    g.setColour(colour);
    fillSmallRoundedRectangle(g, area, std::min(area.getHeight(), area.getWidth()) / 2.0f);
}

void paintCell(juce::Graphics& g, const ChannelStackRowModel::Cell& cell, Layer layer) {
    if (paintsStill(layer)) {
        g.setColour(cell.background);
        g.fillRoundedRectangle(cell.frame, 6.0f);
        g.setColour(cell.outline);
        g.drawRoundedRectangle(cell.frame.reduced(0.35f), 6.0f, 0.7f);
    }
    // The title gives way to a wider value: it moves with the value.
    if (paintsMoving(layer)) {
        cell.title.paint(g);
        cell.value.paint(g);
    }
    if (paintsStill(layer)) {
        capsule(g, cell.track, cell.trackColour);
        if (cell.centreLine) {
            g.setColour(cell.centreLineColour);
            g.fillRect(*cell.centreLine);
        }
    }
    if (cell.bar && paintsMoving(layer)) capsule(g, *cell.bar, cell.barColour);
}

// The left column and the cells the clip meets, the surface aside.
void paintParts(juce::Graphics& g, const ChannelStackRowModel& row, bool paintsLabel, Layer layer) {
    juce::Graphics::ScopedSaveState state(g);
    {
        juce::Graphics::ScopedSaveState column(g);
        g.reduceClipRegion(row.leftColumn.getSmallestIntegerContainer());
        if (paintsLabel && paintsMoving(layer)) row.label.paint(g);
        if (paintsStill(layer)) {
            if (row.separator) row.separator->paint(g);
            if (row.channelTitle) row.channelTitle->paint(g);
        }
        if (paintsMoving(layer)) {
            row.note.paint(g);
            for (const auto& text : row.programTexts) text.paint(g);
            row.attackVelocity.paint(g);
        }
        if (paintsStill(layer)) capsule(g, row.velocityTrack, row.velocityTrackColour);
        if (row.velocityBar && paintsMoving(layer)) capsule(g, *row.velocityBar, row.velocityBarColour);
    }
    g.reduceClipRegion(row.cellBlock.getSmallestIntegerContainer());
    for (const auto& cell : row.cells) {
        if (g.clipRegionIntersects(cell.frame.getSmallestIntegerContainer())) paintCell(g, cell, layer);
    }
}

PanelSurface panelSurfaceOf(const ChannelStackRowModel& row) {
    // The glow over the gradient is the gradient of the glowing end colours: one pass, not two.
    return {row.bounds, row.gradientStart.overlaidWith(row.glow), {row.bounds.getX(), 0.0f},
            row.gradientEnd.overlaidWith(row.glow), {row.bounds.getRight(), 0.0f}, row.outline,
            row.outlineWidth, 8.0f};
}

// The row with only what its still layer paints: its surface, the channel title, the velocity
// track and the cells' grounds, outlines and tracks.
ChannelStackRowModel stillLayerOf(const ChannelStackRowModel& row) {
    ChannelStackRowModel still;
    still.metrics = row.metrics;
    still.bounds = row.bounds;
    still.gradientStart = row.gradientStart;
    still.gradientEnd = row.gradientEnd;
    still.glow = row.glow;
    still.outline = row.outline;
    still.outlineWidth = row.outlineWidth;
    still.leftColumn = row.leftColumn;
    still.separator = row.separator;
    still.channelTitle = row.channelTitle;
    still.velocityTrack = row.velocityTrack;
    still.velocityTrackColour = row.velocityTrackColour;
    still.cellBlock = row.cellBlock;
    for (const auto& cell : row.cells) {
        ChannelStackRowModel::Cell part;
        part.frame = cell.frame;
        part.background = cell.background;
        part.outline = cell.outline;
        part.track = cell.track;
        part.trackColour = cell.trackColour;
        part.centreLine = cell.centreLine;
        part.centreLineColour = cell.centreLineColour;
        still.cells.push_back(std::move(part));
    }
    return still;
}

bool blitsStillLayer(juce::Graphics& g, const ChannelStackRowModel& row) {
    const auto b = row.bounds;
    const auto whole = [](float v) { return std::floor(v) == v; };
    return g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f && whole(b.getX()) && whole(b.getY()) &&
           whole(b.getWidth()) && whole(b.getHeight()) && !b.isEmpty();
}

} // namespace

void paintStackMonitorCell(juce::Graphics& g, const ChannelStackRowModel::Cell& cell) { paintCell(g, cell, Layer::all); }

void paintChannelStackRow(juce::Graphics& g, const ChannelStackRowModel& row, ChannelStackRowPaintOptions options) {
    juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(row.bounds.getSmallestIntegerContainer());
    const bool layer = options.appliesOpacity && row.opacity < 1.0f;
    const auto backdrop = layer ? std::nullopt : options.backdrop;
    if (backdrop && options.stillLayers && blitsStillLayer(g, row)) {
        // Opaque over a known colour: what stays is copied, and only the values are drawn over it.
        const auto& place = options.windowPlace;
        const auto still = stillLayerOf(row);
        const auto* image = options.stillLayers->imageFor(still, *backdrop, place, [&](juce::Graphics& painter) {
            paintOpaquePanelSurface(painter, panelSurfaceOf(still), *backdrop);
            paintParts(painter, still, false, Layer::still);
        });
        if (image) {
            const auto at = place.shown.getPosition() - place.origin;
            copyOpaqueImageWithinClip(g, *image, at.x, at.y);
            paintParts(g, row, options.paintsLabel, Layer::moving);
            return;
        }
    }
    if (layer) g.beginTransparencyLayer(row.opacity);
    const auto surface = panelSurfaceOf(row);
    if (backdrop) {
        paintOpaquePanelSurface(g, surface, *backdrop);
    } else {
        paintPanelSurface(g, surface);
    }
    paintParts(g, row, options.paintsLabel, Layer::all);
    if (layer) g.endTransparencyLayer();
}

} // namespace torvane
